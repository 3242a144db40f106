// The page's search (app/search.js), with the real pinyin library giving the readings, run
// with Node's own test runner: node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { polyphonic } = require('pinyin-pro');

const searchFile = path.join(__dirname, '../../app/search.js');
const { fold, indexEntry, buildIndex, search, find, practise, learnedWeights, highlight, setPinyinOptions, pinyinOptionsKey } = require(searchFile);

// Readings as the page gets them: toneless, every reading of a polyphone, Chinese characters only.
const readings = new Map();
const readingsOf = (ch) => {
  if (!/[\u3400-\u9fff]/.test(ch)) return [];
  if (!readings.has(ch)) readings.set(ch, polyphonic(ch, { toneType: 'none', type: 'array' })[0]);
  return readings.get(ch);
};

const names = (hits) => hits.map((h) => h.item.name);
const only = (name, query, read = readingsOf) => search(buildIndex([{ name }], read), query);

const apps = [
  { name: '微信', exec: 'WeChat.exe', route: 'C:/Apps/Tencent/', execNum: 3 },
  { name: '微软Edge', exec: 'msedge.exe', route: 'C:/Apps/Microsoft/' },
  { name: '重庆', exec: 'metro.exe', route: 'C:/Apps/Transit/' },
  { name: 'Visual Studio Code', exec: 'Code.exe', route: 'C:/Apps/VS/', execNum: 2 },
  { name: 'Café', exec: 'brew.exe', route: 'C:/Apps/Food/' },
  { name: 'a.*(b', exec: 'literal.exe', route: 'C:/Apps/' },
  { name: 'Note', exec: 'note.exe', route: 'C:/Apps/' },
  { name: 'Notes', exec: 'notes.exe', route: 'C:/Apps/' },
  { name: 'Sticky Notes', exec: 'sticky.exe', route: 'C:/Apps/', execNum: 9 },
  { name: 'Keynote', exec: 'keynote.exe', route: 'C:/Apps/' },
  { name: 'Editor', exec: 'notepad.exe', route: 'C:/Apps/', execNum: 50 },
  { name: 'No Time', exec: 'clock.exe', route: 'C:/Apps/' },
  { name: 'Ledger', exec: 'ledger.exe', route: 'D:/Hidden Gem/' },
];
const index = buildIndex(apps, readingsOf);

const queries = [
  // pinyin: initials, whole and partial syllables, spaces, mixed with the characters themselves
  ['wx', ['微信']],
  ['WX', ['微信']],
  ['ｗｘ', ['微信']],
  ['weixin', ['微信']],
  ['wei xin', ['微信']],
  ['weix', ['微信']],
  ['微x', ['微信']],
  ['wei', ['微信', '微软Edge']],                 // same tier: the more-started first
  ['微', ['微信', '微软Edge']],
  ['wre', ['微软Edge']],                          // syllables run on into the Latin word
  ['ruan', ['微软Edge']],                         // starting at the second character
  ['cq', ['重庆']],
  ['chongqing', ['重庆']],
  ['zhongqing', ['重庆']],                        // the other reading of 重
  ['chong qing', ['重庆']],
  // word starts and letters in order
  ['vsc', ['Visual Studio Code']],
  ['visstu', ['Visual Studio Code']],
  ['studio', ['Visual Studio Code']],
  ['vscd', ['Visual Studio Code']],
  ['ＶＳ', ['Visual Studio Code']],
  ['edge', ['微软Edge', 'Ledger']],               // a word start before a substring
  // every tier at once: exact, prefix, word start, substring, file, letters in order
  ['note', ['Note', 'Notes', 'Sticky Notes', 'Keynote', 'Editor', 'No Time']],
  // accents and case
  ['cafe', ['Café']],
  ['CAFÉ', ['Café']],
  ['cafe\u0301', ['Café']],                       // the accent as a combining mark
  // taken literally, never as a pattern
  ['.*(', ['a.*(b']],
  ['*', ['a.*(b']],
  ['no.e', []],                                  // "no.e" as a pattern would find Note
  // by folder or file only
  ['hidden gem', ['Ledger']],
  ['tencent', ['微信']],
  ['wechat', ['微信']],
  // nothing
  ['', []],
  ['   ', []],
  ['\u3000', []],
  ['zzz', []],
  ['a'.repeat(500), []],
];

test('search ranks the items a query finds, best first', () => {
  for (const [query, found] of queries) assert.deepEqual(names(search(index, query)), found, JSON.stringify(query));
});

test('pinyin options add ways to type a name: what full pinyin finds is still found, in its order', () => {
  const options = [{ fuzzy: true }, { scheme: 'xiaohe' }, { scheme: 'microsoft' }, { scheme: 'ziranma' }, { scheme: 'sogou' },
    { fuzzy: true, scheme: 'xiaohe' }, { fuzzy: true, scheme: 'sogou' }];
  try {
    for (const opts of options) {
      setPinyinOptions(opts);
      const idx = buildIndex(apps, readingsOf);
      for (const [query, found] of queries) {
        const got = names(search(idx, query));
        assert.deepEqual(got.filter((name) => found.includes(name)), found, `${JSON.stringify(query)} with ${JSON.stringify(opts)}`);
      }
    }
  } finally {
    setPinyinOptions({});
  }
});

test('pinyin options are off until set, and an index built after a change follows it', () => {
  const idx = () => buildIndex([{ name: '张三' }, { name: '微信' }], readingsOf);  // the same readingsOf each time
  const probes = ['zangsan', 'wwxb', 'wzxn'];  // fuzzy, xiaohe, microsoft
  assert.equal(pinyinOptionsKey(), '');
  assert.deepEqual(probes.map((q) => names(search(idx(), q))), [[], [], []]);
  const cases = [
    // options, what each probe finds
    [{ fuzzy: true }, [['张三'], [], []]],
    [{ scheme: 'xiaohe' }, [[], ['微信'], []]],
    [{ fuzzy: true, scheme: 'microsoft' }, [['张三'], [], ['微信']]],
    [{ scheme: 'microsoft' }, [[], [], ['微信']]],
    [{ fuzzy: 1, scheme: 'xiaohe' }, [['张三'], ['微信'], []]],
    [{}, [[], [], []]],
    [{ scheme: 'qwerty' }, [[], [], []]],                  // no such scheme: none
    [{ scheme: 'toString' }, [[], [], []]],
    [{ fuzzy: true, scheme: 'xiaohe' }, [['张三'], ['微信'], []]],
    [null, [[], [], []]],
    [{ fuzzy: true }, [['张三'], [], []]],
    [undefined, [[], [], []]],
  ];
  const keys = new Map();  // effective options -> key
  try {
    for (const [opts, found] of cases) {
      const key = setPinyinOptions(opts);
      assert.equal(pinyinOptionsKey(), key);
      assert.deepEqual(probes.map((q) => names(search(idx(), q))), found, JSON.stringify(opts));
      // one key for each way of typing, '' for full pinyin alone: what the page keys its entries by
      const found1 = JSON.stringify(found);
      if (keys.has(found1)) assert.equal(key, keys.get(found1), JSON.stringify(opts));
      keys.set(found1, key);
      assert.equal(key === '', found1 === JSON.stringify([[], [], []]), JSON.stringify(opts));
    }
    assert.equal(new Set(keys.values()).size, keys.size);
  } finally {
    setPinyinOptions({});
  }
});

test('a hit marks what matched in the name', () => {
  const cases = [
    ['wx', '微信', [[0, 2]]],
    ['wei', '微信', [[0, 1]]],                    // a syllable begun marks the whole character
    ['微x', '微信', [[0, 2]]],
    ['wre', '微软Edge', [[0, 3]]],
    ['cq', '重庆', [[0, 2]]],
    ['vsc', 'Visual Studio Code', [[0, 1], [7, 8], [14, 15]]],
    ['visstu', 'Visual Studio Code', [[0, 3], [7, 10]]],
    ['studio', 'Visual Studio Code', [[7, 13]]],
    ['vscd', 'Visual Studio Code', [[0, 1], [2, 3], [14, 15], [16, 17]]],
    ['cafe', 'Café', [[0, 4]]],
    ['note', 'Keynote', [[3, 7]]],
    ['note', 'No Time', [[0, 2], [3, 4], [6, 7]]],
    ['note', 'Editor', []],                       // by its file only
    ['hidden', 'Ledger', []],
  ];
  for (const [query, name, marks] of cases) {
    const hit = search(index, query).find((h) => h.item.name === name);
    assert.deepEqual(hit && hit.marks, marks, `${query} in ${name}`);
  }
});

test('marks point into the name as it is written', () => {
  const cases = [
    ['Cafe\u0301 Noir', 'caf', [[0, 3]]],
    ['Cafe\u0301 Noir', 'cafe', [[0, 5]]],         // the combining accent goes with its letter
    ['Cafe\u0301 Noir', 'noir', [[6, 10]]],
    ['😀 Smile', 'smile', [[3, 8]]],               // after a surrogate pair
    ['😀 Smile', '😀', [[0, 2]]],
    ['ＡＢＣ Mart', 'abc', [[0, 3]]],
    ['ＡＢＣ Mart', 'mart', [[4, 8]]],
    ['한글 Hangul', '글', [[1, 2]]],              // 한 folds to three units
    ['한글 Hangul', 'hangul', [[3, 9]]],
    ['VisualStudio', 'vs', [[0, 1], [6, 7]]],
    ['HTMLEditor', 'he', [[0, 1], [4, 5]]],
  ];
  for (const [name, query, marks] of cases) {
    const hits = only(name, query);
    assert.deepEqual(hits.map((h) => h.marks), [marks], `${query} in ${name}`);
  }
});

test('word and syllable starts: the tier a query reaches in one name', () => {
  const cases = [
    ['VisualStudio', 'vs', 2],                    // camelCase cuts words
    ['VisualStudio', 'studio', 2],
    ['HTMLEditor', 'he', 2],                      // so does the last capital before a small letter
    ['HTMLEditor', 'editor', 2],
    ['Office2016', 'o2016', 2],                   // letters and digits apart
    ['Office2016', '2016', 2],
    ['Office2016', 'o16', 4],
    ['my-app_v2', 'mav2', 2],
    ['a b c', 'abc', 2],
    ['Visual Studio Code', 'sc', 2],
    ['Visual Studio Code', 'vicode', 4],          // the words must follow each other
    ['Visual Studio Code', 'isu', 3],
    ['Visual Studio Code', 'vsx', null],
    ['Crème Brûlée', 'cb', 2],
    ['Crème Brûlée', 'brulee', 2],
    ['重庆', 'zq', 2],
    ['重庆', 'cqi', 2],
    ['重庆', 'qing', 2],
    ['重庆', 'hong', null],                       // inside a syllable is no start
    ['重庆', 'chongqingx', null],
    ['绿洲', 'lvzhou', 2],                        // ü typed as v or u
    ['绿洲', 'luzhou', 2],
    ['微信（测试版）', 'wxcsb', 2],                // full-width brackets split words
    ['Edge微软', 'ew', 2],
    ['Edge微软', 'edgeweiruan', 2],
    ['Café', 'CAFÉ', 0],
    ['a.*(b', 'a.*', 1],
    ['a.*(b', '.*(', 3],
    ['ab', '.*', null],
    ['a+b', 'a+', 1],
  ];
  for (const [name, query, tier] of cases) {
    const hits = only(name, query);
    assert.deepEqual(hits.map((h) => h.tier), tier === null ? [] : [tier], `${query} in ${name}`);
  }
});

test('ties go to the more-started item, then the name, then the order of the list', () => {
  const paints = [
    { name: 'Paintbrush', exec: 'brush', execNum: 1 },
    { name: 'Paint', exec: 'mspaint', execNum: 1 },
    { name: 'PaintShop', exec: 'shop', execNum: 4 },
    { name: 'Paint', exec: 'paint2', execNum: '1' },
    { name: 'Paint Net', exec: 'net', execNum: -3 },   // below zero counts as never started
    { name: 'Paint 3D', exec: '3d', execNum: 'many' },   // and so does what is no number
  ];
  const idx = buildIndex(paints, readingsOf);
  const cases = [
    ['pain', ['shop', 'mspaint', 'paint2', 'brush', '3d', 'net']],
    ['paint', ['mspaint', 'paint2', 'shop', 'brush', '3d', 'net']],
  ];
  for (const [query, execs] of cases) assert.deepEqual(search(idx, query).map((h) => h.item.exec), execs, query);

  // The counts are read at each search: an index kept across starts follows them.
  paints[0].execNum = 7;
  assert.deepEqual(search(idx, 'pain').map((h) => h.item.exec), ['brush', 'shop', 'mspaint', 'paint2', '3d', 'net']);
});

// Items from [name, starts, aliases, file] rows, for the tables below.
const itemsOf = (rows) => rows.map(([name, execNum = 0, aliases, exec]) => ({ name, execNum, aliases, exec }));

test('a name typed whole, in any spelling, comes before one it only begins, and that before a later word', () => {
  const wechat = [['微信读书', 40], ['Wx Tool Extra', 30], ['微信', 1]];
  const cases = [
    // [items, query, names found, best first]
    [wechat, 'wx', ['微信', '微信读书', 'Wx Tool Extra']],     // initials
    [wechat, 'weixin', ['微信', '微信读书']],                   // full pinyin
    [wechat, 'weix', ['微信', '微信读书']],                     // mixed
    [wechat, 'wxin', ['微信', '微信读书']],
    [wechat, 'wei xin', ['微信', '微信读书']],
    [wechat, 'ＷＥＩＸＩＮ', ['微信', '微信读书']],
    [wechat, '微x', ['微信', '微信读书']],
    [wechat, '微信', ['微信', '微信读书']],
    [wechat, 'wei', ['微信读书', '微信']],                     // one syllable of two is no whole name
    [[['重庆银行', 9], ['重庆', 0]], 'chq', ['重庆', '重庆银行']],   // zh, ch and sh are initials too
    [[['重庆银行', 9], ['重庆', 0]], 'zhongq', ['重庆', '重庆银行']],
    [[['Vsc Helper', 20], ['Visual Studio Code', 0]], 'vsc', ['Visual Studio Code', 'Vsc Helper']],
    [[['Ab Abc', 5], ['Ab Abc B', 0]], 'abab', ['Ab Abc B', 'Ab Abc']],  // every word, by its initial if need be
    [[['Notepad++', 20], ['Notepad Next', 30], ['Notepad', 0]], 'notepad', ['Notepad', 'Notepad++', 'Notepad Next']],
    // a name's first words before a later word, whatever the counts
    [[['Visual Studio Code', 50], ['Code Runner', 0]], 'code', ['Code Runner', 'Visual Studio Code']],
    [[['微信读书', 40], ['读书笔记', 0]], 'dushu', ['读书笔记', '微信读书']],
    [[['Sticky Notes', 9], ['No Time', 0]], 'not', ['No Time', 'Sticky Notes']],
    // within a tier the counts decide, then the name
    [[['微信', 1], ['无线', 5], ['微信读书', 40], ['无线网卡', 50]], 'wx', ['无线', '微信', '无线网卡', '微信读书']],
    [[['Code Runner', 3], ['Code Review', 7], ['Visual Studio Code', 90]], 'code', ['Code Review', 'Code Runner', 'Visual Studio Code']],
    [[['无线', 2], ['微信', 2]], 'wx', ['微信', '无线']],
  ];
  for (const [rows, query, found] of cases)
    assert.deepEqual(names(search(buildIndex(itemsOf(rows), readingsOf), query)), found, `${query} in ${rows.map((r) => r[0])}`);
});

test('a whole name typed by its words marks the way it was typed', () => {
  const cases = [
    ['Ab Abc B', 'abab', [[0, 2], [3, 4], [7, 8]]],   // not "ab" of Abc, which leaves B untyped
    ['Wei Xin', 'weix', [[0, 3], [4, 5]]],
    ['Wei Xin', 'wei x', [[0, 5]]],                  // the name's first characters as typed
    ['重庆银行', 'chq', [[0, 2]]],
    ['重庆银行', 'cqyh', [[0, 4]]],
  ];
  for (const [name, query, marks] of cases)
    assert.deepEqual(only(name, query).map((h) => h.marks), [marks], `${query} in ${name}`);
});

test('an alias finds its item before anything else', () => {
  const cases = [
    // [items, query, names found, best first]
    [[['PS Tool', 30], ['Photoshop', 0, ['ps']]], 'ps', ['Photoshop', 'PS Tool']],
    [[['ps', 9], ['Photoshop', 0, ['ps']]], 'ps', ['Photoshop', 'ps']],            // before the exact name
    [[['Pshell', 9], ['Photoshop', 0, ['pshop']]], 'psh', ['Photoshop', 'Pshell']],  // an alias begun
    [[['Photoshop', 50, ['psd']], ['PowerShell', 0, ['ps']]], 'ps', ['PowerShell', 'Photoshop']],  // whole alias first
    [[['Photoshop', 0, ['ps']]], 'psx', []],
    // folded like the rest
    [[['PS Tool', 30], ['Photoshop', 0, ['PS']]], 'ps', ['Photoshop', 'PS Tool']],
    [[['PS Tool', 30], ['Photoshop', 0, ['ps']]], 'ＰＳ', ['Photoshop', 'PS Tool']],
    [[['PS Tool', 30], ['Photoshop', 0, [' Ps ']]], ' pS ', ['Photoshop', 'PS Tool']],
    [[['Wechat Tool', 9], ['微信', 0, ['WeChat']]], 'wech', ['微信', 'Wechat Tool']],
    // no aliases, or none that say anything: found by the name alone
    [[['PS Tool', 30], ['Pspad', 0], ['Photoshop', 0, []]], 'ps', ['PS Tool', 'Pspad', 'Photoshop']],
    [[['PS Tool', 30], ['Photoshop', 0, [null, '', '  ']]], 'ps', ['PS Tool', 'Photoshop']],
  ];
  for (const [rows, query, found] of cases)
    assert.deepEqual(names(search(buildIndex(itemsOf(rows), readingsOf), query)), found, `${query} in ${JSON.stringify(rows)}`);

  // what an alias finds has no part of the name to mark, and a tier of its own
  const idx = buildIndex(itemsOf([['Photoshop', 0, ['ps', 'pshop']], ['PS Tool', 30]]), readingsOf);
  const hits = [['ps', 'Photoshop'], ['psh', 'Photoshop'], ['ps', 'PS Tool']].map(([query, name]) => {
    const hit = search(idx, query).find((h) => h.item.name === name);
    return [query, name, hit.tier, hit.marks];
  });
  assert.deepEqual(hits, [['ps', 'Photoshop', 5, []], ['psh', 'Photoshop', 5, []], ['ps', 'PS Tool', 1, [[0, 2]]]]);
});

const DAY = 86400000, NOW = Date.UTC(2024, 0, 31);
// Picks from [query, name, days ago] rows.
const picksOf = (rows) => rows.map(([query, name, days = 0]) => ({ query, name, time: NOW - days * DAY }));
const thrice = [['n', 'Notepad++'], ['n', 'Notepad++'], ['n', 'Notepad++']];

test('learnedWeights: picks under the query, or under one it begins or extends, weigh less as they age', () => {
  const cases = [
    // [picks, query, weights]
    [thrice, 'n', { 'Notepad++': 3 }],
    [thrice, 'no', { 'Notepad++': 3 }],
    [thrice, 'not', { 'Notepad++': 3 }],
    [[['no', 'Notepad++']], 'n', { 'Notepad++': 1 }],
    [[['x', 'Xmind'], ['xn', 'Notepad++']], 'n', {}],             // other queries
    [[['notes', 'Notes'], ['nota', 'Notepad++']], 'note', { Notes: 1 }],
    [thrice, '', {}],
    [thrice, '   ', {}],
    [[['', 'Notion'], ['  ', 'Notion']], 'n', {}],                  // picked without a query
    // half the weight every fourteen days, added up by name
    [[['n', 'Notion', 14]], 'n', { Notion: 0.5 }],
    [[['n', 'Notion', 28]], 'n', { Notion: 0.25 }],
    [[['n', 'Notion'], ['no', 'Notion', 14], ['n', 'Notes', 28]], 'no', { Notion: 1.5, Notes: 0.25 }],
    [[['n', 'Notion', -30]], 'n', { Notion: 1 }],                   // the clock went back
    // folded as the search folds
    [[['ＮＯ', 'Notion']], 'no', { Notion: 1 }],
    [[['wei xin', '微信']], 'WEIXIN', { 微信: 1 }],
    [[['Café', 'Café']], 'cafe', { Café: 1 }],
  ];
  for (const [rows, query, weights] of cases)
    assert.deepEqual(learnedWeights(picksOf(rows), query, NOW), weights, `${query} after ${JSON.stringify(rows)}`);
  assert.ok(learnedWeights(picksOf([['n', 'Notion', 3]]), 'n', NOW).Notion < learnedWeights(picksOf([['n', 'Notion', 1]]), 'n', NOW).Notion);
  assert.deepEqual(Object.keys(learnedWeights(picksOf([['n', '__proto__']]), 'n', NOW)), ['__proto__']);
});

test('what was picked before comes first among what the query finds', () => {
  const notes = itemsOf([['Notion', 50], ['Notepad++', 0], ['Notes', 10], ['Note', 0], ['Paint', 90]]);
  notes.push({ name: 'Editor', exec: 'notepad.exe' });
  const idx = buildIndex(notes, readingsOf);
  const cases = [
    // [picks, query, names found, best first]
    [[], 'n', ['Notion', 'Notes', 'Note', 'Notepad++', 'Paint', 'Editor']],
    [thrice, 'n', ['Notepad++', 'Notion', 'Notes', 'Note', 'Paint', 'Editor']],
    [thrice, 'no', ['Notepad++', 'Notion', 'Notes', 'Note', 'Editor']],
    [thrice, 'not', ['Notepad++', 'Notion', 'Notes', 'Note', 'Editor']],
    [[['x', 'Notepad++']], 'n', ['Notion', 'Notes', 'Note', 'Notepad++', 'Paint', 'Editor']],
    [thrice, 'note', ['Note', 'Notepad++', 'Notes', 'Editor']],     // the exact name stays first
    [thrice, 'notes', ['Notes']],                                   // nothing found by learning alone
    [[['n', 'Paint']], 'no', ['Notion', 'Notes', 'Note', 'Notepad++', 'Editor']],
    [[['notepad', 'Editor']], 'notepad', ['Editor', 'Notepad++']],  // even found by its file
    // heaviest first
    [[['no', 'Notes'], ['no', 'Notes'], ['n', 'Notepad++']], 'not', ['Notes', 'Notepad++', 'Notion', 'Note', 'Editor']],
    [[['no', 'Notion'], ['n', 'Notepad++', 28], ['n', 'Notepad++', 28]], 'no', ['Notion', 'Notepad++', 'Notes', 'Note', 'Editor']],
    [[['no', 'Notion', 28], ['n', 'Notepad++'], ['n', 'Notepad++', 28]], 'no', ['Notepad++', 'Notion', 'Notes', 'Note', 'Editor']],
  ];
  for (const [rows, query, found] of cases) {
    const learned = learnedWeights(picksOf(rows), query, NOW);
    const hits = search(idx, query, learned);
    assert.deepEqual(names(hits), found, `${query} after ${JSON.stringify(rows)}`);
    // what the page draws from: the same items, each hit made when asked for, alike
    const drawn = find(idx, query, learned);
    assert.deepEqual(drawn.items, hits.map((h) => h.item), query);
    for (let i = hits.length - 1; i >= 0; i--) {
      const h = drawn.hitAt(i);
      assert.deepEqual([h.item, h.tier, h.marks], [hits[i].item, hits[i].tier, hits[i].marks], `${query} #${i}`);
    }
  }

  // weights as the caller may pass them: what is no positive number weighs nothing
  const plain = ['Notion', 'Notes', 'Note', 'Notepad++', 'Paint', 'Editor'];
  for (const learned of [undefined, null, {}, 'Notepad++', { 'Notepad++': 0 }, { 'Notepad++': -2 }, { 'Notepad++': 'x' }, { Nope: 5 }])
    assert.deepEqual(names(search(idx, 'n', learned)), plain, JSON.stringify(learned));
  assert.deepEqual(names(search(idx, 'n', { Note: '2', Paint: 1 })), ['Note', 'Paint', 'Notion', 'Notes', 'Notepad++', 'Editor']);

  // among aliases too, a pick goes first
  const shells = buildIndex(itemsOf([['Photoshop', 50, ['ps']], ['PowerShell', 0, ['ps']], ['ps', 90]]), readingsOf);
  assert.deepEqual(names(search(shells, 'ps', { PowerShell: 1, ps: 9 })), ['PowerShell', 'Photoshop', 'ps']);
});

test('typing on, after the idle practice or not, finds what a search afresh finds', () => {
  const items = itemsOf([['微信', 1], ['微信读书', 40], ['Wx Tool Extra', 30], ['Photoshop', 0, ['ps', 'pshop']],
    ['PS Tool', 30], ['Pshell', 9], ['Notepad++', 0], ['Notion', 50], ['Note', 0], ['Illustrator', 0, ['adobe']]]);
  const learned = { 'Notepad++': 2, 微信读书: 1 };
  const typed = [
    ['w', 'wx', 'wxi', 'wxin', 'wx', 'wei', 'wei ', 'wei x', 'weixin'],
    ['p', 'ps', 'psh', 'psho', 'pshop', 'pshopx', 'ps'],
    ['n', 'no', 'not', 'note', 'notep', 'not'],
    ['a', 'ad', 'adob', 'adobe', 'adobe x'],       // by the alias alone
  ];
  for (const keys of typed) {
    for (const [weights, practised] of [[undefined, false], [learned, false], [learned, true]]) {
      const idx = buildIndex(items, readingsOf);
      if (practised) practise(idx);
      for (const query of keys)
        assert.deepEqual(names(search(idx, query, weights)), names(search(buildIndex(items, readingsOf), query, weights)), `${keys} at ${query}`);
    }
  }
});

test('absurd queries come back, without a word-start hit', () => {
  const words = buildIndex([{ name: Array(300).fill('ab').join(' ') }], readingsOf);
  assert.deepEqual(search(words, 'ab'.repeat(250)).map((h) => h.tier), [4]);
  // each word may take one letter or two: a search trying every way would never end
  const doubles = buildIndex([{ name: 'aa '.repeat(60) }], readingsOf);
  assert.deepEqual(search(doubles, 'a'.repeat(99) + 'b'), []);
  assert.deepEqual(search(doubles, 'a'.repeat(99)).map((h) => h.tier), [2]);
});

test('without readings names are found by their text, not by pinyin', () => {
  const cases = [
    ['wx', []], ['weixin', []], ['cq', []],
    ['微信', ['微信']], ['微', ['微信', '微软Edge']], ['软e', ['微软Edge']],
    ['vsc', ['Visual Studio Code']], ['edge', ['微软Edge', 'Ledger']], ['hidden', ['Ledger']],
  ];
  for (const read of [null, () => null, () => []]) {
    const idx = apps.map((item) => indexEntry(item, read));
    for (const [query, found] of cases) assert.deepEqual(names(search(idx, query)), found, `${query} with ${read}`);
  }
  // once the readings come, the entries built again find by pinyin
  assert.deepEqual(names(search(apps.map((item) => indexEntry(item, readingsOf)), 'wx')), ['微信']);
});

test('marks are ordered ranges inside the name, and highlight gives the name back', () => {
  const extra = [{ name: 'Cafe\u0301 😀 ＶＳ Code' }, { name: '重庆 Chongqing Map' }];
  const idx = buildIndex(apps.concat(extra), readingsOf);
  for (const query of queries.map((q) => q[0]).concat(['c', 'o', 'cq', 'vs', 'ma', 'e'])) {
    for (const { item, marks } of search(idx, query)) {
      const where = `${query} in ${item.name}`;
      let end = 0;
      for (const [from, to] of marks) {
        assert.ok(from >= end && to > from && to <= item.name.length, where);
        end = to;
      }
      const parts = highlight(item.name, marks);
      assert.equal(parts.map((p) => p.text).join(''), item.name, where);
      assert.deepEqual(parts.filter((p) => p.hit).map((p) => p.text), marks.map(([from, to]) => item.name.slice(from, to)), where);
    }
  }
});

test('highlight cuts a name into plain-text parts', () => {
  const cases = [
    ['<b>x</b>', [[3, 4]], [['<b>', false], ['x', true], ['</b>', false]]],
    ['abc', [], [['abc', false]]],
    ['abc', [[0, 3]], [['abc', true]]],
    ['abcdef', [[0, 1], [1, 2], [4, 6]], [['ab', true], ['cd', false], ['ef', true]]],
    ['abc', [[2, 10]], [['ab', false], ['c', true]]],      // a mark past the end stops there
    ['', [], []],
  ];
  for (const [name, marks, parts] of cases)
    assert.deepEqual(highlight(name, marks), parts.map(([text, hit]) => ({ text, hit })), name);
});

test('fold lowers, drops accents and full width, and maps back to the original', () => {
  const cases = [
    // text, folded, for each folded unit the original range it comes from
    ['Crème', 'creme', [[0, 1], [1, 2], [2, 3], [3, 4], [4, 5]]],
    ['ＡＢ　ｃ', 'ab c', [[0, 1], [1, 2], [2, 3], [3, 4]]],
    ['e\u0301x', 'ex', [[0, 2], [2, 3]]],                     // the accent widens its letter
    ['😀A', '😀a', [[0, 2], [0, 2], [2, 3]]],                 // a surrogate pair is one character
    ['한a', '\u1112\u1161\u11aba', [[0, 1], [0, 1], [0, 1], [1, 2]]],  // one character, three units
    ['İx', 'ix', [[0, 1], [1, 2]]],
    ['微信', '微信', [[0, 1], [1, 2]]],
    ['a.*(', 'a.*(', [[0, 1], [1, 2], [2, 3], [3, 4]]],
    ['', '', []],
  ];
  for (const [text, folded, ranges] of cases) {
    const f = fold(text);
    assert.equal(f.text, folded, text);
    assert.deepEqual(f.text.split('').map((_, k) => [f.start[k], f.end[k]]), ranges, text);
  }
});

test('fold works where String.prototype.normalize is missing', () => {
  const normalize = String.prototype.normalize;
  delete require.cache[require.resolve(searchFile)];
  delete String.prototype.normalize;
  try {
    const old = require(searchFile);
    assert.equal(old.fold('ＡＢ Café').text, 'ab café');            // accents stay, the rest folds
    assert.deepEqual(names(old.search(old.buildIndex(apps, readingsOf), 'wx')), ['微信']);
  } finally {
    String.prototype.normalize = normalize;
    delete require.cache[require.resolve(searchFile)];
  }
});

// The first key typed into an empty box meets every item: each kind of match it can make, in
// its order.
const everyKind = [['Zzz', 50], ['Tool Wx', 40], ['Awe', 30, undefined, 'awe.exe'], ['Wx Tool', 20], ['WordPad', 10],
  ['Word', 0], ['W', 0], ['Paint', 60, ['wq']], ['Calc', 0, ['w']], ['x', 70, undefined, 'w.exe'], ['微', 0], ['微信', 5],
  ['腾讯微信', 80]];

test('a key typed first finds by alias, name, whole name, first word, later word, inside, file', () => {
  const cases = [
    // [items, query, [name, tier] found, best first]
    [everyKind, 'w', [['Calc', 5], ['Paint', 5], ['W', 0], ['Word', 1], ['微', 2], ['Wx Tool', 1], ['WordPad', 1], ['微信', 2],
      ['腾讯微信', 2], ['Tool Wx', 2], ['Awe', 3], ['x', 3]]],
    [everyKind, ' Ｗ ', [['Calc', 5], ['Paint', 5], ['W', 0], ['Word', 1], ['微', 2], ['Wx Tool', 1], ['WordPad', 1], ['微信', 2],
      ['腾讯微信', 2], ['Tool Wx', 2], ['Awe', 3], ['x', 3]]],
    [[['微', 0], ['微信', 5], ['腾讯微信', 80], ['文档编辑器', 90], ['Wei', 3], ['x', 1, undefined, '微.exe']], '微',
      [['微', 0], ['微信', 1], ['腾讯微信', 2], ['x', 3]]],
    [[['1Password', 0], ['Office 2016', 30], ['Tool 1', 20], ['1', 0], ['Tool', 40, undefined, 'v1.exe'], ['360', 90], ['一', 10]], '1',
      [['1', 0], ['1Password', 1], ['Tool 1', 2], ['Office 2016', 3], ['Tool', 3]]],
    // zh is typed z; a name of one token, Chinese or not, is spelled whole by its first letter
    [[['重庆', 0], ['重庆银行', 9], ['Zoom', 3], ['Amazon', 50], ['张三', 1], ['Size', 7]], 'z',
      [['Zoom', 1], ['重庆银行', 2], ['张三', 2], ['重庆', 2], ['Amazon', 3], ['Size', 3]]],
    [[['Écran', 0], ['Editor', 4], ['Note', 2], ['Ｅｄｇｅ', 1], ['ecran', 9]], 'é',
      [['ecran', 1], ['Editor', 1], ['Ｅｄｇｅ', 1], ['Écran', 1], ['Note', 3]]],
    [[['a.b', 0], ['-x', 0], ['x-', 0], ['.', 0]], '.', [['.', 0], ['a.b', 3]]],
    [[['a.b', 0], ['-x', 0], ['x-', 0], ['-', 0]], '-', [['-', 0], ['-x', 1], ['x-', 3]]],
    [[['', 0], ['a', 0], ['A', 0], [' a', 0]], 'a', [['A', 0], ['a', 0], [' a', 2]]],
    [[['😀 Smile', 0], ['Smile', 0]], 's', [['Smile', 1], ['😀 Smile', 2]]],
    // characters alike in how the index files them, not in what they are
    [[['文档编辑器', 0], ['编辑', 0], ['业务', 0]], '微', []],
    [[['文档编辑器', 0], ['编辑', 0]], '业', []],
  ];
  for (const [rows, query, found] of cases) {
    const hits = search(buildIndex(itemsOf(rows), readingsOf), query);
    assert.deepEqual(hits.map((h) => [h.item.name, h.tier]), found, `${JSON.stringify(query)} in ${rows.map((r) => r[0])}`);
  }
});

test('a key typed first: what was picked before, then the rest in order', () => {
  const cases = [
    // [learned, names found, best first]
    [{ Awe: 1, 'Tool Wx': 2, Zzz: 5, Calc: 3, W: 9, 微信: 2 },
      ['Calc', 'Paint', 'W', 'Tool Wx', '微信', 'Awe', 'Word', '微', 'Wx Tool', 'WordPad', '腾讯微信', 'x']],
    [{ x: 0.5, Paint: 1 }, ['Calc', 'Paint', 'W', 'x', 'Word', '微', 'Wx Tool', 'WordPad', '微信', '腾讯微信', 'Tool Wx', 'Awe']],
    [{}, ['Calc', 'Paint', 'W', 'Word', '微', 'Wx Tool', 'WordPad', '微信', '腾讯微信', 'Tool Wx', 'Awe', 'x']],
  ];
  const idx = buildIndex(itemsOf(everyKind), readingsOf);
  for (const [learned, found] of cases) {
    assert.deepEqual(names(search(idx, 'w', learned)), found, JSON.stringify(learned));
    idx.lastSearch = null;  // as from an empty box, whatever was typed before
  }
});

test('a key typed first, with pinyin options', () => {
  const cases = [
    // [options, items, query, [name, tier] found]
    [{}, [['女人', 0], ['Lamp', 1], ['拉', 2]], 'l', [['拉', 2], ['Lamp', 1]]],
    [{ fuzzy: true }, [['女人', 0], ['Lamp', 1], ['拉', 2]], 'l', [['拉', 2], ['Lamp', 1], ['女人', 2]]],
    [{}, [['重庆', 0], ['Vim', 1], ['树', 2], ['数学', 3]], 'v', [['Vim', 1]]],
    [{ scheme: 'xiaohe' }, [['重庆', 0], ['Vim', 1], ['树', 2], ['数学', 3]], 'v', [['Vim', 1], ['重庆', 2]]],
    [{ scheme: 'xiaohe' }, [['重庆', 0], ['Vim', 1], ['树', 2], ['数学', 3]], 'u', [['树', 2], ['数学', 2]]],
  ];
  try {
    for (const [opts, rows, query, found] of cases) {
      setPinyinOptions(opts);
      const hits = search(buildIndex(itemsOf(rows), readingsOf), query);
      assert.deepEqual(hits.map((h) => [h.item.name, h.tier]), found, `${query} with ${JSON.stringify(opts)}`);
    }
  } finally {
    setPinyinOptions({});
  }
});

test('a key typed first marks what it matched', () => {
  const idx = buildIndex(itemsOf([['Tool Wx'], ['Awe'], ['Word'], ['x', 0, undefined, 'w.exe'], ['微信'], ['腾讯微信'],
    ['Écran'], ['Office 2016'], ['😀 Smile']]), readingsOf);
  const cases = [
    ['w', 'Tool Wx', [[5, 6]]], ['w', 'Awe', [[1, 2]]], ['w', 'Word', [[0, 1]]], ['w', 'x', []], ['w', '微信', [[0, 1]]],
    ['w', '腾讯微信', [[2, 3]]], ['微', '微信', [[0, 1]]], ['微', '腾讯微信', [[2, 3]]], ['e', 'Écran', [[0, 1]]],
    ['1', 'Office 2016', [[9, 10]]], ['2', 'Office 2016', [[7, 8]]], ['s', '😀 Smile', [[3, 4]]],
  ];
  for (const [query, name, marks] of cases) {
    const hit = search(idx, query).find((h) => h.item.name === name);
    assert.deepEqual(hit && hit.marks, marks, `${query} in ${name}`);
  }
});

test('counts that change rank the items as an index made afresh does', () => {
  const items = itemsOf(everyKind.concat([['Wx Lite', 20], ['Wiki', 20], ['Tool Wy', 40], ['Calc Pro', 0, ['w']]]));
  const idx = buildIndex(items, readingsOf);
  const byName = (name) => items.find((it) => it.name === name);
  const steps = [
    // [name, count] changes made together
    [['Word', 1]],                                           // a start
    [['Word', 2], ['WordPad', 11]],
    [['Awe', 100], ['Zzz', 0], ['Word', 0]],                  // one back where it began
    [['Wiki', '20'], ['Wx Lite', 20.5]],                      // counted the same: nothing moves
    [['W', 'x'], ['Calc', NaN], ['Paint', -4]],               // what is no count counts as none
    [['Calc', NaN], ['Calc Pro', 60]],
    everyKind.map(([name], i) => [name, (i * 7) % 5]),        // many at once
    [['Wx Tool', 1e9]],
  ];
  for (const changes of steps) {
    for (const [name, count] of changes) byName(name).execNum = count;
    // each step begins with the query the last one ended with: a search kept from before the change
    for (const query of ['w', 'wx', 'to', 'a', '微', 'w']) {
      const fresh = buildIndex(items, readingsOf);
      assert.deepEqual(names(search(idx, query)), names(search(fresh, query)), `${query} after ${JSON.stringify(changes)}`);
    }
  }
});
