// The user's commands on categories and items: add, rename, reorder and remove categories;
// run an item and count the start (bringing back its program's window when it runs already,
// a new copy, or as administrator), show its file, copy its command line, add, edit, move and
// remove items; the two
// context menus that offer them, an item's aliases and the picks find by typing learns; the
// settings dialog (the window's hotkey, learning, pinyin as the user types it); and the drop
// callback through which dropped files become items. Each command writes through the native
// bridge and reloads the lists.
(function (ui) {
  'use strict';

  var state = ui.state, write = ui.write, reload = ui.reload, attempt = ui.attempt, toast = ui.toast;
  var dialog = ui.dialog, popup = ui.popup, itemsOf = ui.itemsOf, menuNames = ui.menuNames, t = ui.t;

  // --- categories ---

  function checkMenuName(name, except) {
    if (!name) { toast(t('menu.nameEmpty')); return false; }
    if (name !== except && menuNames().indexOf(name) >= 0) { toast(t('menu.nameTaken')); return false; }
    return true;
  }

  // Stores the order shown as ids 1, 2, 3, ...
  function renumber(names) {
    names.forEach(function (name, i) { write('modifyMenuID', { className: name, ID: String(i + 1) }); });
  }

  function addMenu() {
    dialog(t('menu.newTitle'), [{ name: 'name', label: t('field.name'), placeholder: t('menu.namePlaceholder') }], t('menu.create'), function (v) {
      if (!checkMenuName(v.name)) return false;
      if (!write('addMenu', { ID: String(state.menus.length + 1), className: v.name }, t('menu.cannotCreate'))) return false;
      renumber(menuNames().concat([v.name]));
      ui.setCurrent(v.name);
      reload();
    });
  }

  function renameMenu(name) {
    dialog(t('menu.renameTitle'), [{ name: 'name', label: t('menu.newName'), value: name }], t('dialog.save'), function (v) {
      if (v.name === name) return true;
      if (!checkMenuName(v.name, name)) return false;
      if (!write('renameMenu', { className: name, newName: v.name }, t('menu.cannotRename'))) return false;
      if (state.current === name) ui.setCurrent(v.name);
      reload();
    });
  }

  function moveMenu(name, step) {
    var names = menuNames();
    var i = names.indexOf(name), j = i + step;
    if (i < 0 || j < 0 || j >= names.length) return;
    names.splice(i, 1);
    names.splice(j, 0, name);
    renumber(names);
    reload();
  }

  function removeMenu(name) {
    var items = itemsOf(name);
    var message = items.length ? t('menu.removeWithItems', name, items.length) : t('menu.removeQuestion', name);
    dialog(t('menu.removeTitle'), [], t('dialog.remove'), function () {
      write('removeMenu', { className: name, delIconStr: items.map(function (it) { return it.icon; }).join(',') });
      reload();
    }, true, message);
  }

  function menuPopup(name, x, y) {
    var i = menuNames().indexOf(name);
    popup([
      { label: t('menu.rename'), run: function () { renameMenu(name); } },
      { label: t('menu.up'), disabled: i <= 0, run: function () { moveMenu(name, -1); } },
      { label: t('menu.down'), disabled: i >= state.menus.length - 1, run: function () { moveMenu(name, 1); } },
      '-',
      { label: t('menu.removeTitle'), danger: true, run: function () { removeMenu(name); } }
    ], x, y);
  }

  // --- items ---

  // A sum's value goes to the clipboard; a web search opens in the desktop's browser. Neither
  // is an item: nothing is counted or learned.
  function runSpecial(special) {
    if (special.kind === 'sum') {
      if (ui.copyText(special.value)) toast(t('copied', special.value), true);
      else toast(t('copyFailed'));
      return;
    }
    var parts = ui.splitAddress(special.address);
    var answer = attempt('Runtime', 'runItem', { route: parts.route, exec: parts.exec, param: '', webpage: '1' }, t('open.failed'));
    if (answer !== undefined && answer !== 'ok') toast(String(answer));
    else if (answer === 'ok' && ui.takeHideAfterStart()) attempt('Window', 'hide');
  }

  // mode: '' (a program that runs already comes back), 'new' (always a new copy) or 'runas'
  // (as administrator, where the system has that).
  function run(item, mode) {
    if (item.special) return runSpecial(item.special);
    if (mode === 'runas' && !ui.canRunAs()) return;
    var params = { route: item.route, exec: item.exec, param: item.param, webpage: item.webpage, mode: mode || '' };
    var answer = attempt('Runtime', 'runItem', params, t('run.failed'));
    if (answer === undefined) return;
    if (answer === 'cancelled') return;  // the user said no when asked: nothing to tell, nothing counted
    if (answer !== 'ok') { toast(String(answer)); return; }  // nothing started: nothing counted
    if (ui.takeHideAfterStart()) attempt('Window', 'hide');
    var name = item.name, query = state.query;
    setTimeout(function () { recordStart(name); if (query) recordPick(query, name); }, 0);
  }

  // Picked after typing a query: remembered, so that the query finds it first next time. Like
  // the count, only traced when it fails.
  function recordPick(query, name) {
    if (!ui.learning()) return;
    var answer;
    try {
      answer = ui.call('Find', 'pick', { query: query, name: name });
    } catch (e) {
      answer = String(e.message || e);
    }
    if (answer === 'ok') ui.notePick(query, name);
    else console.warn('选择未记住：' + name + ' -> ' + answer);
  }

  // Counted once the start is made, and apart from it: a count never holds up a start, and
  // one that fails is only traced. The grid keeps its order until it is next drawn, so a tile
  // does not move under the pointer; the "常用" entry's number follows at once.
  function recordStart(name) {
    var answer;
    try {
      answer = ui.call('DB', 'addExecNum', { name: name });
    } catch (e) {
      answer = String(e.message || e);  // only traced: the start itself went well
    }
    if (answer !== 'ok') {
      console.warn('启动次数未记录：' + name + ' -> ' + answer);
      return;
    }
    ui.countStart(name);
    ui.renderMenus();
  }

  function showFile(item) {
    if (item.special || item.webpage === '1') return;
    attempt('Runtime', 'findFile', { name: item.name });
  }

  // The item's target and arguments as a command line would take them, to the clipboard.
  function copyCommand(item) {
    if (item.special) return;
    var text = attempt('Programs', 'commandLine', { route: item.route, exec: item.exec, param: item.param, webpage: item.webpage });
    if (typeof text !== 'string' || !text) return;
    if (ui.copyText(text)) toast(t('copied', text), true);
    else toast(t('copyFailed'));
  }

  // The category holding an item of that name, or null.
  function holderOf(name, except) {
    var same = state.items.filter(function (it) { return it.name === name && it !== except; })[0];
    return same ? same.className : null;
  }

  // Adds to the selected category, or to `menu` when given.
  function addItem(item, failure, menu) {
    var into = menu || state.current;
    if (!into) { toast(t('item.needCategory')); return false; }
    var holder = holderOf(item.name);
    if (holder !== null) { toast(t('item.nameTakenIn', item.name, holder)); return false; }
    var ok = write('addItem', {
      name: item.name, webpage: item.webpage, param: item.param || '', exec: item.exec || '',
      route: item.route || '', className: into, icon: ui.nextIcon(state.items)
    }, failure);
    if (ok) {
      ui.leaveMostUsed();
      if (into !== state.current) ui.setCurrent(into);  // show the new item where it went
      reload();
    }
    return ok;
  }

  // Programs and files through the desktop's own chooser: each chosen file is described as a
  // drop is and joins the selected category, one after the other (they share the staged icon).
  function addPrograms() {
    if (!state.current) { toast(t('item.needCategory')); return; }
    var chosen = attempt('Programs', 'chooseFiles');
    var paths = (chosen && chosen.paths) || [];
    paths.forEach(function (path) {
      var description = attempt('Programs', 'importFile', { path: path });
      if (!description || !description.name) { toast(t('item.cannotAddPath', path)); return; }
      addItem({ name: description.name, webpage: '0', param: description.param, exec: description.exec,
                route: description.route }, t('item.cannotAdd', description.name));
    });
  }

  // The menu of the empty grid and of the category list's free space: what can be added.
  function blankPopup(x, y) {
    popup([
      { label: t('menu.addPrograms'), run: addPrograms },
      { label: t('menu.addWebPage'), run: addWebPage },
      { label: t('menu.importInstalled'), run: function () { ui.openImport(); } },
      '-',
      { label: t('menu.newCategory'), run: addMenu }
    ], x, y);
  }

  function addWebPage() {
    dialog(t('web.title'), [
      { name: 'name', label: t('field.name'), placeholder: t('web.namePlaceholder') },
      { name: 'address', label: t('field.address'), placeholder: 'https://' }
    ], t('dialog.add'), function (v) {
      if (!v.name) { toast(t('field.nameEmpty')); return false; }
      var checked = ui.webAddress(v.address);
      if (checked.error) { toast(checked.error); return false; }
      var parts = ui.splitAddress(checked.address);
      return addItem({ name: v.name, webpage: '1', route: parts.route, exec: parts.exec }, t('web.addFailed'));
    });
  }

  function editItem(item) {
    if (item.special) return;
    var web = item.webpage === '1';
    var fields = web
      ? [{ name: 'name', label: t('field.name'), value: item.name }, { name: 'address', label: t('field.address'), value: item.route + item.exec }]
      : [{ name: 'name', label: t('field.name'), value: item.name }, { name: 'route', label: t('field.folder'), value: item.route },
         { name: 'exec', label: t('field.file'), value: item.exec }, { name: 'param', label: t('field.arguments'), value: item.param }];
    var aliases = (item.aliases || []).join(', ');
    fields.push({ name: 'aliases', label: t('field.aliases'), value: aliases, placeholder: t('field.aliasesPlaceholder') });
    dialog(t('item.editTitle'), fields, t('dialog.save'), function (v) {
      if (!v.name) { toast(t('field.nameEmpty')); return false; }
      var holder = holderOf(v.name, item);
      if (holder !== null) { toast(t('item.nameTakenAt', holder)); return false; }
      var parts = { route: v.route, exec: v.exec };
      if (web) {
        var checked = ui.webAddress(v.address);
        if (checked.error) { toast(checked.error); return false; }
        parts = ui.splitAddress(checked.address);
      }
      if (!write('modifyItem', { oldName: item.name, name: v.name, route: parts.route, exec: parts.exec, param: web ? '' : v.param })) return false;
      if ((v.aliases || '') !== aliases && attempt('Find', 'setAliases', { name: v.name, aliases: v.aliases || '' }) !== 'ok')
        toast(t('item.aliasesNotSaved'));
      reload();
    });
  }

  function moveItem(item, menu) {
    write('modifyItemMenu', { name: item.name, className: menu });
    reload();
  }

  function removeItem(item) {
    if (item.special) return;
    dialog(t('item.removeTitle'), [], t('dialog.remove'), function () {
      write('removeItem', { name: item.name, icon: item.icon });
      reload();
    }, true, t('item.removeQuestion', item.name));
  }

  function itemPopup(item, x, y) {
    if (item.special) return;
    var moveTargets = menuNames().filter(function (n) { return n !== item.className; });
    var web = item.webpage === '1';
    var entries = [
      { label: t('item.open'), hint: 'Enter', run: function () { run(item); } },
      { label: t('item.startNew'), hint: 'Shift+Enter', disabled: web, run: function () { run(item, 'new'); } }
    ];
    if (ui.canRunAs())
      entries.push({ label: t('item.runAs'), hint: 'Ctrl+Shift+Enter', disabled: web, run: function () { run(item, 'runas'); } });
    entries.push(
      { label: t('item.showFile'), hint: 'Ctrl+Enter', disabled: web, run: function () { showFile(item); } },
      { label: t('item.copyPath'), hint: 'Ctrl+C', run: function () { copyCommand(item); } },
      '-',
      { label: t('item.edit'), hint: 'F2', run: function () { editItem(item); } });
    moveTargets.forEach(function (n) {
      entries.push({ label: t('item.moveTo', n), run: function () { moveItem(item, n); } });
    });
    entries.push('-', { label: t('item.remove'), hint: 'Del', danger: true, run: function () { removeItem(item); } });
    popup(entries, x, y);
  }

  // --- settings ---

  // The hotkey that shows and hides the window; the native side refuses what it cannot hold.
  function editSettings() {
    var pinyin = ui.pinyinInput();
    var settings = attempt('Settings', 'getSettings');
    if (settings === undefined) return;
    settings = settings || {};
    var note = { taken: t('settings.taken'), refused: t('settings.refused'),
                 unsupported: t('settings.unsupported') }[settings.state];
    // Where no hotkey of ours works, the desktop's own keyboard settings can start the command.
    if (note && settings.toggle) note += t('settings.toggleHint', settings.toggle);
    var language = settings.languageChoice === 'zh' || settings.languageChoice === 'en' ? settings.languageChoice : '';
    dialog(t('settings.title'), [{ name: 'hotkey', label: t('settings.hotkey'), value: settings.hotkey,
                      placeholder: 'Ctrl+Alt+Space', record: true },
                    { name: 'hideAfterStart', label: t('settings.hideAfterStart'), type: 'checkbox',
                      checked: ui.hideAfterStart() },
                    { name: 'bringBack', label: t('settings.bringBack'),
                      type: 'checkbox', checked: settings.bringBack !== '0' },
                    { name: 'atPointer', label: t('settings.atPointer'), type: 'checkbox',
                      checked: settings.atPointer !== '0' },
                    { name: 'autostart', label: t('settings.autostart'), type: 'checkbox',
                      checked: settings.autostart === '1' },
                    { name: 'learnPicks', label: t('settings.learnPicks'),
                      type: 'checkbox', checked: ui.learning() },
                    { name: 'fuzzyPinyin', label: t('settings.fuzzyPinyin'),
                      type: 'checkbox', checked: pinyin.fuzzy },
                    { name: 'doublePinyin', label: t('settings.doublePinyin'), type: 'select', value: pinyin.scheme || '',
                      options: [{ value: '', label: t('settings.noDoublePinyin') }].concat(Object.keys(ui.doublePinyinSchemes).map(function (k) {
                        return { value: k, label: t('pinyin.' + k) };
                      })) },
                    { name: 'look', label: t('settings.look'), type: 'select', value: ui.chosenLook(),
                      options: [{ value: 'system', label: t('settings.followSystem') }, { value: 'light', label: t('settings.light') },
                                { value: 'dark', label: t('settings.dark') }] },
                    { name: 'language', label: t('settings.language'), type: 'select', value: language,
                      options: [{ value: '', label: t('settings.followSystem') }, { value: 'zh', label: t('settings.chinese') },
                                { value: 'en', label: t('settings.english') }] }],
      t('dialog.save'), function (v) {
        ui.setHideAfterStart(v.hideAfterStart === '1');
        ui.setLook(v.look);
        if (v.learnPicks !== '1' && ui.learning()) attempt('Find', 'clearPicks');
        ui.setLearning(v.learnPicks === '1');
        var chosen = { fuzzy: v.fuzzyPinyin === '1', scheme: v.doublePinyin || null };
        if (chosen.fuzzy !== pinyin.fuzzy || chosen.scheme !== pinyin.scheme) ui.setPinyinInput(chosen);
        var changes = { hotkey: v.hotkey, bringBack: v.bringBack === '1' ? '1' : '0',
                        atPointer: v.atPointer === '1' ? '1' : '0' };
        // The start with the system is the system's: only a change is written (or taken away).
        if ((v.autostart === '1') !== (settings.autostart === '1')) changes.autostart = v.autostart === '1' ? '1' : '0';
        // The language is the native side's too (its own words follow it): only a change is written.
        var languageChanged = (v.language || '') !== language;
        if (languageChanged) changes.language = v.language || '';
        var answer = attempt('Settings', 'setSettings', changes);
        if (answer === undefined) return false;
        answer = answer || {};
        if (answer.result !== 'ok') { toast(answer.msg || t('settings.notSaved')); return false; }
        // A page in another language is the page loaded again: every text of it, drawn anew.
        if (languageChanged) { setTimeout(function () { window.location.reload(); }, 0); return true; }
        toast(answer.hotkey === settings.hotkey ? t('settings.saved') : t('settings.hotkeyChanged', answer.hotkey), true);
        nameHotkey({ hotkey: answer.hotkey, state: 'on' });
      }, false, note, [{ label: t('menu.importInstalled'), run: function () { ui.openImport(); } },
                       { label: t('settings.addEngines'), run: addSearchEngines },
                       { label: t('settings.exportBackup'), run: function () { ui.exportBackup(); } },
                       { label: t('settings.importBackup'), run: function () { ui.importBackup(); } }]);
  }

  // The common search engines, in a category of their own, when the user asks for them: each
  // is a web page whose address holds %s, found by its alias and a space. Those already
  // present by name are left as they are.
  function addSearchEngines() {
    var menu = t('engines.category');
    if (menuNames().indexOf(menu) < 0) {
      if (!write('addMenu', { ID: String(state.menus.length + 1), className: menu }, t('menu.cannotCreate'))) return;
      renumber(menuNames().concat([menu]));
    }
    var added = 0, firstIcon = Number(ui.nextIcon(state.items));
    ui.defaultSearchEngines(ui.language()).forEach(function (engine) {
      if (holderOf(engine.name) !== null) return;
      var parts = ui.splitAddress(engine.address);
      if (!write('addItem', { name: engine.name, webpage: '1', param: '', exec: parts.exec, route: parts.route,
                              className: menu, icon: String(firstIcon + added) })) return;
      added++;
      attempt('Find', 'setAliases', { name: engine.name, aliases: (engine.aliases || []).join(',') });
    });
    ui.setCurrent(menu);
    reload();
    toast(t('engines.added', added), true);
  }

  // The hide button tells the way back: the hotkey that brings the window forward again.
  function nameHotkey(settings) {
    var usable = !!(settings && settings.hotkey && settings.state === 'on');
    ui.setHotkeyWorks(usable);
    ui.$('btn-hide').title = usable ? t('hide.withHotkey', settings.hotkey)
      : settings && settings.toggle ? t('hide.withCommand', settings.toggle) : t('hide.noHotkey');
  }

  // A dropped file arrives as an item description; it joins the selected category. A dropped
  // backup file arrives as its path, and is offered for import.
  window.vantrellDrop = function (description) {
    if (description && description.backup) { ui.setDropTarget(null); ui.markDropTarget(); ui.importBackup(description.backup); return; }
    var name = description.name, menu = ui.dropTarget();
    ui.setDropTarget(null);
    ui.markDropTarget();
    addItem({
      name: name, webpage: '0', param: description.param, exec: description.exec, route: description.route
    }, t('item.cannotAdd', name), menu);
  };

  ui.addMenu = addMenu;
  ui.editSettings = editSettings;
  ui.nameHotkey = nameHotkey;
  ui.menuPopup = menuPopup;
  ui.run = run;
  ui.showFile = showFile;
  ui.copyCommand = copyCommand;
  ui.addItem = addItem;
  ui.addWebPage = addWebPage;
  ui.addPrograms = addPrograms;
  ui.blankPopup = blankPopup;
  ui.editItem = editItem;
  ui.removeItem = removeItem;
  ui.itemPopup = itemPopup;
})(window.ui = window.ui || {});
