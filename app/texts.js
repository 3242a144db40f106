// The page's words in Simplified Chinese and in English: one table per language, the same keys
// in both (tests/page/texts.test.js holds them to it). Texts take their values in places {1},
// {2}, ...; a key with a ".one" twin has that text for a count of 1 (tn).
//
// The language is the one the native side has in force (Settings getSettings "language": the
// user's choice, else the system's), asked once, in the head, before the first paint; the reply
// is kept for the page's start, which reads the once-only notices from it. Without the native
// side (the page opened on its own) the browser's language decides. The markup names its texts
// by key (data-t for the text, data-t-title, data-t-label for aria-label, data-t-placeholder),
// filled in by applyTexts straight after the markup. Also a Node module, for the page's tests.
(function (ui) {
  'use strict';

  var zh = {
    'search.placeholder': '搜索 (Ctrl+F)',
    'button.settings': '设置',
    'button.min': '最小化',
    'button.hide': '隐藏',
    'button.close': '关闭',
    'hide.plain': '隐藏到后台',
    'hide.withHotkey': '隐藏到后台（按 {1} 再次显示）',
    'hide.withCommand': '隐藏到后台（运行 {1} 再次显示）',
    'hide.noHotkey': '隐藏到后台（没有可用的全局快捷键）',
    'list.views': '视图',
    'list.categories': '分类',
    'list.items': '项目',
    'view.mostUsed': '常用',
    'view.mostUsedTitle': '最常启动的项目',
    'button.addMenu': '＋ 新建分类',
    'button.addProgram': '＋ 程序',
    'button.addProgramTitle': '选择要添加的程序或文件',
    'button.addWeb': '＋ 网页',
    'empty.noneYet': '这里还没有项目',
    'empty.hint': '把程序、文档或文件夹拖到窗口里，或用“＋ 程序”选择它们，或添加一个网页。',
    'empty.neverStarted': '还没有启动过项目',
    'empty.mostUsedHint': '启动过的项目按次数排在这里，最常用的在前。',
    'search.none': '没有找到匹配的项目',
    'search.found': '找到 {1} 个项目',
    'search.found.one': '找到 1 个项目',
    'title.search': '搜索：{1}',
    'menu.none': '没有分类',
    'count.items': '{1} 项',
    'count.items.one': '1 项',
    'sum.className': '计算（Enter 复制结果）',
    'keyword.label': '在 {1} 中搜索 {2}',

    'dialog.ok': '确定',
    'dialog.cancel': '取消',
    'dialog.close': '关闭',
    'dialog.save': '保存',
    'dialog.add': '添加',
    'dialog.remove': '删除',
    'dialog.gotIt': '知道了',

    'native.missing': '找不到本地接口 $call',
    'write.failed': '操作失败',
    'read.failed': '读取数据失败：',
    'copied': '已复制 {1}',
    'copyFailed': '无法复制到剪贴板',
    'open.failed': '无法打开：',
    'run.failed': '无法启动：',

    'field.name': '名称',
    'field.nameEmpty': '名称不能为空',
    'field.address': '网址',
    'field.folder': '所在文件夹',
    'field.file': '文件名',
    'field.arguments': '启动参数',
    'field.aliases': '别名（输入即可找到，用逗号分开）',
    'field.aliasesPlaceholder': '例如：ps',

    'address.empty': '网址不能为空',
    'address.space': '网址不能含有空格',
    'address.incomplete': '网址不完整：{1}',
    'address.invalid': '网址无效：{1}',

    'menu.nameEmpty': '分类名称不能为空',
    'menu.nameTaken': '已有同名分类',
    'menu.newTitle': '新建分类',
    'menu.namePlaceholder': '例如：办公',
    'menu.create': '创建',
    'menu.cannotCreate': '无法创建分类',
    'menu.renameTitle': '重命名分类',
    'menu.newName': '新名称',
    'menu.cannotRename': '无法重命名',
    'menu.removeWithItems': '分类“{1}”和其中的 {2} 个项目将被删除。',
    'menu.removeQuestion': '删除分类“{1}”？',
    'menu.removeTitle': '删除分类',
    'menu.rename': '重命名',
    'menu.up': '上移',
    'menu.down': '下移',
    'menu.addPrograms': '添加程序…',
    'menu.addWebPage': '添加网页…',
    'menu.importInstalled': '导入已安装的程序…',
    'menu.newCategory': '新建分类…',

    'item.needCategory': '请先新建一个分类',
    'item.nameTakenIn': '无法添加“{1}”：“{2}”中已有同名项目',
    'item.nameTakenAt': '“{1}”中已有同名项目',
    'item.cannotAddPath': '无法添加：{1}',
    'item.cannotAdd': '无法添加“{1}”',
    'item.editTitle': '编辑项目',
    'item.aliasesNotSaved': '别名未能保存',
    'item.removeTitle': '删除项目',
    'item.removeQuestion': '从列表中删除“{1}”？文件本身不会被删除。',
    'item.open': '打开',
    'item.startNew': '启动新的一个',
    'item.runAs': '以管理员身份运行',
    'item.showFile': '打开所在位置',
    'item.copyPath': '复制路径',
    'item.edit': '编辑…',
    'item.moveTo': '移到 {1}',
    'item.remove': '删除',

    'web.title': '添加网页',
    'web.namePlaceholder': '例如：新闻',
    'web.addFailed': '添加失败：名称已存在或网址无效',

    'settings.title': '设置',
    'settings.taken': '当前快捷键已被其他程序占用。',
    'settings.refused': '桌面没有允许当前快捷键。',
    'settings.unsupported': '此桌面不支持全局快捷键。',
    'settings.toggleHint': '可在桌面的键盘设置中为以下命令设一个快捷键，用来显示/隐藏窗口：{1}',
    'settings.hotkey': '显示/隐藏窗口的快捷键（按下组合键）',
    'settings.hideAfterStart': '用快捷键唤出窗口后，启动项目即隐藏窗口',
    'settings.bringBack': '程序已在运行时切换到它的窗口，不再启动一个（Shift+Enter 总是启动新的）',
    'settings.atPointer': '在鼠标所在的屏幕上显示窗口',
    'settings.autostart': '开机时启动（在后台等候快捷键）',
    'settings.learnPicks': '记住搜索后选中的项目，下次排在前面（关闭即清除已记住的）',
    'settings.fuzzyPinyin': '模糊音：z=zh、c=ch、s=sh、l=n、f=h、r=l、an=ang、en=eng、in=ing',
    'settings.doublePinyin': '双拼（也可按双拼输入名称）',
    'settings.noDoublePinyin': '不用双拼',
    'settings.look': '外观',
    'settings.followSystem': '跟随系统',
    'settings.light': '浅色',
    'settings.dark': '深色',
    'settings.language': '语言',
    'settings.chinese': '中文',
    'settings.english': 'English',
    'settings.notSaved': '无法保存设置',
    'settings.saved': '设置已保存',
    'settings.hotkeyChanged': '快捷键已改为 {1}',
    'settings.addEngines': '添加常用搜索引擎（输入关键词和空格即可搜索）',
    'settings.exportBackup': '导出备份…',
    'settings.importBackup': '导入备份…',
    'pinyin.xiaohe': '小鹤双拼',
    'pinyin.microsoft': '微软双拼',
    'pinyin.ziranma': '自然码双拼',
    'pinyin.sogou': '搜狗双拼',

    'engines.category': '搜索引擎',
    'engines.added': '已添加 {1} 个搜索引擎：输入关键词、空格和要搜的词，如“bd 天气”',

    'backup.describe': '备份时间：{1}。其中有 {2} 个分类、{3} 个项目、{4} 个图标。',
    'backup.exportFailed': '无法导出：',
    'backup.exporting': '正在导出备份',
    'backup.importing': '正在导入备份',
    'backup.wait': '请稍候……',
    'backup.exported': '已导出备份：{1}',
    'backup.importFailed': '无法导入：',
    'backup.imported': '已导入 {1} 个分类、{2} 个项目。',
    'backup.skipped': '未导入 {1} 项：{2}。',
    'backup.notesSeparator': '；',
    'backup.keptBefore': '导入前的数据已自动备份在程序的 Bin/backups 文件夹中。',
    'backup.importDone': '导入完成',
    'backup.replaceTitle': '用备份替换',
    'backup.replace': '替换',
    'backup.replaceQuestion': '现有的分类和项目将换成备份中的 {1} 个分类、{2} 个项目。替换前的数据会先自动备份。确定替换吗？',
    'backup.importTitle': '导入备份',
    'backup.mode': '导入方式',
    'backup.merge': '合并：保留现有的，加入备份中没有的',
    'backup.replaceMode': '替换：现有的分类和项目换成备份中的',
    'backup.import': '导入',
    'backup.file': '文件：{1}',
    'backup.restoreNewest': '从最近的自动备份恢复（{1}，{2} 个项目）…',
    'backup.damagedTitle': '数据文件已损坏',

    'import.title': '导入已安装的程序',
    'import.all': '全选',
    'import.none': '全不选',
    'import.into': '导入到',
    'import.import': '导入',
    'import.importN': '导入 {1} 个',
    'import.chosen': '已选 {1} 个',
    'import.listFailed': '无法列出已安装的程序：',
    'import.nothingFound': '没有找到已安装的程序。',
    'import.group': '{1}（{2}）',
    'import.stored': '已添加',
    'import.stop': '停止',
    'import.running': '正在导入…',
    'import.progress': '正在导入 {1} / {2}：{3}',
    'import.skippedItem': '{1}：{2}',
    'import.unreadable': '无法读取',
    'import.reasonPrefix': '无法导入：',
    'import.notWritten': '无法写入',
    'import.stopped': '已停止',
    'import.done': '完成',
    'import.added': '已导入 {1} 个程序到“{2}”。',
    'import.stoppedRest': '已停止，未导入其余 {1} 个。',
    'import.skipped': '未能导入 {1} 个：',
    'group.AudioVideo': '影音',
    'group.Audio': '音频',
    'group.Video': '视频',
    'group.Development': '编程开发',
    'group.Education': '教育',
    'group.Game': '游戏',
    'group.Graphics': '图形',
    'group.Network': '网络',
    'group.Office': '办公',
    'group.Science': '科学',
    'group.Settings': '设置',
    'group.System': '系统',
    'group.Utility': '附件',
    'group.other': '其他',
    'group.accessories': '卸载、帮助和网站'
  };

  var en = {
    'search.placeholder': 'Search (Ctrl+F)',
    'button.settings': 'Settings',
    'button.min': 'Minimize',
    'button.hide': 'Hide',
    'button.close': 'Close',
    'hide.plain': 'Hide in the background',
    'hide.withHotkey': 'Hide in the background (press {1} to show it again)',
    'hide.withCommand': 'Hide in the background (run {1} to show it again)',
    'hide.noHotkey': 'Hide in the background (no global hotkey is available)',
    'list.views': 'Views',
    'list.categories': 'Categories',
    'list.items': 'Items',
    'view.mostUsed': 'Most used',
    'view.mostUsedTitle': 'The items started most often',
    'button.addMenu': '+ New category',
    'button.addProgram': '+ Program',
    'button.addProgramTitle': 'Choose programs or files to add',
    'button.addWeb': '+ Web page',
    'empty.noneYet': 'No items here yet',
    'empty.hint': 'Drag programs, documents or folders onto the window, choose them with "+ Program", or add a web page.',
    'empty.neverStarted': 'No item has been started yet',
    'empty.mostUsedHint': 'The items you start are listed here by how often, the most used first.',
    'search.none': 'No matching items',
    'search.found': '{1} items',
    'search.found.one': '1 item',
    'title.search': 'Search: {1}',
    'menu.none': 'No category',
    'count.items': '{1} items',
    'count.items.one': '1 item',
    'sum.className': 'Sum (Enter copies the result)',
    'keyword.label': 'Search {1} for {2}',

    'dialog.ok': 'OK',
    'dialog.cancel': 'Cancel',
    'dialog.close': 'Close',
    'dialog.save': 'Save',
    'dialog.add': 'Add',
    'dialog.remove': 'Remove',
    'dialog.gotIt': 'OK',

    'native.missing': 'The native function $call is missing',
    'write.failed': 'That did not work',
    'read.failed': 'The data could not be read: ',
    'copied': 'Copied {1}',
    'copyFailed': 'Could not copy to the clipboard',
    'open.failed': 'Cannot open: ',
    'run.failed': 'Cannot start: ',

    'field.name': 'Name',
    'field.nameEmpty': 'The name cannot be empty',
    'field.address': 'Address',
    'field.folder': 'Folder',
    'field.file': 'File name',
    'field.arguments': 'Arguments',
    'field.aliases': 'Aliases (typing one finds the item; separate them with commas)',
    'field.aliasesPlaceholder': 'e.g. ps',

    'address.empty': 'The address cannot be empty',
    'address.space': 'The address cannot contain spaces',
    'address.incomplete': 'The address is incomplete: {1}',
    'address.invalid': 'The address is invalid: {1}',

    'menu.nameEmpty': 'The category\'s name cannot be empty',
    'menu.nameTaken': 'There is a category of that name already',
    'menu.newTitle': 'New category',
    'menu.namePlaceholder': 'e.g. Office',
    'menu.create': 'Create',
    'menu.cannotCreate': 'The category could not be made',
    'menu.renameTitle': 'Rename category',
    'menu.newName': 'New name',
    'menu.cannotRename': 'The category could not be renamed',
    'menu.removeWithItems': 'The category "{1}" and its {2} items will be removed.',
    'menu.removeQuestion': 'Remove the category "{1}"?',
    'menu.removeTitle': 'Remove category',
    'menu.rename': 'Rename',
    'menu.up': 'Move up',
    'menu.down': 'Move down',
    'menu.addPrograms': 'Add programs…',
    'menu.addWebPage': 'Add a web page…',
    'menu.importInstalled': 'Import installed programs…',
    'menu.newCategory': 'New category…',

    'item.needCategory': 'Make a category first',
    'item.nameTakenIn': 'Cannot add "{1}": "{2}" has an item of that name already',
    'item.nameTakenAt': '"{1}" has an item of that name already',
    'item.cannotAddPath': 'Cannot add: {1}',
    'item.cannotAdd': 'Cannot add "{1}"',
    'item.editTitle': 'Edit item',
    'item.aliasesNotSaved': 'The aliases could not be saved',
    'item.removeTitle': 'Remove item',
    'item.removeQuestion': 'Remove "{1}" from the list? The file itself is not deleted.',
    'item.open': 'Open',
    'item.startNew': 'Start another one',
    'item.runAs': 'Run as administrator',
    'item.showFile': 'Open its location',
    'item.copyPath': 'Copy path',
    'item.edit': 'Edit…',
    'item.moveTo': 'Move to {1}',
    'item.remove': 'Remove',

    'web.title': 'Add a web page',
    'web.namePlaceholder': 'e.g. News',
    'web.addFailed': 'Not added: the name exists already or the address is invalid',

    'settings.title': 'Settings',
    'settings.taken': 'The hotkey is taken by another program. ',
    'settings.refused': 'The desktop did not allow the hotkey. ',
    'settings.unsupported': 'This desktop has no global hotkeys. ',
    'settings.toggleHint': 'In the desktop\'s keyboard settings, give this command a shortcut to show or hide the window: {1}',
    'settings.hotkey': 'Hotkey that shows or hides the window (press the combination)',
    'settings.hideAfterStart': 'When the hotkey brought the window, starting an item hides it',
    'settings.bringBack': 'When a program runs already, switch to its window instead of starting another (Shift+Enter always starts a new one)',
    'settings.atPointer': 'Show the window on the screen that holds the mouse pointer',
    'settings.autostart': 'Start with the system (waiting in the background for the hotkey)',
    'settings.learnPicks': 'Remember the items picked after a search and list them first next time (turning this off forgets them)',
    'settings.fuzzyPinyin': 'Fuzzy pinyin: z=zh, c=ch, s=sh, l=n, f=h, r=l, an=ang, en=eng, in=ing',
    'settings.doublePinyin': 'Double pinyin (names can be typed in double pinyin too)',
    'settings.noDoublePinyin': 'No double pinyin',
    'settings.look': 'Look',
    'settings.followSystem': 'Follow the system',
    'settings.light': 'Light',
    'settings.dark': 'Dark',
    'settings.language': 'Language',
    'settings.chinese': '中文',
    'settings.english': 'English',
    'settings.notSaved': 'The settings could not be saved',
    'settings.saved': 'Settings saved',
    'settings.hotkeyChanged': 'The hotkey is now {1}',
    'settings.addEngines': 'Add common search engines (type a keyword and a space to search)',
    'settings.exportBackup': 'Export a backup…',
    'settings.importBackup': 'Import a backup…',
    'pinyin.xiaohe': 'Xiaohe double pinyin',
    'pinyin.microsoft': 'Microsoft double pinyin',
    'pinyin.ziranma': 'Ziranma double pinyin',
    'pinyin.sogou': 'Sogou double pinyin',

    'engines.category': 'Search engines',
    'engines.added': 'Added {1} search engines: type a keyword, a space and the words to search for, such as "gg weather"',

    'backup.describe': 'Backed up on {1}. It holds {2} categories, {3} items and {4} icons. ',
    'backup.exportFailed': 'Cannot export: ',
    'backup.exporting': 'Exporting the backup',
    'backup.importing': 'Importing the backup',
    'backup.wait': 'Please wait…',
    'backup.exported': 'Backup exported: {1}',
    'backup.importFailed': 'Cannot import: ',
    'backup.imported': 'Imported {1} categories and {2} items. ',
    'backup.skipped': '{1} left out: {2}. ',
    'backup.notesSeparator': '; ',
    'backup.keptBefore': 'The data as it was before the import is backed up in the program\'s Bin/backups folder.',
    'backup.importDone': 'Import finished',
    'backup.replaceTitle': 'Replace with the backup',
    'backup.replace': 'Replace',
    'backup.replaceQuestion': 'The categories and items there are now will be replaced by the backup\'s {1} categories and {2} items. They are backed up first. Replace them?',
    'backup.importTitle': 'Import a backup',
    'backup.mode': 'How to import',
    'backup.merge': 'Merge: keep what is there, add what only the backup has',
    'backup.replaceMode': 'Replace: the categories and items there are now become the backup\'s',
    'backup.import': 'Import',
    'backup.file': 'File: {1}',
    'backup.restoreNewest': 'Restore the newest automatic backup ({1}, {2} items)…',
    'backup.damagedTitle': 'The data file is damaged',

    'import.title': 'Import installed programs',
    'import.all': 'Select all',
    'import.none': 'Select none',
    'import.into': 'Import into',
    'import.import': 'Import',
    'import.importN': 'Import {1}',
    'import.chosen': '{1} chosen',
    'import.listFailed': 'The installed programs could not be listed: ',
    'import.nothingFound': 'No installed programs were found.',
    'import.group': '{1} ({2})',
    'import.stored': 'Added',
    'import.stop': 'Stop',
    'import.running': 'Importing…',
    'import.progress': 'Importing {1} / {2}: {3}',
    'import.skippedItem': '{1}: {2}',
    'import.unreadable': 'It cannot be read',
    'import.reasonPrefix': 'Cannot import: ',
    'import.notWritten': 'It could not be written',
    'import.stopped': 'Stopped',
    'import.done': 'Done',
    'import.added': 'Imported {1} programs into "{2}". ',
    'import.stoppedRest': 'Stopped; the other {1} were not imported.',
    'import.skipped': '{1} could not be imported:',
    'group.AudioVideo': 'Audio and video',
    'group.Audio': 'Audio',
    'group.Video': 'Video',
    'group.Development': 'Development',
    'group.Education': 'Education',
    'group.Game': 'Games',
    'group.Graphics': 'Graphics',
    'group.Network': 'Internet',
    'group.Office': 'Office',
    'group.Science': 'Science',
    'group.Settings': 'Settings',
    'group.System': 'System',
    'group.Utility': 'Accessories',
    'group.other': 'Other',
    'group.accessories': 'Uninstallers, help and web sites'
  };

  var tables = { zh: zh, en: en };
  var language = 'zh';
  var startSettings = null;  // the native side's first settings reply, kept for the page's start

  // The language of a locale name: Chinese for zh*, English for everything else.
  function languageOf(name) { return /^zh/i.test(String(name || '')) ? 'zh' : 'en'; }

  function setLanguage(name) { language = tables[name] ? name : languageOf(name); }

  // The text of `key` in the language in force, {1}, {2}, ... replaced by the further arguments.
  // A key the table lacks shows as itself (the tests make sure none is used).
  function t(key) {
    var text = tables[language][key];
    if (text === undefined) text = key;
    var values = arguments;
    return text.replace(/\{(\d)\}/g, function (whole, n) { return n < values.length ? String(values[n]) : whole; });
  }

  // The same for a count: the key's ".one" text when the count is 1 and the language has one.
  function tn(key, count) {
    var one = key + '.one';
    var args = Array.prototype.slice.call(arguments);
    if (count === 1 && tables[language][one] !== undefined) args[0] = one;
    return t.apply(null, args);
  }

  // The markup's texts by their keys.
  function applyTexts(root) {
    var attributes = { 'data-t-title': 'title', 'data-t-label': 'aria-label', 'data-t-placeholder': 'placeholder' };
    Array.prototype.forEach.call(root.querySelectorAll('[data-t]'), function (e) {
      e.textContent = t(e.getAttribute('data-t'));
    });
    Object.keys(attributes).forEach(function (marker) {
      Array.prototype.forEach.call(root.querySelectorAll('[' + marker + ']'), function (e) {
        e.setAttribute(attributes[marker], t(e.getAttribute(marker)));
      });
    });
  }

  // The page's start reads the once-only notices from this reply: it is handed over once.
  function takeStartSettings() {
    var kept = startSettings;
    startSettings = null;
    return kept;
  }

  if (typeof window !== 'undefined') {
    try {
      if (typeof window.$call === 'function') {
        var reply = JSON.parse(window.$call(JSON.stringify({ className: 'Settings', fnName: 'getSettings' })));
        startSettings = reply && reply.data && typeof reply.data === 'object' ? reply.data : null;
      }
    } catch (e) { startSettings = null; }
    if (startSettings && startSettings.language) setLanguage(startSettings.language);
    else setLanguage(window.navigator && (window.navigator.language || window.navigator.userLanguage));
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
  }

  ui.t = t;
  ui.tn = tn;
  ui.applyTexts = applyTexts;
  ui.takeStartSettings = takeStartSettings;
  ui.setLanguage = setLanguage;
  ui.language = function () { return language; };
  ui.textTables = tables;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
