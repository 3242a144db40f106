// Pinyin as people type it (app/pinyin_input.js): fuzzy sounds and double pinyin, alone and
// through the search (app/search.js), with the real pinyin library giving the readings. Run
// with Node's own test runner: node --test tests/page/
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { polyphonic } = require('pinyin-pro');

const { fuzzyReadings, doublePinyin, pinyinSpellings, doublePinyinSchemes } = require(path.join(__dirname, '../../app/pinyin_input.js'));
const { buildIndex, search, setPinyinOptions } = require(path.join(__dirname, '../../app/search.js'));

// Readings as the page gets them: toneless, every reading of a polyphone, Chinese characters only.
const readings = new Map();
const readingsOf = (ch) => {
  if (!/[\u3400-\u9fff]/.test(ch)) return [];
  if (!readings.has(ch)) readings.set(ch, polyphonic(ch, { toneType: 'none', type: 'array' })[0]);
  return readings.get(ch);
};

// The names a query finds among `names`, searched under pinyin options `options`.
const finds = (options, names, query) => {
  setPinyinOptions(options);
  try {
    return search(buildIndex(names.map((name) => ({ name })), readingsOf), query).map((h) => h.item.name);
  } finally {
    setPinyinOptions({});
  }
};
const SCHEMES = ['xiaohe', 'microsoft', 'ziranma', 'sogou'];

test('fuzzyReadings: the reading first, then how it sounds with the sounds taken for one another', () => {
  const cases = [
    // reading, the other spellings in any order
    ['zhang', ['zhan', 'zang', 'zan']],
    ['zan', ['zang', 'zhan', 'zhang']],
    ['chi', ['ci']],
    ['sheng', ['shen', 'seng', 'sen']],
    ['lan', ['lang', 'nan', 'nang', 'ran', 'rang']],  // l goes with n and with r
    ['nan', ['nang', 'lan', 'lang']],                 // but n is never r
    ['ri', ['li']],
    ['fei', ['hei']],
    ['hu', ['fu']],
    ['ying', ['yin']],
    ['wen', ['weng']],
    ['an', ['ang']],                                  // no initial
    ['eng', ['en']],
    ['lü', ['nü', 'rü']],
    ['jian', []],                                     // ian/iang and uan/uang are other pairs
    ['guan', []],
    ['ba', []],
    ['ng', []],                                       // no syllable of initial and final
    ['hng', []],
  ];
  for (const [reading, others] of cases) {
    const spellings = fuzzyReadings(reading);
    assert.equal(spellings[0], reading, reading);
    assert.deepEqual(spellings.slice(1).sort(), others.slice().sort(), reading);
  }
});

test('doublePinyin: the two keys of a syllable in each scheme', () => {
  const cases = [
    // reading, then xiaohe, microsoft, ziranma, sogou
    ['zhong', 'vs', 'vs', 'vs', 'vs'],
    ['chuang', 'il', 'id', 'id', 'id'],
    ['shuang', 'ul', 'ud', 'ud', 'ud'],
    ['wei', 'ww', 'wz', 'wz', 'wz'],
    ['xin', 'xb', 'xn', 'xn', 'xn'],
    ['xiao', 'xn', 'xc', 'xc', 'xc'],
    ['ying', 'yk', 'y;', 'yy', 'y;'],
    ['kuai', 'kk', 'ky', 'ky', 'ky'],
    ['liang', 'll', 'ld', 'ld', 'ld'],
    ['guo', 'go', 'go', 'go', 'go'],
    ['yun', 'yy', 'yp', 'yp', 'yp'],
    ['yuan', 'yr', 'yr', 'yr', 'yr'],
    ['xiong', 'xs', 'xs', 'xs', 'xs'],
    ['qiu', 'qq', 'qq', 'qq', 'qq'],
    ['jie', 'jp', 'jx', 'jx', 'jx'],
    ['hua', 'hx', 'hw', 'hw', 'hw'],
    ['lü', 'lv', 'ly', 'lv', 'ly'],
    ['lv', 'lv', 'ly', 'lv', 'ly'],
    ['lüe', 'lt', 'lt', 'lt', 'lt'],
    ['jue', 'jt', 'jt', 'jt', 'jt'],
    ['ri', 'ri', 'ri', 'ri', 'ri'],
    ['hai', 'hd', 'hl', 'hl', 'hl'],
    ['mao', 'mc', 'mk', 'mk', 'mk'],
    ['zhou', 'vz', 'vb', 'vb', 'vb'],
    ['tian', 'tm', 'tm', 'tm', 'tm'],
    ['xia', 'xx', 'xw', 'xw', 'xw'],
    ['gui', 'gv', 'gv', 'gv', 'gv'],
    ['duan', 'dr', 'dr', 'dr', 'dr'],
    ['ben', 'bf', 'bf', 'bf', 'bf'],
    ['chang', 'ih', 'ih', 'ih', 'ih'],
    ['feng', 'fg', 'fg', 'fg', 'fg'],
    ['ran', 'rj', 'rj', 'rj', 'rj'],
    ['shu', 'uu', 'uu', 'uu', 'uu'],
    ['ta', 'ta', 'ta', 'ta', 'ta'],
    ['he', 'he', 'he', 'he', 'he'],
    ['bo', 'bo', 'bo', 'bo', 'bo'],
    // no initial: the schemes part ways
    ['a', 'aa', 'oa', 'aa', 'oa'],
    ['o', 'oo', 'oo', 'oo', 'oo'],
    ['e', 'ee', 'oe', 'ee', 'oe'],
    ['ai', 'ai', 'ol', 'ai', 'ol'],
    ['ei', 'ei', 'oz', 'ei', 'oz'],
    ['ao', 'ao', 'ok', 'ao', 'ok'],
    ['ou', 'ou', 'ob', 'ou', 'ob'],
    ['an', 'an', 'oj', 'an', 'oj'],
    ['en', 'en', 'of', 'en', 'of'],
    ['ang', 'ah', 'oh', 'ah', 'oh'],
    ['eng', 'eg', 'og', 'eg', 'og'],
    ['er', 'er', 'or', 'er', 'or'],
    // no syllable
    ['ng', null, null, null, null],
    ['m', null, null, null, null],
    ['hng', null, null, null, null],
    ['', null, null, null, null],
  ];
  for (const [reading, ...keys] of cases)
    assert.deepEqual(SCHEMES.map((scheme) => doublePinyin(reading, scheme)), keys, reading);
  for (const scheme of [null, undefined, '', 'qwerty', 'toString', '__proto__'])
    assert.equal(doublePinyin('zhong', scheme), null, String(scheme));
  assert.deepEqual(Object.keys(doublePinyinSchemes).sort(), SCHEMES.slice().sort());
});

test('pinyinSpellings: the reading, its fuzzy sounds and their two keys, each once', () => {
  const cases = [
    // reading, options, the spellings in any order
    ['zhang', {}, ['zhang']],
    ['zhang', { fuzzy: true }, ['zhang', 'zhan', 'zang', 'zan']],
    ['zhang', { scheme: 'xiaohe' }, ['zhang', 'vh']],
    ['zhang', { fuzzy: true, scheme: 'xiaohe' }, ['zhang', 'zhan', 'zang', 'zan', 'vh', 'vj', 'zh', 'zj']],
    ['ge', { scheme: 'xiaohe' }, ['ge']],                        // two keys that are the reading
    ['jue', { scheme: 'microsoft' }, ['jue', 'jt', 'jv']],       // üe on t and on v
    ['jue', { scheme: 'sogou' }, ['jue', 'jt']],
    ['ng', { fuzzy: true, scheme: 'sogou' }, ['ng']],
    ['zhang', { scheme: 'qwerty' }, ['zhang']],
  ];
  for (const [reading, options, spellings] of cases)
    assert.deepEqual(pinyinSpellings(reading, options).sort(), spellings.slice().sort(), `${reading} ${JSON.stringify(options)}`);
  // bounded: a polyphone's alternatives grow by a few per reading, never by their product
  for (const reading of ['zhang', 'lang', 'shuang', 'chen', 'lü', 'lüe', 'nüe'])
    assert.ok(pinyinSpellings(reading, { fuzzy: true, scheme: 'microsoft' }).length <= 12, reading);
});

test('fuzzy sounds find a name typed as it sounds, and only with fuzzy on', () => {
  const cases = [
    // name, query
    ['张三', 'zangsan'],          // zh as z
    ['张三', 'zansan'],           // and ang as an
    ['张三', 'zhangshan'],        // s as sh
    ['张三', 'zas'],              // syllables begun
    ['南京', 'lanjing'],          // n as l
    ['南京', 'nangjin'],          // an as ang, ing as in
    ['南京', 'lj'],               // initials too
    ['湖南', 'fulan'],            // h as f
    ['飞机', 'heiji'],            // f as h
    ['上海', 'sanghai'],
    ['长城', 'cangcheng'],
    ['长城', 'zangcen'],          // the other reading of 长
    ['音乐', 'yingle'],           // in as ing
    ['日本', 'liben'],            // r as l
    ['热门', 'lemen'],
    ['人民', 'lenming'],
    ['森林', 'shenling'],
    ['深圳', 'senzen'],
    ['宁夏', 'lingxia'],
    ['兰州', 'nanzou'],
    ['兰州', 'ranzhou'],          // l as r
    ['黄河', 'fuangfe'],
    ['风扇', 'hengsan'],
    ['重庆', 'congqin'],
    ['微信', 'weixing'],
  ];
  for (const [name, query] of cases) {
    assert.deepEqual(finds({ fuzzy: true }, [name], query), [name], `${query} in ${name}`);
    assert.deepEqual(finds({}, [name], query), [], `${query} in ${name}, fuzzy off`);
  }
});

test('fuzzy sounds take only the listed pairs for one another', () => {
  const cases = [
    ['南京', 'ranjing'],          // n and r are no pair
    ['飞机', 'peiji'],
    ['上海', 'xianghai'],
    ['简单', 'jiangdan'],         // ian and iang are no pair here
    ['关闭', 'guangbi'],          // nor uan and uang
    ['张三', 'zhongsan'],
    ['长城', 'changchong'],
    ['重庆', 'hong'],             // inside a syllable is still no start
  ];
  for (const [name, query] of cases)
    assert.deepEqual(finds({ fuzzy: true, scheme: 'xiaohe' }, [name], query), [], `${query} in ${name}`);
});

test('double pinyin finds a name by two keys a syllable, in the chosen scheme only', () => {
  const cases = [
    // scheme, name, query
    ['xiaohe', '微信', 'wwxb'],
    ['xiaohe', '中国', 'vsgo'],
    ['xiaohe', '中国', 'vg'],           // the first key alone is the initial
    ['xiaohe', '双击', 'ulji'],
    ['xiaohe', '爱人', 'airf'],
    ['xiaohe', '二月', 'eryt'],
    ['xiaohe', '昂首', 'ahuz'],
    ['xiaohe', '欧洲', 'ouvz'],
    ['xiaohe', '恩情', 'enqk'],
    ['xiaohe', '鹅毛', 'eemc'],
    ['xiaohe', '安全', 'anqr'],
    ['xiaohe', '英语', 'ykyu'],
    ['microsoft', '微信', 'wzxn'],
    ['microsoft', '中国', 'vsgo'],
    ['microsoft', '爱人', 'olrf'],
    ['microsoft', '二月', 'oryt'],
    ['microsoft', '昂首', 'ohub'],
    ['microsoft', '欧洲', 'obvb'],
    ['microsoft', '恩情', 'ofq;'],
    ['microsoft', '绿洲', 'lyvb'],
    ['microsoft', '觉得', 'jvde'],      // üe on v as well as t
    ['ziranma', '微信', 'wzxn'],
    ['ziranma', '英语', 'yyyu'],
    ['ziranma', '爱人', 'airf'],
    ['ziranma', '昂首', 'ahub'],
    ['ziranma', '快乐', 'kyle'],
    ['ziranma', '双击', 'udji'],
    ['sogou', '微信', 'wzxn'],
    ['sogou', '爱人', 'olrf'],
    ['sogou', '英语', 'y;yu'],
    ['sogou', '窗口', 'idkb'],
    ['sogou', '鹅毛', 'oemk'],
  ];
  for (const [scheme, name, query] of cases) {
    assert.deepEqual(finds({ scheme }, [name], query), [name], `${query} in ${name}, ${scheme}`);
    assert.deepEqual(finds({}, [name], query), [], `${query} in ${name}, no scheme`);
  }
  // another scheme's keys find nothing
  const others = [
    ['microsoft', '微信', 'wwxb'],
    ['xiaohe', '微信', 'wzxn'],
    ['xiaohe', '英语', 'y;yu'],
    ['ziranma', '英语', 'y;yu'],
    ['microsoft', '英语', 'yyyu'],
    ['xiaohe', '爱人', 'olrf'],
    ['ziranma', '鹅毛', 'oemk'],
    ['sogou', '觉得', 'jvde'],
    ['ziranma', '快乐', 'kkle'],          // xiaohe's kuai
  ];
  for (const [scheme, name, query] of others)
    assert.deepEqual(finds({ scheme }, [name], query), [], `${query} in ${name}, ${scheme}`);
});

test('with the options on, full pinyin, initials and mixed input still find the name', () => {
  const options = [{ fuzzy: true }].concat(SCHEMES.map((scheme) => ({ scheme })), SCHEMES.map((scheme) => ({ fuzzy: true, scheme })));
  const cases = [
    // names, query, names found, best first
    [['微信'], ['weixin', 'weix', 'wxin', 'wei xin', 'wx', 'w', '微x', '微信', 'WEIXIN'], ['微信']],
    [['重庆'], ['chongqing', 'zhongqing', 'cq', 'chq'], ['重庆']],
    [['Visual Studio Code'], ['vsc', 'visstu', 'code'], ['Visual Studio Code']],
    [['微信读书', '微信'], ['weixin', 'wxin'], ['微信', '微信读书']],
  ];
  for (const opts of options)
    for (const [names, queries, found] of cases)
      for (const query of queries)
        assert.deepEqual(finds(opts, names, query), found, `${query} with ${JSON.stringify(opts)}`);
});

test('a name typed whole in double pinyin ranks and marks as one typed whole in full', () => {
  const cases = [
    // options, names, query, names found best first, marks of the first
    [{ scheme: 'xiaohe' }, ['微信读书', '微信'], 'wwxb', ['微信', '微信读书'], [[0, 2]]],
    [{ scheme: 'xiaohe' }, ['微信读书', '微信'], 'wwx', ['微信', '微信读书'], [[0, 2]]],
    [{ scheme: 'microsoft' }, ['中国银行', '中国'], 'vsgo', ['中国', '中国银行'], [[0, 2]]],
    [{ scheme: 'microsoft' }, ['中国银行'], 'vsgoyh', ['中国银行'], [[0, 4]]],
    [{ scheme: 'sogou' }, ['Tool 中国', '中国 Tool'], 'vsgo', ['中国 Tool', 'Tool 中国'], [[0, 2]]],
    [{ fuzzy: true, scheme: 'xiaohe' }, ['张三丰', '张三'], 'zhsj', ['张三', '张三丰'], [[0, 2]]],  // zang's two keys
  ];
  for (const [opts, names, query, found, marks] of cases) {
    setPinyinOptions(opts);
    try {
      const hits = search(buildIndex(names.map((name) => ({ name })), readingsOf), query);
      assert.deepEqual(hits.map((h) => h.item.name), found, query);
      assert.deepEqual(hits[0].marks, marks, query);
    } finally {
      setPinyinOptions({});
    }
  }
});
