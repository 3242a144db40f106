// The page's words (app/texts.js): the same keys in both languages, each text with the same
// places for its values, every key the page's code and markup use present, none left unused;
// and the pure helpers speaking the language in force. node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const app = path.join(__dirname, '../../app');
const texts = require(path.join(app, 'texts.js'));
const { zh, en } = texts.textTables;

const places = (text) => (text.match(/\{\d\}/g) || []).sort().join(' ');

test('both languages have the same keys, none empty, each with the same places', () => {
  assert.deepEqual(Object.keys(en).sort(), Object.keys(zh).sort());
  for (const key of Object.keys(zh)) {
    assert.ok(zh[key].trim(), `zh ${key} is empty`);
    assert.ok(en[key].trim(), `en ${key} is empty`);
    assert.equal(places(en[key]), places(zh[key]), key);
  }
});

test('the English table is English, and the markup holds no words of its own', () => {
  for (const [key, text] of Object.entries(en))
    if (key !== 'settings.chinese') assert.doesNotMatch(text, /[\u3000-\u9fff\uff00-\uffef]/, key);
  // Every text of the markup comes from the tables (a word written there would show in one
  // language whatever the page's).
  const html = fs.readFileSync(path.join(app, 'index.html'), 'utf8').replace(/<!--[\s\S]*?-->/g, '');
  assert.doesNotMatch(html, /[\u3000-\u9fff\uff00-\uffef]/);
  assert.doesNotMatch(html, /\s(title|aria-label|placeholder)="/);
});

// The keys the page's scripts and markup name, found as they are written there.
function keysInUse() {
  const used = new Map();
  const note = (key, where) => { if (!used.has(key)) used.set(key, where); };
  for (const file of fs.readdirSync(app).filter((f) => f.endsWith('.js') && f !== 'texts.js')) {
    const source = fs.readFileSync(path.join(app, file), 'utf8');
    for (const m of source.matchAll(/\b(?:t|tn)\(\s*'([^']+)'\s*[,)]/g)) note(m[1], file);
  }
  const html = fs.readFileSync(path.join(app, 'index.html'), 'utf8');
  for (const m of html.matchAll(/data-t(?:-title|-label|-placeholder)?="([^"]+)"/g)) note(m[1], 'index.html');
  return used;
}

test('every key the page uses is in the tables, and every key in the tables is used', () => {
  const used = keysInUse();
  assert.ok(used.size > 100, `only ${used.size} keys found: the scan is broken`);
  for (const [key, where] of used) assert.ok(key in zh, `${where} uses "${key}", which no table has`);
  // Keys made in the code: the desktop's groups (import.js) and the double pinyin schemes.
  const importSource = fs.readFileSync(path.join(app, 'import.js'), 'utf8');
  const groups = JSON.parse(importSource.match(/var GROUPS = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
  const { doublePinyinSchemes } = require(path.join(app, 'pinyin_input.js'));
  const made = groups.map((g) => 'group.' + g).concat(Object.keys(doublePinyinSchemes).map((k) => 'pinyin.' + k));
  for (const key of made) assert.ok(key in zh, `"${key}" is made in the code and no table has it`);
  for (const key of Object.keys(zh)) {
    const base = key.replace(/\.one$/, '');
    assert.ok(used.has(key) || used.has(base) || made.includes(key), `"${key}" is used nowhere`);
  }
});

test('t puts the values in their places; tn takes the text for one', () => {
  texts.setLanguage('en');
  try {
    assert.equal(texts.t('import.progress', 3, 10, 'Foo {1}'), 'Importing 3 / 10: Foo {1}');
    assert.equal(texts.t('menu.removeWithItems', '$&', 2), 'The category "$&" and its 2 items will be removed.');
    assert.equal(texts.tn('search.found', 12), '12 items');
    assert.equal(texts.tn('search.found', 1), '1 item');
    assert.equal(texts.tn('search.found', 0), '0 items');
    assert.equal(texts.t('no.such.key'), 'no.such.key');
  } finally {
    texts.setLanguage('zh');
  }
  assert.equal(texts.tn('search.found', 12), '找到 12 个项目');
  assert.equal(texts.tn('search.found', 1), '找到 1 个项目');
});

test('a locale name chooses Chinese for zh*, English for everything else', () => {
  const cases = [['zh', 'zh'], ['zh-CN', 'zh'], ['zh_TW', 'zh'], ['ZH-hk', 'zh'], ['en', 'en'], ['en-US', 'en'],
    ['fr-FR', 'en'], ['', 'en'], [undefined, 'en']];
  try {
    for (const [name, language] of cases) {
      texts.setLanguage(name);
      assert.equal(texts.language(), language, String(name));
    }
  } finally {
    texts.setLanguage('zh');
  }
});

test('the pure helpers speak the language in force', () => {
  const { webAddress } = require(path.join(app, 'helpers.js'));
  const { keywordSearch, defaultSearchEngines } = require(path.join(app, 'keywords.js'));
  const engine = [{ name: 'Wiki', webpage: '1', route: 'https://w.org/', exec: '?q=%s', aliases: ['wk'] }];
  assert.deepEqual(webAddress('words'), { error: '网址无效：https://words' });
  texts.setLanguage('en');
  try {
    assert.deepEqual(webAddress(''), { error: 'The address cannot be empty' });
    assert.deepEqual(webAddress('https:'), { error: 'The address is incomplete: https:' });
    assert.equal(keywordSearch(engine, 'wk moon').label, 'Search Wiki for moon');
  } finally {
    texts.setLanguage('zh');
  }
  const english = defaultSearchEngines('en'), chinese = defaultSearchEngines();
  assert.notDeepEqual(english.map((e) => e.name), chinese.map((e) => e.name));
  for (const e of english) {
    assert.match(e.name, /^[\x20-\x7e]+$/, e.name);
    assert.match(e.address, /^https:\/\/[a-z.]+\//, e.name);
    assert.equal(e.address.split('%s').length, 2, e.name);
  }
});
