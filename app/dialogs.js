// Messages, dialogs and pop-up menus: the short notice at the bottom (toast), the one modal
// form with its fields, and the context menu placed at the pointer within the window.
(function (ui) {
  'use strict';

  var $ = ui.$, el = ui.el;

  // --- messages ---

  var toastTimer = 0;
  function toast(text, info) {
    var t = $('toast');
    t.textContent = text;
    t.className = info ? 'info' : '';
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { t.hidden = true; }, 3500);
  }

  // --- dialogs and pop-up menus ---

  var dialogDone = null;

  // fields: [{name, label, value}]; onOk(values) returns true to close. `extra`, when given,
  // is one more action ({label, run}) below the fields, run after the dialog closes.
  function dialog(title, fields, okText, onOk, danger, message, extra) {
    closePopup();
    $('dialog-title').textContent = title;
    var body = $('dialog-body');
    body.textContent = '';
    if (message) body.appendChild(el('p', '', message));
    fields.forEach(function (f) {
      var label = el('label', f.type === 'checkbox' ? 'check' : '', f.type === 'checkbox' ? undefined : f.label);
      var input = el(f.type === 'select' ? 'select' : 'input');
      input.name = f.name;
      if (f.type === 'select') {
        f.options.forEach(function (o) {
          var option = el('option', '', o.label);
          option.value = o.value;
          input.appendChild(option);
        });
        input.value = f.value || '';
        label.appendChild(input);
        body.appendChild(label);
        return;
      }
      if (f.type === 'checkbox') {
        input.type = 'checkbox';
        input.checked = !!f.checked;
        label.appendChild(input);
        label.appendChild(document.createTextNode(f.label));
        body.appendChild(label);
        return;
      }
      input.value = f.value || '';
      if (f.placeholder) input.placeholder = f.placeholder;
      if (f.record) input.onkeydown = recordCombination;
      label.appendChild(input);
      body.appendChild(label);
    });
    // One more action or several, as links under the fields.
    (extra ? [].concat(extra) : []).forEach(function (x) {
      var more = el('button', 'link', x.label);
      more.type = 'button';
      more.onclick = function () { closeDialog(); x.run(); };
      body.appendChild(more);
    });
    $('dialog-ok').textContent = okText || ui.t('dialog.ok');
    $('dialog-ok').className = 'primary' + (danger ? ' danger' : '');
    $('dialog-layer').hidden = false;
    dialogDone = function () {
      var values = {};
      body.querySelectorAll('input, select').forEach(function (i) {
        values[i.name] = i.type === 'checkbox' ? (i.checked ? '1' : '') : i.value.trim();
      });
      if (onOk(values) !== false) closeDialog();
    };
    // A question whose answer destroys something starts on "取消": Delete then Enter must
    // not delete.
    var first = body.querySelector('input');
    (first || (danger ? $('dialog-cancel') : $('dialog-ok'))).focus();
  }

  // A hotkey field takes the combination pressed ("Ctrl+Alt+K"), as the settings store it;
  // Tab and Enter keep their work in the dialog, Escape closes it, Backspace empties the field.
  var KEY_NAMES = { ' ': 'Space', Spacebar: 'Space', Escape: 'Esc', ArrowUp: 'Up', ArrowDown: 'Down',
                    ArrowLeft: 'Left', ArrowRight: 'Right', Del: 'Delete' };
  function recordCombination(e) {
    if (e.key === 'Tab' || e.key === 'Enter' || e.key === 'Escape' && !e.ctrlKey && !e.altKey) return;
    e.preventDefault();
    e.stopPropagation();
    if (e.key === 'Backspace' && !e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey) { this.value = ''; return; }
    if (/^(Control|Alt|Shift|Meta|OS|AltGraph)$/.test(e.key)) return;  // wait for the key itself
    var key = KEY_NAMES[e.key] || (e.key.length === 1 ? e.key.toUpperCase() : e.key);
    if (/^Digit[0-9]$/.test(e.code || '')) key = e.code.slice(-1);  // the digit, not what Shift made of it
    var mods = [];
    if (e.ctrlKey) mods.push('Ctrl');
    if (e.altKey) mods.push('Alt');
    if (e.shiftKey) mods.push('Shift');
    if (e.metaKey) mods.push('Win');
    this.value = mods.concat([key]).join('+');
  }

  // The dialog's form was submitted: its OK runs.
  function submitDialog() {
    if (dialogDone) dialogDone();
  }

  function closeDialog() {
    $('dialog-layer').hidden = true;
    dialogDone = null;
    $('grid').focus();
  }

  function popup(entries, x, y) {
    var p = $('menu-popup');
    p.textContent = '';
    entries.forEach(function (e) {
      if (e === '-') { p.appendChild(el('hr')); return; }
      var b = el('button', e.danger ? 'danger' : '');
      b.type = 'button';
      b.setAttribute('role', 'menuitem');
      b.appendChild(el('span', '', e.label));
      if (e.hint) b.appendChild(el('span', 'hint', e.hint));
      b.disabled = !!e.disabled;
      b.onclick = function () { closePopup(); e.run(); };
      p.appendChild(b);
    });
    p.hidden = false;
    var w = p.offsetWidth, h = p.offsetHeight;
    p.style.left = Math.min(x, window.innerWidth - w - 4) + 'px';
    p.style.top = Math.min(y, window.innerHeight - h - 4) + 'px';
    popupFrom = document.activeElement;
    var first = p.querySelector('button:not(:disabled)');
    if (first) first.focus();  // the keyboard goes on in the menu
  }

  var popupFrom = null;  // what had the focus before the menu opened
  function closePopup() {
    var p = $('menu-popup');
    if (p.hidden) return;
    p.hidden = true;
    if (p.contains(document.activeElement) && popupFrom && popupFrom.focus) popupFrom.focus();
  }

  // The arrow keys move through a pop-up menu's entries.
  function onPopupKey(e) {
    var step = { ArrowDown: 1, ArrowUp: -1 }[e.key];
    if (!step) return;
    e.preventDefault();
    var entries = Array.prototype.slice.call($('menu-popup').querySelectorAll('button:not(:disabled)'));
    var at = entries.indexOf(document.activeElement);
    if (entries.length) entries[(at + step + entries.length) % entries.length].focus();
  }

  // Tab stays in an open dialog: from its last control to its first, and back.
  function keepFocusIn(layer, e) {
    if (e.key !== 'Tab') return;
    var controls = Array.prototype.filter.call(layer.querySelectorAll('button, input, select'), function (c) {
      return !c.disabled && c.offsetParent !== null;
    });
    if (!controls.length) return;
    var first = controls[0], last = controls[controls.length - 1];
    if (e.shiftKey ? document.activeElement === first || !layer.contains(document.activeElement)
                   : document.activeElement === last || !layer.contains(document.activeElement)) {
      e.preventDefault();
      (e.shiftKey ? last : first).focus();
    }
  }
  ['dialog-layer', 'import-layer'].forEach(function (id) {
    $(id).addEventListener('keydown', function (e) { keepFocusIn($(id), e); });
  });
  $('menu-popup').addEventListener('keydown', onPopupKey);

  ui.toast = toast;
  ui.dialog = dialog;
  ui.submitDialog = submitDialog;
  ui.closeDialog = closeDialog;
  ui.popup = popup;
  ui.closePopup = closePopup;
})(window.ui = window.ui || {});
