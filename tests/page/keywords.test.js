// Web searches by keyword (app/keywords.js), run with Node's own test runner:
// node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { keywordSearch, defaultSearchEngines } = require(path.join(__dirname, '../../app/keywords.js'));
const { splitAddress } = require(path.join(__dirname, '../../app/helpers.js'));

// The page reads initials from pinyin; here a few names are enough.
const initials = { '百度': 'bd', '必应词典': 'BYCD' };
const initialsOf = (name) => initials[name] ?? name.split(' ').map((w) => w[0]).join('').toLowerCase();

const web = (name, address, more) => ({ name, webpage: '1', ...splitAddress(address), ...more });
const items = [
  { name: 'bd', webpage: '0', route: 'C:/Tools/', exec: 'bd.exe' },              // an ordinary item named as a keyword
  web('News Site', 'https://news.example.com/today'),                            // initials ns, but no %s
  { name: 'Script Runner', webpage: '0', route: 'C:/Tools/', exec: 'run.exe %s' }, // %s, but no web page
  web('百度', 'https://www.baidu.com/s?wd=%s'),
  web('Big Dictionary', 'https://dict.example.com/find?w=%s'),                    // initials bd too, but later
  web('Google Go', 'https://www.google.com/search?q=%s', { aliases: ['g', 'GO'] }),
  web('Both Ways', 'https://ways.example.com/?q=%s&again=%s'),
  web('Yet Searching', 'https://ys.example.com/?q=%s', { aliases: ['', '  '] }),   // blank aliases count as none
  web('必应词典', 'https://cn.bing.com/dict/search?q=%s'),
  web('Old Engine', 'https://old.example.com/?q=%s', { webpage: 1 }),
];

test('a keyword, a space and words search the engine the keyword names', () => {
  const cases = [
    // query, engine, words, address
    ['bd 天气', '百度', '天气', 'https://www.baidu.com/s?wd=%E5%A4%A9%E6%B0%94'],
    ['BD weather', '百度', 'weather', 'https://www.baidu.com/s?wd=weather'],        // the keyword in any case
    ['   bd  weather today  ', '百度', 'weather today', 'https://www.baidu.com/s?wd=weather%20today'],
    ['bd\u3000天气', '百度', '天气', 'https://www.baidu.com/s?wd=%E5%A4%A9%E6%B0%94'],  // a full-width space
    ['bd a  b', '百度', 'a  b', 'https://www.baidu.com/s?wd=a%20%20b'],              // the words as typed
    ['g cats', 'Google Go', 'cats', 'https://www.google.com/search?q=cats'],
    ['go Cats', 'Google Go', 'Cats', 'https://www.google.com/search?q=Cats'],
    ['bw x', 'Both Ways', 'x', 'https://ways.example.com/?q=x&again=x'],             // every %s
    ['ys x', 'Yet Searching', 'x', 'https://ys.example.com/?q=x'],
    ['bycd 词', '必应词典', '词', 'https://cn.bing.com/dict/search?q=%E8%AF%8D'],     // initials in any case
    ['oe x', 'Old Engine', 'x', 'https://old.example.com/?q=x'],
  ];
  for (const [query, engine, words, address] of cases) {
    const hit = keywordSearch(items, query, initialsOf);
    assert.deepEqual(hit && { engine: hit.item.name, words: hit.words, address: hit.address },
      { engine, words, address }, query);
    assert.equal(hit.item, items.find((it) => it.name === engine), query);
  }
});

test('the label names the engine and the words', () => {
  assert.equal(keywordSearch(items, 'bd 天气 预报', initialsOf).label, '在 百度 中搜索 天气 预报');
  assert.equal(keywordSearch(items, 'g <b>x</b>', initialsOf).label, '在 Google Go 中搜索 <b>x</b>');
});

test('words are percent-encoded as UTF-8, staying words in the address', () => {
  const cases = [
    ['a&b=c', 'a%26b%3Dc'],
    ['c# tips', 'c%23%20tips'],
    ['why?', 'why%3F'],
    ['100%', '100%25'],
    ['%s', '%25s'],                                  // not taken for a place of the words
    ['a+b', 'a%2Bb'],
    ['$& $1', '%24%26%20%241'],
    ['a/b\\c', 'a%2Fb%5Cc'],
    ['天气', '%E5%A4%A9%E6%B0%94'],
    ['😀', '%F0%9F%98%80'],
    ['Café', 'Caf%C3%A9'],
  ];
  for (const [words, encoded] of cases)
    assert.equal(keywordSearch(items, 'bd ' + words, initialsOf).address, 'https://www.baidu.com/s?wd=' + encoded, words);
});

test('what names no engine, or has no words, is no web search', () => {
  const cases = [
    'bd', 'bd ', 'bd   ', '  bd \u3000 ', '', '   ',
    'bd天气',                 // no space after the keyword
    'ns today',               // a web page without %s
    'sr x',                   // %s in a program's path
    'gg cats',                // an engine with aliases is not found by its initials
    'google cats',            // nor by its name
    '百度 天气',
    'b 天气', 'bdx 天气',      // no prefixes, no longer words
    'x bd 天气',
    'bd \ud800',              // a lone surrogate half has no UTF-8 form
  ];
  for (const query of cases) assert.equal(keywordSearch(items, query, initialsOf), null, JSON.stringify(query));
  assert.equal(keywordSearch([], 'bd x', initialsOf), null);
  assert.equal(keywordSearch(items, null, initialsOf), null);
});

test('the first engine in the items order wins a shared keyword', () => {
  const cases = [
    [items, '百度'],
    [[...items].reverse(), 'Big Dictionary'],
  ];
  for (const [list, engine] of cases) assert.equal(keywordSearch(list, 'bd x', initialsOf).item.name, engine);
});

test('without initials an engine is found by its aliases only', () => {
  assert.equal(keywordSearch(items, 'bd x'), null);
  assert.equal(keywordSearch(items, 'bd x', () => ''), null);
  assert.equal(keywordSearch(items, 'g x').item.name, 'Google Go');
});

test('the common engines are https addresses with one place for the words', () => {
  const engines = defaultSearchEngines();
  assert.ok(engines.length > 0);
  for (const engine of engines) {
    assert.match(engine.address, /^https:\/\/[a-z.]+\//, engine.name);
    assert.equal(engine.address.split('%s').length, 2, engine.name);
    assert.equal(engine.webpage, '1', engine.name);
    assert.ok(engine.aliases.length > 0, engine.name);
  }
});

test('each common engine, once added, is reached by each of its aliases', () => {
  const added = defaultSearchEngines().map((e) => ({ name: e.name, webpage: e.webpage, ...splitAddress(e.address), aliases: e.aliases }));
  for (const engine of added) {
    for (const alias of engine.aliases) {
      const hit = keywordSearch(added, alias + ' 天气 a&b', () => '');
      assert.equal(hit && hit.item, engine, alias);
      assert.ok(hit.address.includes('%E5%A4%A9%E6%B0%94%20a%26b') && !hit.address.includes('%s'), hit.address);
    }
  }
  assert.notEqual(defaultSearchEngines(), defaultSearchEngines());   // the caller may change its list
});
