// The page's pure helpers (app/helpers.js), run with Node's own test runner:
// node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { splitAddress, nextIcon, matches, firstCharacter, uses, byUse, mostUsed, isAccessoryEntry, uniquePrograms } = require(path.join(__dirname, '../../app/helpers.js'));

test('splitAddress keeps the start up to the last "/" and the rest', () => {
  const cases = [
    ['https://example.com/news/today', 'https://example.com/news/', 'today'],
    ['https://example.com/', 'https://example.com/', ''],
    ['https://example.com', 'https://example.com', ''],        // the only "/" belong to "//"
    ['example.com/a', 'example.com/a', ''],                    // no "//": kept whole
    ['file:///C:/x/y.html', 'file:///C:/x/', 'y.html'],
    ['https://a.b/c?x=1/2', 'https://a.b/c?x=1/', '2'],         // the last "/" even in a query
    ['', '', ''],
  ];
  for (const [address, route, exec] of cases)
    assert.deepEqual(splitAddress(address), { route, exec }, address);
});

test('nextIcon lies above every number in use, never reusing one', () => {
  const cases = [
    [[], '1'],
    [[{ icon: '3' }, { icon: '1' }], '4'],
    [[{ icon: '0' }], '1'],
    [[{ icon: '12' }, { icon: 'x' }, { icon: '' }], '13'],      // what is no number counts for nothing
    [[{ icon: '7abc' }], '8'],                                  // a leading number counts
    [[{ icon: '-5' }], '1'],
  ];
  for (const [items, next] of cases) assert.equal(nextIcon(items), next, JSON.stringify(items));
});

test('matches looks in name, file and folder, ignoring case', () => {
  const item = { name: "Tom's 编辑器", exec: 'Editor.EXE', route: '/usr/Bin/' };
  const cases = [
    ['tom', true], ['EDITOR', true], ['.exe', true], ['usr/bin', true], ['编辑', true],
    ['', true], ['vim', false], ['Tom编辑', false],
  ];
  for (const [query, found] of cases) assert.equal(matches(item, query), found, query);
  assert.equal(matches({ name: 'a' }, 'undefined'), false);     // missing fields are empty, not "undefined"
});

test('firstCharacter keeps a surrogate pair whole', () => {
  const cases = [
    ['abc', 'a'], ['编辑器', '编'], ['😀 smile', '😀'], ['\nx', '\n'], ['', '?'],
    ['\ud83dx', '\ud83d'],                                      // a lone high surrogate is one unit
  ];
  for (const [text, first] of cases) assert.equal(firstCharacter(text), first, JSON.stringify(text));
});

test('uses reads a start count; what is none or below zero is never started', () => {
  const cases = [[3, 3], ['4', 4], [0, 0], [-2, 0], ['x', 0], [undefined, 0], [null, 0], [2.7, 2]];
  for (const [execNum, n] of cases) assert.equal(uses({ execNum }), n, String(execNum));
});

test('byUse puts more-started items first and keeps the order of equals', () => {
  const items = [
    { name: 'a', execNum: 0 }, { name: 'b', execNum: 2 }, { name: 'c', execNum: 5 },
    { name: 'd', execNum: 2 }, { name: 'e' }, { name: 'f', execNum: -1 }, { name: 'g', execNum: 2 },
  ];
  assert.deepEqual(byUse(items).map((it) => it.name), ['c', 'b', 'd', 'g', 'a', 'e', 'f']);
  assert.deepEqual(items.map((it) => it.name), ['a', 'b', 'c', 'd', 'e', 'f', 'g']);  // the list itself stays
  assert.deepEqual(byUse([]), []);
});

test('mostUsed keeps started items only, most first, up to the limit', () => {
  const items = [
    { name: 'never', execNum: 0 }, { name: 'once', execNum: 1 }, { name: 'thrice', execNum: 3 },
    { name: 'bad', execNum: 'x' }, { name: 'once too', execNum: 1 },
  ];
  const cases = [
    [20, ['thrice', 'once', 'once too']],
    [2, ['thrice', 'once']],
    [0, []],
  ];
  for (const [limit, names] of cases) assert.deepEqual(mostUsed(items, limit).map((it) => it.name), names, String(limit));
  assert.deepEqual(mostUsed([{ name: 'x', execNum: 0 }], 20), []);
});

test('webAddress adds a missing scheme and refuses what is no absolute address', () => {
  const { webAddress } = require(path.join(__dirname, '../../app/helpers.js'));
  const cases = [
    ['https://example.com/news/today', { address: 'https://example.com/news/today' }],
    ['  example.com/a?b=1  ', { address: 'https://example.com/a?b=1' }],
    ['example.com:8080/x', { address: 'https://example.com:8080/x' }],   // a port, not a scheme
    ['http://localhost:3000/', { address: 'http://localhost:3000/' }],
    ['http://[::1]/', { address: 'http://[::1]/' }],
    ['mailto:someone@example.com', { address: 'mailto:someone@example.com' }],
    ['file:///C:/notes.html', { address: 'file:///C:/notes.html' }],
    ['新闻.中国', { address: 'https://新闻.中国' }],
    ['', { error: '网址不能为空' }],
    ['   ', { error: '网址不能为空' }],
    ['just some words', { error: '网址不能含有空格' }],
    ['words', { error: '网址无效：https://words' }],
    ['https://', { error: '网址无效：https://' }],
    ['https:', { error: '网址不完整：https:' }],
  ];
  for (const [typed, expected] of cases) assert.deepEqual(webAddress(typed), expected, typed);
});

test('isAccessoryEntry takes uninstallers, help, read-mes and web links apart from programs', () => {
  const win = 'C:\\Program Files\\Tool\\';
  const cases = [
    // Uninstallers by name: first or last word, Chinese and English.
    ['卸载 WinRAR', win + 'helper.exe', '', true],
    ['卸载', win + 'helper.exe', '', true],
    ['卸载腾讯QQ', win + 'helper.exe', '', true],
    ['移除 WinRAR', win + 'helper.exe', '', true],
    ['Uninstall', win + 'helper.exe', '', true],
    ['Uninstall 7-Zip', win + 'helper.exe', '', true],
    ['uninstall: WinRAR', win + 'helper.exe', '', true],
    ['Notepad++ Uninstall', win + 'helper.exe', '', true],
    ['Tool Uninstaller', win + 'helper.exe', '', true],
    ['Uninstaller', win + 'helper.exe', '', true],
    ['WPS Office 卸载', win + 'helper.exe', '', true],
    ['迅雷卸载程序', win + 'helper.exe', '', true],
    // Tools whose work is removing other software are programs.
    ['Uninstall Manager Pro', win + 'manager.exe', '', false],
    ['Uninstall Tool', win + 'UninstallTool.exe', '', false],
    ['卸载大师', win + 'master.exe', '', false],
    ['360强力卸载', win + 'remover.exe', '', false],
    ['Uninstalled Games', win + 'games.exe', '', false],
    ['Reinstaller', win + 'reinst.exe', '', false],
    // Uninstallers by their file, whatever the name.
    ['Tool', win + 'unins000.exe', '', true],
    ['Tool', win + 'UNINST.EXE', '', true],
    ['Tool', win + 'uninstall.exe', '', true],
    ['Tool', win + 'Uninstaller.exe', '', true],
    ['Tool', win + 'uninstall_x64.exe', '', true],
    ['Tool', 'C:/Tool/uninst-2.1.exe', '', true],
    ['Tool', win + 'uninstaller.sh', '', false],
    ['Tool', win + 'unifier.exe', '', false],
    ['Tool', 'C:\\Windows\\System32\\msiexec.exe', '/x {01234567-89AB-CDEF-0123-456789ABCDEF}', true],
    ['Tool', 'C:\\Windows\\System32\\MsiExec.exe', '/X{01234567-89AB-CDEF-0123-456789ABCDEF}', true],
    ['Tool', 'C:\\Windows\\System32\\msiexec.exe', '/i {01234567-89AB-CDEF-0123-456789ABCDEF}', false],
    // Help, read-mes and web pages by name: English as whole words, Chinese anywhere.
    ['Tool Help', win + 'tool.exe', '', true],
    ['Help (English)', win + 'tool.exe', '', true],
    ['Readme', win + 'tool.exe', '', true],
    ['Read Me First', win + 'tool.exe', '', true],
    ['Tool Website', win + 'tool.exe', '', true],
    ['Tool Home Page', win + 'tool.exe', '', true],
    ['使用说明', win + 'tool.exe', '', true],
    ['Tool 帮助', win + 'tool.exe', '', true],
    ['访问官方网站', win + 'tool.exe', '', true],
    ['Tool 官网', win + 'tool.exe', '', true],
    ['Tool 主页', win + 'tool.exe', '', true],
    ['HelpNDoc', win + 'hnd.exe', '', false],
    ['Help-Desk Pro', win + 'desk.exe', '', false],
    ['Helper', win + 'helper.exe', '', false],
    ['Websites Builder', win + 'builder.exe', '', false],
    ['Unhelpful Game', win + 'game.exe', '', false],
    // Documents, help files and web links by their target, in any case.
    ['Tool', win + 'Tool.URL', '', true],
    ['Tool', win + 'tool.chm', '', true],
    ['Tool', win + 'TOOL.HLP', '', true],
    ['Tool', win + 'license.txt', '', true],
    ['Tool', win + 'notes.rtf', '', true],
    ['Tool', win + 'manual.Pdf', '', true],
    ['Tool', win + 'index.htm', '', true],
    ['Tool', win + 'index.HTML', '', true],
    ['Tool', 'https://example.com/tool', '', true],
    ['Tool', 'C:\\Windows\\hh.exe', 'C:\\Tool\\tool.chm', true],
    ['Tool', win + 'tool.exe', 'readme.txt', false],            // a program given a file to open
    ['Tool', win + 'html2pdf.exe', '', false],
    ['Tool', win + 'txt', '', false],
    // Programs, linux and Windows.
    ['编辑器', '/usr/bin/gedit', '', false],
    ['Tool', '/usr/bin/true', '--uninstall', false],           // the name and target say what it is
    ['Game', '/opt/game/run', '--level', false],
    ['', '', '', false],
  ];
  for (const [name, target, args, accessory] of cases)
    assert.equal(isAccessoryEntry({ name, target, arguments: args, group: '', stored: '0' }), accessory, name + ' ' + target + ' ' + args);
  assert.equal(isAccessoryEntry({}), false);                  // missing fields are empty
});

test('uniquePrograms lists a program of one group once, preferring its Chinese name', () => {
  const p = (name, target, args, group) => ({ name, target, arguments: args || '', group: group || '', path: name });
  const cases = [
    ['two names of one command: the first stays',
      [p('Tool', '/usr/bin/tool', '-x'), p('Toolbox', '/usr/bin/tool', '-x')], ['Tool']],
    ['the Chinese name wins, in its own place',
      [p('Dev tools', '/usr/bin/tool', '-x', 'Development'), p('Zeta', '/usr/bin/zeta', '', 'Development'),
        p('工具', '/usr/bin/tool', '-x', 'Development'), p('工具箱', '/usr/bin/tool', '-x', 'Development')],
      ['Zeta', '工具']],
    ['other arguments are another program',
      [p('Writer', '/usr/bin/office', '--writer'), p('Calc', '/usr/bin/office', '--calc'), p('Office', '/usr/bin/office', '')],
      ['Writer', 'Calc', 'Office']],
    ['arguments compare exactly',
      [p('A', '/usr/bin/tool', '-x'), p('B', '/usr/bin/tool', '-X'), p('C', '/usr/bin/tool', '-x ')], ['A', 'B', 'C']],
    ['another group keeps its own',
      [p('编辑器', '/usr/bin/true', '', 'Utility'), p('Nested', '/usr/bin/true', '')], ['编辑器', 'Nested']],
    ['Windows paths in any case and with either slash',
      [p('7-Zip', 'C:\\Program Files\\7-Zip\\7zFM.exe', '', '7-Zip'),
        p('7-Zip File Manager', 'c:/program files/7-zip/7ZFM.EXE', '', '7-Zip')], ['7-Zip']],
    ['Windows network paths too',
      [p('A', '\\\\server\\share\\a.exe'), p('B', '\\\\SERVER\\Share\\A.exe')], ['A']],
    ['other paths keep their case',
      [p('A', '/opt/Tool/run'), p('B', '/opt/tool/run')], ['A', 'B']],
    ['a Windows path\'s arguments keep their case',
      [p('A', 'C:\\t.exe', '/Mode'), p('B', 'C:\\T.EXE', '/mode')], ['A', 'B']],
    ['entries without a target are all kept',
      [p('A', ''), p('B', ''), p('C', undefined)], ['A', 'B', 'C']],
    ['names that look like a key do not collide',
      [p('hasOwnProperty', 'hasOwnProperty'), p('__proto__', '__proto__'), p('x', '__proto__')], ['hasOwnProperty', '__proto__']],
    ['nothing listed', [], []],
  ];
  for (const [what, list, names] of cases) {
    const copy = JSON.stringify(list);
    assert.deepEqual(uniquePrograms(list).map((q) => q.name), names, what);
    assert.equal(JSON.stringify(list), copy, what + ': the list itself stays');
  }
});
