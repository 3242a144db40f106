// The page's pure helpers (app/helpers.js), run with Node's own test runner:
// node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { splitAddress, nextIcon, matches, firstCharacter, uses, byUse, mostUsed } = require(path.join(__dirname, '../../app/helpers.js'));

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
