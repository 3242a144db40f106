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
  var dialog = ui.dialog, popup = ui.popup, itemsOf = ui.itemsOf, menuNames = ui.menuNames;

  // --- categories ---

  function checkMenuName(name, except) {
    if (!name) { toast('分类名称不能为空'); return false; }
    if (name !== except && menuNames().indexOf(name) >= 0) { toast('已有同名分类'); return false; }
    return true;
  }

  // Stores the order shown as ids 1, 2, 3, ...
  function renumber(names) {
    names.forEach(function (name, i) { write('modifyMenuID', { className: name, ID: String(i + 1) }); });
  }

  function addMenu() {
    dialog('新建分类', [{ name: 'name', label: '名称', placeholder: '例如：办公' }], '创建', function (v) {
      if (!checkMenuName(v.name)) return false;
      if (!write('addMenu', { ID: String(state.menus.length + 1), className: v.name }, '无法创建分类')) return false;
      renumber(menuNames().concat([v.name]));
      ui.setCurrent(v.name);
      reload();
    });
  }

  function renameMenu(name) {
    dialog('重命名分类', [{ name: 'name', label: '新名称', value: name }], '保存', function (v) {
      if (v.name === name) return true;
      if (!checkMenuName(v.name, name)) return false;
      if (!write('renameMenu', { className: name, newName: v.name }, '无法重命名')) return false;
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
    var message = items.length ? '分类“' + name + '”和其中的 ' + items.length + ' 个项目将被删除。' : '删除分类“' + name + '”？';
    dialog('删除分类', [], '删除', function () {
      write('removeMenu', { className: name, delIconStr: items.map(function (it) { return it.icon; }).join(',') });
      reload();
    }, true, message);
  }

  function menuPopup(name, x, y) {
    var i = menuNames().indexOf(name);
    popup([
      { label: '重命名', run: function () { renameMenu(name); } },
      { label: '上移', disabled: i <= 0, run: function () { moveMenu(name, -1); } },
      { label: '下移', disabled: i >= state.menus.length - 1, run: function () { moveMenu(name, 1); } },
      '-',
      { label: '删除分类', danger: true, run: function () { removeMenu(name); } }
    ], x, y);
  }

  // --- items ---

  // A sum's value goes to the clipboard; a web search opens in the desktop's browser. Neither
  // is an item: nothing is counted or learned.
  function runSpecial(special) {
    if (special.kind === 'sum') {
      if (ui.copyText(special.value)) toast('已复制 ' + special.value, true);
      else toast('无法复制到剪贴板');
      return;
    }
    var parts = ui.splitAddress(special.address);
    var answer = attempt('Runtime', 'runItem', { route: parts.route, exec: parts.exec, param: '', webpage: '1' }, '无法打开：');
    if (answer !== undefined && answer !== 'ok') toast(String(answer));
    else if (answer === 'ok' && ui.takeHideAfterStart()) attempt('Window', 'hide');
  }

  // mode: '' (a program that runs already comes back), 'new' (always a new copy) or 'runas'
  // (as administrator, where the system has that).
  function run(item, mode) {
    if (item.special) return runSpecial(item.special);
    if (mode === 'runas' && !ui.canRunAs()) return;
    var params = { route: item.route, exec: item.exec, param: item.param, webpage: item.webpage, mode: mode || '' };
    var answer = attempt('Runtime', 'runItem', params, '无法启动：');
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
    if (ui.copyText(text)) toast('已复制 ' + text, true);
    else toast('无法复制到剪贴板');
  }

  // The category holding an item of that name, or null.
  function holderOf(name, except) {
    var same = state.items.filter(function (it) { return it.name === name && it !== except; })[0];
    return same ? same.className : null;
  }

  // Adds to the selected category, or to `menu` when given.
  function addItem(item, failure, menu) {
    var into = menu || state.current;
    if (!into) { toast('请先新建一个分类'); return false; }
    var holder = holderOf(item.name);
    if (holder !== null) { toast('无法添加“' + item.name + '”：“' + holder + '”中已有同名项目'); return false; }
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
    if (!state.current) { toast('请先新建一个分类'); return; }
    var chosen = attempt('Programs', 'chooseFiles');
    var paths = (chosen && chosen.paths) || [];
    paths.forEach(function (path) {
      var description = attempt('Programs', 'importFile', { path: path });
      if (!description || !description.name) { toast('无法添加：' + path); return; }
      addItem({ name: description.name, webpage: '0', param: description.param, exec: description.exec,
                route: description.route }, '无法添加“' + description.name + '”');
    });
  }

  // The menu of the empty grid and of the category list's free space: what can be added.
  function blankPopup(x, y) {
    popup([
      { label: '添加程序…', run: addPrograms },
      { label: '添加网页…', run: addWebPage },
      { label: '导入已安装的程序…', run: function () { ui.openImport(); } },
      '-',
      { label: '新建分类…', run: addMenu }
    ], x, y);
  }

  function addWebPage() {
    dialog('添加网页', [
      { name: 'name', label: '名称', placeholder: '例如：新闻' },
      { name: 'address', label: '网址', placeholder: 'https://' }
    ], '添加', function (v) {
      if (!v.name) { toast('名称不能为空'); return false; }
      var checked = ui.webAddress(v.address);
      if (checked.error) { toast(checked.error); return false; }
      var parts = ui.splitAddress(checked.address);
      return addItem({ name: v.name, webpage: '1', route: parts.route, exec: parts.exec }, '添加失败：名称已存在或网址无效');
    });
  }

  function editItem(item) {
    if (item.special) return;
    var web = item.webpage === '1';
    var fields = web
      ? [{ name: 'name', label: '名称', value: item.name }, { name: 'address', label: '网址', value: item.route + item.exec }]
      : [{ name: 'name', label: '名称', value: item.name }, { name: 'route', label: '所在文件夹', value: item.route },
         { name: 'exec', label: '文件名', value: item.exec }, { name: 'param', label: '启动参数', value: item.param }];
    var aliases = (item.aliases || []).join(', ');
    fields.push({ name: 'aliases', label: '别名（输入即可找到，用逗号分开）', value: aliases, placeholder: '例如：ps' });
    dialog('编辑项目', fields, '保存', function (v) {
      if (!v.name) { toast('名称不能为空'); return false; }
      var holder = holderOf(v.name, item);
      if (holder !== null) { toast('“' + holder + '”中已有同名项目'); return false; }
      var parts = { route: v.route, exec: v.exec };
      if (web) {
        var checked = ui.webAddress(v.address);
        if (checked.error) { toast(checked.error); return false; }
        parts = ui.splitAddress(checked.address);
      }
      if (!write('modifyItem', { oldName: item.name, name: v.name, route: parts.route, exec: parts.exec, param: web ? '' : v.param })) return false;
      if ((v.aliases || '') !== aliases && attempt('Find', 'setAliases', { name: v.name, aliases: v.aliases || '' }) !== 'ok')
        toast('别名未能保存');
      reload();
    });
  }

  function moveItem(item, menu) {
    write('modifyItemMenu', { name: item.name, className: menu });
    reload();
  }

  function removeItem(item) {
    if (item.special) return;
    dialog('删除项目', [], '删除', function () {
      write('removeItem', { name: item.name, icon: item.icon });
      reload();
    }, true, '从列表中删除“' + item.name + '”？文件本身不会被删除。');
  }

  function itemPopup(item, x, y) {
    if (item.special) return;
    var moveTargets = menuNames().filter(function (n) { return n !== item.className; });
    var web = item.webpage === '1';
    var entries = [
      { label: '打开', hint: 'Enter', run: function () { run(item); } },
      { label: '启动新的一个', hint: 'Shift+Enter', disabled: web, run: function () { run(item, 'new'); } }
    ];
    if (ui.canRunAs())
      entries.push({ label: '以管理员身份运行', hint: 'Ctrl+Shift+Enter', disabled: web, run: function () { run(item, 'runas'); } });
    entries.push(
      { label: '打开所在位置', hint: 'Ctrl+Enter', disabled: web, run: function () { showFile(item); } },
      { label: '复制路径', hint: 'Ctrl+C', run: function () { copyCommand(item); } },
      '-',
      { label: '编辑…', hint: 'F2', run: function () { editItem(item); } });
    moveTargets.forEach(function (n) {
      entries.push({ label: '移到 ' + n, run: function () { moveItem(item, n); } });
    });
    entries.push('-', { label: '删除', hint: 'Del', danger: true, run: function () { removeItem(item); } });
    popup(entries, x, y);
  }

  // --- settings ---

  // The hotkey that shows and hides the window; the native side refuses what it cannot hold.
  function editSettings() {
    var pinyin = ui.pinyinInput();
    var settings = attempt('Settings', 'getSettings');
    if (settings === undefined) return;
    settings = settings || {};
    var note = { taken: '当前快捷键已被其他程序占用。', refused: '桌面没有允许当前快捷键。',
                 unsupported: '此桌面不支持全局快捷键。' }[settings.state];
    // Where no hotkey of ours works, the desktop's own keyboard settings can start the command.
    if (note && settings.toggle) note += '可在桌面的键盘设置中为以下命令设一个快捷键，用来显示/隐藏窗口：' + settings.toggle;
    dialog('设置', [{ name: 'hotkey', label: '显示/隐藏窗口的快捷键（按下组合键）', value: settings.hotkey,
                      placeholder: 'Ctrl+Alt+Space', record: true },
                    { name: 'hideAfterStart', label: '用快捷键唤出窗口后，启动项目即隐藏窗口', type: 'checkbox',
                      checked: ui.hideAfterStart() },
                    { name: 'bringBack', label: '程序已在运行时切换到它的窗口，不再启动一个（Shift+Enter 总是启动新的）',
                      type: 'checkbox', checked: settings.bringBack !== '0' },
                    { name: 'atPointer', label: '在鼠标所在的屏幕上显示窗口', type: 'checkbox',
                      checked: settings.atPointer !== '0' },
                    { name: 'autostart', label: '开机时启动（在后台等候快捷键）', type: 'checkbox',
                      checked: settings.autostart === '1' },
                    { name: 'learnPicks', label: '记住搜索后选中的项目，下次排在前面（关闭即清除已记住的）',
                      type: 'checkbox', checked: ui.learning() },
                    { name: 'fuzzyPinyin', label: '模糊音：z=zh、c=ch、s=sh、l=n、f=h、r=l、an=ang、en=eng、in=ing',
                      type: 'checkbox', checked: pinyin.fuzzy },
                    { name: 'doublePinyin', label: '双拼（也可按双拼输入名称）', type: 'select', value: pinyin.scheme || '',
                      options: [{ value: '', label: '不用双拼' }].concat(Object.keys(ui.doublePinyinSchemes).map(function (k) {
                        return { value: k, label: ui.doublePinyinSchemes[k] };
                      })) },
                    { name: 'look', label: '外观', type: 'select', value: ui.chosenLook(),
                      options: [{ value: 'system', label: '跟随系统' }, { value: 'light', label: '浅色' },
                                { value: 'dark', label: '深色' }] }],
      '保存', function (v) {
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
        var answer = attempt('Settings', 'setSettings', changes);
        if (answer === undefined) return false;
        answer = answer || {};
        if (answer.result !== 'ok') { toast(answer.msg || '无法保存设置'); return false; }
        toast(answer.hotkey === settings.hotkey ? '设置已保存' : '快捷键已改为 ' + answer.hotkey, true);
        nameHotkey({ hotkey: answer.hotkey, state: 'on' });
      }, false, note, [{ label: '导入已安装的程序…', run: function () { ui.openImport(); } },
                       { label: '添加常用搜索引擎（输入关键词和空格即可搜索）', run: addSearchEngines },
                       { label: '导出备份…', run: function () { ui.exportBackup(); } },
                       { label: '导入备份…', run: function () { ui.importBackup(); } }]);
  }

  // The common search engines, in a category of their own, when the user asks for them: each
  // is a web page whose address holds %s, found by its alias and a space. Those already
  // present by name are left as they are.
  function addSearchEngines() {
    var menu = '搜索引擎';
    if (menuNames().indexOf(menu) < 0) {
      if (!write('addMenu', { ID: String(state.menus.length + 1), className: menu }, '无法创建分类')) return;
      renumber(menuNames().concat([menu]));
    }
    var added = 0, firstIcon = Number(ui.nextIcon(state.items));
    ui.defaultSearchEngines().forEach(function (engine) {
      if (holderOf(engine.name) !== null) return;
      var parts = ui.splitAddress(engine.address);
      if (!write('addItem', { name: engine.name, webpage: '1', param: '', exec: parts.exec, route: parts.route,
                              className: menu, icon: String(firstIcon + added) })) return;
      added++;
      attempt('Find', 'setAliases', { name: engine.name, aliases: (engine.aliases || []).join(',') });
    });
    ui.setCurrent(menu);
    reload();
    toast('已添加 ' + added + ' 个搜索引擎：输入关键词、空格和要搜的词，如“bd 天气”', true);
  }

  // The hide button tells the way back: the hotkey that brings the window forward again.
  function nameHotkey(settings) {
    var usable = !!(settings && settings.hotkey && settings.state === 'on');
    ui.setHotkeyWorks(usable);
    ui.$('btn-hide').title = usable ? '隐藏到后台（按 ' + settings.hotkey + ' 再次显示）'
      : settings && settings.toggle ? '隐藏到后台（运行 ' + settings.toggle + ' 再次显示）' : '隐藏到后台（没有可用的全局快捷键）';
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
    }, '无法添加“' + name + '”', menu);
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
