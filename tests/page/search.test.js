// The page's search (app/search.js), with the real pinyin library giving the readings, run
// with Node's own test runner: node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { polyphonic } = require('pinyin-pro');

const searchFile = path.join(__dirname, '../../app/search.js');
const { fold, indexEntry, buildIndex, search, highlight } = require(searchFile);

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
