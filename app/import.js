// Importing the programs installed on the desktop: a dialog lists them (Programs listInstalled)
// grouped by the desktop's own categories, with their icons, names and targets, each program
// once; uninstallers, help and web links are listed apart at the end, not chosen at first;
// those stored already are marked and cannot be chosen. The chosen ones go into one category,
// each as a drop would bring it (Programs importFile, then DB addItem), in batches of a few
// milliseconds per turn of the page's event loop: between them the window paints the progress
// and answers the user, so no click waits longer than about a frame, and a stop keeps what
// came in so far. What could not be imported is listed with the reason.
(function (ui) {
  'use strict';

  var $ = ui.$, el = ui.el, state = ui.state, t = ui.t;

  // The freedesktop menu's main categories as the page names them (texts "group.NAME"); Start
  // Menu folders and unknown groups keep their own names.
  var GROUPS = ['AudioVideo', 'Audio', 'Video', 'Development', 'Education', 'Game', 'Graphics', 'Network', 'Office',
                'Science', 'Settings', 'System', 'Utility'];
  var OTHER = t('group.other');
  var ACCESSORIES = t('group.accessories');  // last, unchosen: few want these as items
  var TURN_MS = 3;        // a batch of the import, or of the list's icons, takes on nothing more after this

  var programs = [];      // as listed, each with `chosen` and its row's checkbox
  var running = null;     // the import under way: {queue, next, added, skipped, stop}
  var iconQueue = [];

  function groupName(group) { return group ? (GROUPS.indexOf(group) >= 0 ? t('group.' + group) : group) : OTHER; }

  // The listed programs grouped, groups in name order with "其他" and then the uninstallers,
  // help and web links last.
  function grouped(list) {
    var groups = {}, names = [];
    list.forEach(function (p) {
      var g = p.accessory ? ACCESSORIES : groupName(p.group);
      if (!groups[g]) { groups[g] = []; names.push(g); }
      groups[g].push(p);
    });
    function rank(g) { return g === ACCESSORIES ? 2 : g === OTHER ? 1 : 0; }
    var locale = ui.language() === 'zh' ? 'zh-CN' : 'en';
    names.sort(function (a, b) { return rank(a) - rank(b) || a.localeCompare(b, locale); });
    return names.map(function (g) { return { name: g, programs: groups[g] }; });
  }

  function open() {
    if (running) return;
    var names = ui.menuNames();
    if (!names.length) { ui.toast(t('item.needCategory')); return; }
    var listed = ui.attempt('Programs', 'listInstalled', null, t('import.listFailed'));
    if (listed === undefined) return;
    var found = ui.uniquePrograms((listed && listed.programs) || []);
    found.forEach(function (p) { p.accessory = ui.isAccessoryEntry(p); });
    var groups = grouped(found);
    programs = [];  // in the dialog's order, which the import follows
    groups.forEach(function (g) { programs = programs.concat(g.programs); });
    ui.closePopup();

    var select = $('import-menu');
    select.textContent = '';
    names.forEach(function (n) {
      var o = el('option', '', n);
      o.value = n;
      select.appendChild(o);
    });
    select.value = state.current && names.indexOf(state.current) >= 0 ? state.current : names[0];

    var list = $('import-list');
    list.textContent = '';
    iconQueue = [];
    if (!programs.length) list.appendChild(el('p', 'import-none', t('import.nothingFound')));
    groups.forEach(function (group) {
      list.appendChild(el('h3', '', t('import.group', group.name, group.programs.length)));
      group.programs.forEach(function (p) { list.appendChild(row(p)); });
    });
    $('import-progress').hidden = true;
    $('import-summary').hidden = true;
    $('import-summary').textContent = '';
    $('import-ok').hidden = false;
    $('import-cancel').textContent = t('dialog.cancel');
    setControls(true);
    $('import-layer').hidden = false;
    updateCount();
    $('import-ok').focus();
    setTimeout(loadIcons, 0);
  }

  function row(p) {
    var stored = p.stored === '1';
    var label = el('label', 'import-row' + (stored ? ' stored' : ''));
    var box = el('input');
    box.type = 'checkbox';
    box.checked = p.chosen = !stored && !p.accessory;
    box.disabled = stored;
    box.onchange = function () { p.chosen = box.checked; updateCount(); };
    p.box = box;
    var icon = el('img', 'import-icon');
    icon.alt = '';
    iconQueue.push({ img: icon, path: p.path });
    var text = el('span', 'import-text');
    text.appendChild(el('span', 'import-name', p.name));
    text.appendChild(el('span', 'import-target', p.target + (p.arguments ? ' ' + p.arguments : '')));
    label.appendChild(box);
    label.appendChild(icon);
    label.appendChild(text);
    if (stored) label.appendChild(el('span', 'import-tag', t('import.stored')));
    label.title = p.target;
    return label;
  }

  // Icons in batches while the dialog is open and no import runs: the list is there at once,
  // its pictures follow. The native side answers PNG bytes as hexadecimal text.
  function loadIcons() {
    if ($('import-layer').hidden) { iconQueue = []; return; }
    if (running) return;  // the import's turns come first; finish() goes on with the icons
    var began = Date.now();
    while (iconQueue.length && Date.now() - began < TURN_MS) {
      var next = iconQueue.shift(), hex;
      try { hex = ui.call('Programs', 'programIcon', { path: next.path }); } catch (e) { hex = ''; }
      if (typeof hex === 'string' && hex.length && /^[0-9a-f]+$/.test(hex)) {
        var bytes = '';
        for (var i = 0; i < hex.length; i += 2) bytes += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
        next.img.src = 'data:image/png;base64,' + window.btoa(bytes);
      }
    }
    if (iconQueue.length) setTimeout(loadIcons, 0);
  }

  function chosen() { return programs.filter(function (p) { return p.chosen && p.stored !== '1'; }); }

  function updateCount() {
    var n = chosen().length;
    $('import-count').textContent = t('import.chosen', n);
    $('import-ok').textContent = n ? t('import.importN', n) : t('import.import');
    $('import-ok').disabled = !n;
  }

  function chooseAll(yes) {
    programs.forEach(function (p) {
      if (p.stored === '1') return;
      p.chosen = yes;
      p.box.checked = yes;
    });
    updateCount();
  }

  function setControls(on) {
    ['import-all', 'import-none', 'import-menu'].forEach(function (id) { $(id).disabled = !on; });
    programs.forEach(function (p) { if (p.box) p.box.disabled = !on || p.stored === '1'; });
  }

  function start() {
    var queue = chosen();
    if (!queue.length || running) return;
    var menu = $('import-menu').value;
    running = { queue: queue, next: 0, added: 0, skipped: [], stop: false, menu: menu,
                icon: parseInt(ui.nextIcon(state.items), 10) };
    setControls(false);
    $('import-ok').hidden = true;
    $('import-cancel').textContent = t('import.stop');
    $('import-progress').hidden = false;
    progress(running, t('import.running'));
    setTimeout(step, 0);
  }

  function progress(r, text) {
    $('import-bar').style.width = (r.queue.length ? Math.round(100 * r.next / r.queue.length) : 100) + '%';
    $('import-status').textContent = text;
  }

  // One batch: programs one after the other, each described as a drop is (its icon staged),
  // then stored, until the turn's time is up; a stop is seen between any two.
  function step() {
    var r = running, began = Date.now(), p;
    do {
      if (r.stop || r.next >= r.queue.length) { finish(); return; }
      p = r.queue[r.next++];
      var reason = importOne(p, r);
      if (reason) r.skipped.push(t('import.skippedItem', p.name, reason));
    } while (Date.now() - began < TURN_MS);
    progress(r, t('import.progress', r.next, r.queue.length, p.name));
    setTimeout(step, 0);
  }

  // Nothing when the program came in, else why not.
  function importOne(p, r) {
    var description;
    try {
      description = ui.call('Programs', 'importFile', { path: p.path, name: p.name });
    } catch (e) {
      return String(e.message || e);
    }
    // The native side's reason, without its "cannot import" that the list's heading says already.
    var reason = String(description || t('import.unreadable')), prefix = t('import.reasonPrefix');
    if (!description || !description.name) return reason.indexOf(prefix) === 0 ? reason.slice(prefix.length) : reason;
    var answer;
    try {
      answer = ui.call('DB', 'addItem', {
        name: description.name, webpage: '0', param: description.param || '', exec: description.exec || '',
        route: description.route || '', className: r.menu, icon: String(r.icon)
      });
    } catch (e) {
      return String(e.message || e);
    }
    if (answer !== 'ok') return t('import.notWritten');
    r.icon++;
    r.added++;
    p.stored = '1';
    return '';
  }

  function finish() {
    var r = running;
    running = null;
    progress(r, r.stop ? t('import.stopped') : t('import.done'));
    var summary = $('import-summary');
    summary.textContent = '';
    summary.appendChild(el('p', '', t('import.added', r.added, r.menu) +
                                    (r.stop ? t('import.stoppedRest', r.queue.length - r.next) : '')));
    if (r.skipped.length) {
      summary.appendChild(el('p', '', t('import.skipped', r.skipped.length)));
      var ul = el('ul');
      r.skipped.forEach(function (s) { ul.appendChild(el('li', '', s)); });
      summary.appendChild(ul);
    }
    summary.hidden = false;
    $('import-cancel').textContent = t('dialog.close');
    $('import-cancel').focus();
    setTimeout(loadIcons, 0);
    if (r.added) {
      ui.leaveMostUsed();
      if (r.menu !== state.current) ui.setCurrent(r.menu);
    }
    ui.reload();
  }

  // The cancel button stops an import under way (keeping what came in), else closes.
  function cancel() {
    if (running) { running.stop = true; return; }
    close();
  }

  function close() {
    if (running) return;
    $('import-layer').hidden = true;
    iconQueue = [];
    programs = [];
    $('grid').focus();
  }

  function isOpen() { return !$('import-layer').hidden; }

  function wire() {
    $('import-all').onclick = function () { chooseAll(true); };
    $('import-none').onclick = function () { chooseAll(false); };
    $('import-ok').onclick = start;
    $('import-cancel').onclick = cancel;
  }

  ui.openImport = open;
  ui.cancelImport = cancel;
  ui.importOpen = isOpen;
  ui.wireImport = wire;
})(window.ui = window.ui || {});
