// Pure helpers of the page: no DOM, no native calls, so Node's test runner can load this
// file as it is (tests/page/). In the page it fills the shared namespace `ui`; under Node it
// is a module with the same members.
(function (ui) {
  'use strict';

  // The page's words: its texts.js, loaded before this file in the page, a module under Node.
  var texts = ui.t ? ui : require('./texts.js');

  // Whether an item's name, file or folder contains the query, ignoring case.
  function matches(item, q) {
    q = q.toLowerCase();
    return [item.name, item.exec, item.route].some(function (t) { return String(t || '').toLowerCase().indexOf(q) >= 0; });
  }

  // The first character, whole even when it lies outside the BMP (a surrogate pair).
  function firstCharacter(text) {
    return (text.match(/^[\ud800-\udbff][\udc00-\udfff]|^[\s\S]/) || ['?'])[0];
  }

  // A web address is kept as its start (up to the last "/") and the rest.
  function splitAddress(address) {
    var start = address.indexOf('//');
    var slash = address.lastIndexOf('/');
    if (start < 0 || slash < start + 2) return { route: address, exec: '' };
    return { route: address.slice(0, slash + 1), exec: address.slice(slash + 1) };
  }

  // A web address as typed: "https://" is added when it names no scheme; what is then no
  // absolute address (words, a host without a dot) gives the reason instead.
  function webAddress(text) {
    var a = String(text || '').replace(/^\s+|\s+$/g, '');
    if (!a) return { error: texts.t('address.empty') };
    if (/\s/.test(a)) return { error: texts.t('address.space') };
    var scheme = /^([a-z][a-z0-9+.-]*):/i.exec(a);
    if (scheme && !/^[a-z][a-z0-9+.-]*:\/\//i.test(a) && /^\d+$/.test(a.slice(scheme[0].length).split('/')[0]))
      scheme = null;  // "example.com:8080" is a host and a port, not a scheme
    if (!scheme) a = 'https://' + a;
    else if (a.length === scheme[0].length) return { error: texts.t('address.incomplete', a) };
    var host = /^[a-z][a-z0-9+.-]*:\/\/([^\/?#]*)/i.exec(a);
    if (host) {
      var name = host[1].replace(/^[^@]*@/, '').replace(/:\d*$/, '');
      if (!/^\[[0-9a-f:.]+\]$/i.test(name) && name !== 'localhost' && !/^[^.]+(\.[^.]+)+$/.test(name) &&
          !(scheme && /^file$/i.test(scheme[1]) && name === ''))
        return { error: texts.t('address.invalid', a) };
    }
    return { address: a };
  }

  // A new icon number lies above every number in use.
  function nextIcon(items) {
    var top = 0;
    items.forEach(function (it) { var n = parseInt(it.icon, 10); if (n > top) top = n; });
    return String(top + 1);
  }

  // An item's count of starts; what is no count, or below zero, counts as never started.
  function uses(item) {
    var n = Math.floor(Number(item && item.execNum));
    return n > 0 ? n : 0;
  }

  // The items, more-started first; items started equally often keep their order.
  function byUse(items) {
    return items.map(function (it, i) { return { item: it, uses: uses(it), at: i }; })
      .sort(function (a, b) { return b.uses - a.uses || a.at - b.at; })
      .map(function (e) { return e.item; });
  }

  // The items started at least once, more-started first, at most `limit` of them.
  function mostUsed(items, limit) {
    return byUse(items.filter(function (it) { return uses(it) > 0; })).slice(0, limit);
  }

  // An installed program's target file name: what follows the last "/" or "\".
  function fileName(target) {
    return String(target || '').replace(/^.*[\\\/]/, '');
  }

  // Names that say "take this off the computer": at the start (卸载 X, Uninstall X, 移除 X) or
  // the end (X Uninstall, X Uninstaller, X 卸载程序, "X 卸载" apart). What follows a leading
  // "Uninstall" or "卸载" may be a tool's own name (Uninstall Manager, 卸载大师), and a 卸载
  // joined to a word before it names one too (强力卸载): programs that remove other software,
  // which a user does start.
  var UNINSTALL_FIRST = /^(?:uninstall(?![a-z])|卸载|移除)[\s:：_-]*(.*)$/i;
  var UNINSTALL_LAST = /(?:^|[^a-z0-9])uninstall(?:er)?$|卸载程序$|\s卸载$/i;
  var REMOVER_TOOL = /^(?:manager|master|tool|tools|pro|expert|center|centre|utility|大师|工具|管家|助手|专家|管理器?)(?:$|[\s(（])/i;
  // Help, read-mes and the maker's web pages, by a whole word of the name ("Help", not
  // "HelpNDoc" or "Help-Desk"); Chinese names have no word breaks, so there any place counts.
  var HELP_WORD = /(?:^|[^a-z0-9_-])(?:help|read ?me|website|web site|home ?page)(?:$|[^a-z0-9_-])/i;
  var HELP_CHINESE = /说明|帮助|官方网站|官网|主页/;
  // Files that are read, not run: documents, help files, internet shortcuts.
  var DOCUMENT = /\.(?:url|chm|hlp|txt|rtf|pdf|html?)$/i;
  // Uninstallers' own files: unins000.exe, uninst.exe, Uninstall.exe, uninstall_x64.exe; not
  // a tool named after what it does (UninstallTool.exe).
  var UNINSTALLER_FILE = /^unins(?:t(?:all(?:er)?)?)?(?:\d|[\s._-]|x64|x86)*\.exe$/i;

  // Whether an installed program (as Programs listInstalled gives it: name, target, arguments)
  // is an uninstaller, help, a read-me or a web link rather than a program a user starts. Such
  // entries go with most programs' Start Menu folders; the import lists them apart, unchosen.
  function isAccessoryEntry(program) {
    var name = String(program.name || '').replace(/^\s+|\s+$/g, '');
    var target = String(program.target || '').replace(/^\s+|\s+$/g, '');
    var file = fileName(target);
    var first = UNINSTALL_FIRST.exec(name);
    if (first && !REMOVER_TOOL.test(first[1] || '')) return true;
    if (UNINSTALL_LAST.test(name) || HELP_WORD.test(name) || HELP_CHINESE.test(name)) return true;
    if (DOCUMENT.test(target) || /^https?:\/\//i.test(target) || UNINSTALLER_FILE.test(file)) return true;
    // Windows Installer's uninstall shortcuts (msiexec /x {product}) and the help viewers.
    if (/^msiexec(?:\.exe)?$/i.test(file) && /^\s*[\/-](?:x|uninstall)\b/i.test(program.arguments || '')) return true;
    return /^(?:hh|winhlp32)\.exe$/i.test(file);
  }

  // The installed programs with each program once: entries of one group with the same target
  // and arguments (a shortcut in the user's Start Menu and in all users', two desktop entries
  // of one command) are one program. Kept is the one with a Chinese name, the page's language,
  // else the first, in its own place. Windows paths compare as Windows finds files: in any
  // case, with either slash. Entries in different groups all stay: the linux list drops Exec's
  // field codes, so a file editor ("true %F") and a bare launcher ("true") look alike. Entries
  // without a target are never the same program.
  function uniquePrograms(list) {
    var kept = {};
    var keys = list.map(function (p) {
      var target = String(p.target || '');
      if (!target) return '';
      if (/^(?:[a-z]:[\\\/]|\\\\)/i.test(target)) target = target.replace(/\//g, '\\').toLowerCase();
      return ' ' + (p.group || '') + '\n' + target + '\n' + (p.arguments || '');
    });
    list.forEach(function (p, i) {
      var k = keys[i];
      if (k && (!kept.hasOwnProperty(k) || (!hasChinese(list[kept[k]].name) && hasChinese(p.name)))) kept[k] = i;
    });
    return list.filter(function (p, i) { return !keys[i] || kept[keys[i]] === i; });
  }

  function hasChinese(text) { return /[\u3400-\u9fff\uf900-\ufaff]/.test(String(text || '')); }

  ui.matches = matches;
  ui.uses = uses;
  ui.byUse = byUse;
  ui.mostUsed = mostUsed;
  ui.firstCharacter = firstCharacter;
  ui.splitAddress = splitAddress;
  ui.webAddress = webAddress;
  ui.nextIcon = nextIcon;
  ui.isAccessoryEntry = isAccessoryEntry;
  ui.uniquePrograms = uniquePrograms;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
