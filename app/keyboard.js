// Keyboard and pointer input, and the start of the page: arrow keys, Page Up and Down, Home,
// End, Enter (with Shift: a new copy; Ctrl: its folder; Ctrl+Shift: as administrator),
// Ctrl+C, Delete and F2 on the item grid; the same Enter keys and Ctrl+C, the arrows and the
// page keys in the search box; Escape, Ctrl+F and typing anywhere; the title bar dragging the window, the
// window buttons, the native hotkey's call; then the page's first load, and the pinyin
// library after it. Loaded last: every other script has filled `ui`.
(function (ui) {
  'use strict';

  var state = ui.state, $ = ui.$, call = ui.call, select = ui.select;

  // Enter starts the item; with Shift a new copy, with Ctrl its folder, with both as administrator.
  function enter(e, item) {
    if (e.ctrlKey && e.shiftKey) ui.run(item, 'runas');
    else if (e.ctrlKey) ui.showFile(item);
    else ui.run(item, e.shiftKey ? 'new' : '');
  }

  function isCopy(e) {
    return (e.ctrlKey || e.metaKey) && !e.shiftKey && !e.altKey && e.key.toLowerCase() === 'c';
  }

  function onGridKey(e) {
    var n = state.shown.length;
    var item = state.shown[state.selected];
    var page = ui.columns() * ui.rowsInView();
    var step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -ui.columns(), ArrowDown: ui.columns(), PageUp: -page,
                 PageDown: page, Home: -n, End: n }[e.key];
    if (e.key === 'ArrowLeft' && state.selected % ui.columns() <= 0 && !ui.searching()) {
      e.preventDefault();  // from the first column on to the categories
      $('menus').focus();
      return;
    }
    if (step && n) {
      e.preventDefault();
      select(state.selected < 0 ? 0 : Math.min(n - 1, Math.max(0, state.selected + step)));
    } else if (e.key === 'Enter' && item) {
      enter(e, item);
    } else if (isCopy(e) && item) {
      e.preventDefault();
      ui.copyCommand(item);
    } else if (e.key === 'Delete' && item) {
      ui.removeItem(item);
    } else if (e.key === 'F2' && item) {
      ui.editItem(item);
    }
  }

  // Up and down the category list; right or Enter goes on to its items.
  function onMenusKey(e) {
    var names = ui.menuNames(), i = state.mostUsed ? -1 : names.indexOf(state.current);
    if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      var j = Math.min(names.length - 1, Math.max(0, i + (e.key === 'ArrowUp' ? -1 : 1)));
      if (names[j] !== undefined && (j !== i || state.mostUsed)) ui.selectMenu(names[j]);
    } else if (e.key === 'ArrowRight' || e.key === 'Enter') {
      e.preventDefault();
      $('grid').focus();
      if (state.selected < 0 && state.shown.length) select(0);
    }
  }

  // Escape undoes one thing at a time: a dialog, a popup, a search or selection (so that a
  // stale selection never starts anything), and last the window itself, when the hotkey can
  // bring it back.
  function onKey(e) {
    if (e.key === 'Escape') {
      if (!$('dialog-layer').hidden) { ui.closeDialog(); return; }
      if (ui.importOpen()) { ui.cancelImport(); return; }
      if (!$('menu-popup').hidden) { ui.closePopup(); return; }
      if (state.query || state.selected >= 0) { ui.setQuery(''); ui.renderItems(); return; }
      if (ui.canHide()) windowCommand('hide');
      return;
    }
    if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'f') {
      e.preventDefault();
      $('search').focus();
      $('search').select();
    } else if (e.key.length === 1 && e.key !== ' ' && !e.ctrlKey && !e.altKey && !e.metaKey &&
               $('dialog-layer').hidden && !ui.importOpen() && !/^(INPUT|TEXTAREA)$/.test(document.activeElement.tagName)) {
      $('search').focus();  // typing anywhere searches: the key goes on to the box
    }
  }

  // Enter in the search box starts the selected hit, else the first; the arrow keys up and
  // down and the page keys move through the hits, the typing staying in the box. Without a
  // search they go on into the items shown.
  function onSearchKey(e) {
    if (e.isComposing || e.keyCode === 229) return;  // the key belongs to the input method's text
    var n = state.shown.length;
    var step = { ArrowUp: -1, ArrowDown: 1, PageUp: -ui.columns() * ui.rowsInView(), PageDown: ui.columns() * ui.rowsInView() }[e.key];
    if (e.key === 'Enter') {
      e.preventDefault();
      if (!n || !state.query) return;  // an empty box names nothing to start
      if (state.selected < 0) select(0);
      enter(e, state.shown[state.selected]);
    } else if (isCopy(e) && n && state.query && this.selectionStart === this.selectionEnd) {
      e.preventDefault();  // text selected in the box is the box's to copy; else the hit's path
      if (state.selected < 0) select(0);
      ui.copyCommand(state.shown[state.selected]);
    } else if (step && n && !state.query) {
      e.preventDefault();  // no search: the box has no hits, the keys go on to the items
      $('grid').focus();
      if (state.selected < 0) select(0);
    } else if (step && n) {
      e.preventDefault();
      select(state.selected < 0 ? (step > 0 ? 0 : n - 1) : Math.min(n - 1, Math.max(0, state.selected + step)));
    }
  }

  // The pinyin library is large: it is added once the page has drawn, and the search picks
  // it up (redrawing the hits of a search already typed).
  function loadPinyin() {
    var script = document.createElement('script');
    script.src = 'vendor/pinyin-pro.js';
    // As it loads, the library asks for the page's next idle moment to build its dictionary of
    // words, which only its splitting of phrases reads: the search asks it for one character's
    // readings at a time. That is some 25 ms of the page's thread, falling on the first
    // keystrokes after the start, and the memory the dictionary takes; without the idle
    // callback to ask, it builds the dictionary only if it is ever needed.
    var idle = window.requestIdleCallback;
    function loaded() { if (idle) window.requestIdleCallback = idle; }
    if (idle) window.requestIdleCallback = undefined;
    script.onload = function () {
      loaded();
      if (!window.pinyinPro) return;
      ui.usePinyin(window.pinyinPro);
      if (ui.searching()) ui.renderItems();
    };
    script.onerror = loaded;
    document.body.appendChild(script);
  }

  // Dragging the title bar moves the window by the pointer's movement.
  function dragWindow() {
    var bar = $('titlebar');
    var dragging = false;
    bar.addEventListener('mousedown', function (e) {
      if (e.button !== 0 || e.target.closest('button, input')) return;
      dragging = true;
      e.preventDefault();
    });
    document.addEventListener('mousemove', function (e) {
      if (!dragging || (!e.movementX && !e.movementY)) return;
      try { call('Window', 'move', { movementX: String(e.movementX), movementY: String(e.movementY) }); } catch (err) { dragging = false; }
    });
    document.addEventListener('mouseup', function () { dragging = false; });
  }

  function windowCommand(fnName) {
    if (fnName === 'hide') ui.setShownByHotkey(false);
    ui.attempt('Window', fnName);
  }

  function start() {
    if (ui.attempt('Window', 'init', { title: 'Vantrell', left: 'auto', top: 'auto', width: '760', height: '480' }) !== undefined)
      ui.attempt('Drag', 'registerCallback', { callback: 'vantrellDrop' });
    dragWindow();
    $('btn-settings').onclick = ui.editSettings;
    $('btn-min').onclick = function () { windowCommand('min'); };
    $('btn-hide').onclick = function () { windowCommand('hide'); };
    $('btn-close').onclick = function () { windowCommand('close'); };
    $('view-most-used').onclick = ui.selectMostUsed;
    $('btn-add-menu').onclick = ui.addMenu;
    $('btn-add-web').onclick = ui.addWebPage;
    $('btn-add-program').onclick = ui.addPrograms;
    $('empty-import').onclick = ui.openImport;
    ui.wireImport();
    $('search').oninput = function () { ui.setQuery(this.value); ui.renderItems(); };
    $('search').onkeydown = onSearchKey;
    $('grid').onkeydown = onGridKey;
    $('menus').tabIndex = 0;
    $('menus').onkeydown = onMenusKey;
    ui.wireGrid();
    $('dialog').onsubmit = function (e) { e.preventDefault(); ui.submitDialog(); };
    $('dialog-cancel').onclick = ui.closeDialog;
    document.addEventListener('keydown', onKey);
    // A drag over anything but a category drops into the selected one.
    function dragElsewhere(e) {
      if (!e.target.closest || e.target.closest('#menus li')) return;
      if (ui.dropTarget() !== null) { ui.setDropTarget(null); ui.markDropTarget(); }
    }
    document.addEventListener('dragenter', dragElsewhere);
    document.addEventListener('dragover', dragElsewhere);
    document.addEventListener('mousedown', function (e) { if (!e.target.closest('.popup')) ui.closePopup(); });
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('blur', ui.closePopup);
    // Shown by the hotkey no longer, once the window was left (hidden, or another one chosen).
    window.addEventListener('blur', function () { ui.setShownByHotkey(false); });
    ui.reload();
    $('grid').focus();
    tellHotkeyProblem();
    // After the first paint: the search's index, then the pinyin library.
    function afterPaint() { setTimeout(function () { ui.prepareSearch(); loadPinyin(); }, 0); }
    if (document.readyState === 'complete') afterPaint();
    else window.addEventListener('load', afterPaint);
  }

  // A hotkey the program could not have at its start is told once; the native side keeps it
  // for the first reading only.
  function tellHotkeyProblem() {
    try {
      // The reply the page's texts asked for as it loaded holds the notices; else asked now.
      var settings = ui.takeStartSettings() || call('Settings', 'getSettings');
      if (settings && settings.notice) ui.toast(settings.notice);
      if (settings && settings.storeNotice) ui.tellDamagedStore(settings.storeNotice);
      ui.nameHotkey(settings);
      ui.setCanRunAs(!!settings && settings.runAs === '1');
    } catch (e) { /* an older native side without settings: nothing to tell */ }
  }

  // The native side calls this when its hotkey has brought the window forward: the user is
  // about to type a search.
  window.vantrellHotkey = function () {
    ui.setShownByHotkey(true);
    ui.closePopup();
    if (!$('dialog-layer').hidden || ui.importOpen()) return;  // an open dialog keeps the keyboard
    $('search').focus();
    $('search').select();
  };

  // For tests and the curious: the page's own operations.
  window.vantrell = { reload: ui.reload, addItem: ui.addItem, state: state, call: call, splitAddress: ui.splitAddress,
                      addMenu: function (name) { return ui.write('addMenu', { ID: String(state.menus.length + 1), className: name }); } };
  document.addEventListener('DOMContentLoaded', start);
})(window.ui = window.ui || {});
