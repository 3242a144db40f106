// Pinyin as people type it, for the search (search.js): the sounds many speakers do not tell
// apart (fuzzy sounds) and the two-key spellings of the common double pinyin schemes. Each
// turns one toneless reading into more spellings of it, which the search takes as more
// alternatives of the character, so initials and syllables begun keep working as for the
// reading itself. Pure tables and functions: in the page it fills the shared namespace `ui`;
// under Node it is a module with the same members.
(function (ui) {
  'use strict';

  // The finals a syllable can have after its initial (y and w taken as initials, as they are
  // written and typed), ü written v.
  var FINALS = {
    a: 1, o: 1, e: 1, i: 1, u: 1, v: 1, ai: 1, ei: 1, ui: 1, ao: 1, ou: 1, iu: 1, ie: 1, ve: 1,
    ue: 1, er: 1, an: 1, en: 1, 'in': 1, un: 1, vn: 1, ang: 1, eng: 1, ing: 1, ong: 1, ia: 1,
    ian: 1, iang: 1, iao: 1, iong: 1, ua: 1, uai: 1, uan: 1, van: 1, uang: 1, uo: 1
  };
  // Those that make a syllable alone (爱 ai, 二 er).
  var ALONE = { a: 1, o: 1, e: 1, ai: 1, ei: 1, ao: 1, ou: 1, an: 1, en: 1, ang: 1, eng: 1, er: 1 };
  var INITIAL = /^(?:[zcs]h|[bpmfdtnlgkhjqxrzcsyw])/;

  // The sounds taken for one another. Pairs, not chains: l goes with n and with r, but n is
  // never r. ian/iang and uan/uang are pairs of their own, not among these.
  var FUZZY_INITIALS = {
    z: ['zh'], zh: ['z'], c: ['ch'], ch: ['c'], s: ['sh'], sh: ['s'],
    l: ['n', 'r'], n: ['l'], r: ['l'], f: ['h'], h: ['f']
  };
  var FUZZY_FINALS = { an: ['ang'], ang: ['an'], en: ['eng'], eng: ['en'], 'in': ['ing'], ing: ['in'] };

  // The double pinyin schemes, as published: the key of each final of more than one letter
  // (a one-letter final is its own key unless listed), zh, ch and sh on v, i and u in all of
  // them. A syllable without initial is typed either as `zero` (o) and its final's key, or,
  // where `zero` is null, its final as it is when two letters long, else the final's first
  // letter and its key (a = aa, ang = ah). `also`: a final's second key, where the scheme
  // takes two.
  var SCHEMES = {
    xiaohe: {
      name: '小鹤双拼', zero: null, also: null,
      keys: {
        iu: 'q', ei: 'w', uan: 'r', van: 'r', ue: 't', ve: 't', un: 'y', vn: 'y', uo: 'o', ie: 'p',
        ong: 's', iong: 's', ai: 'd', en: 'f', eng: 'g', ang: 'h', an: 'j', ing: 'k', uai: 'k',
        iang: 'l', uang: 'l', ou: 'z', ia: 'x', ua: 'x', ao: 'c', ui: 'v', 'in': 'b', iao: 'n', ian: 'm'
      }
    },
    microsoft: {
      name: '微软双拼', zero: 'o', also: { ue: 'v', ve: 'v' },
      keys: {
        iu: 'q', ia: 'w', ua: 'w', er: 'r', uan: 'r', van: 'r', ue: 't', ve: 't', v: 'y', uai: 'y',
        uo: 'o', un: 'p', vn: 'p', ong: 's', iong: 's', iang: 'd', uang: 'd', en: 'f', eng: 'g',
        ang: 'h', an: 'j', ao: 'k', ai: 'l', ing: ';', ei: 'z', ie: 'x', iao: 'c', ui: 'v', ou: 'b',
        'in': 'n', ian: 'm'
      }
    },
    ziranma: {
      name: '自然码双拼', zero: null, also: null,
      keys: {
        iu: 'q', ia: 'w', ua: 'w', uan: 'r', van: 'r', ue: 't', ve: 't', ing: 'y', uai: 'y',
        uo: 'o', un: 'p', vn: 'p', ong: 's', iong: 's', iang: 'd', uang: 'd', en: 'f', eng: 'g',
        ang: 'h', an: 'j', ao: 'k', ai: 'l', ei: 'z', ie: 'x', iao: 'c', ui: 'v', ou: 'b',
        'in': 'n', ian: 'm'
      }
    },
    sogou: {
      name: '搜狗双拼', zero: 'o', also: null,
      keys: {
        iu: 'q', ia: 'w', ua: 'w', er: 'r', uan: 'r', van: 'r', ue: 't', ve: 't', v: 'y', uai: 'y',
        uo: 'o', un: 'p', vn: 'p', ong: 's', iong: 's', iang: 'd', uang: 'd', en: 'f', eng: 'g',
        ang: 'h', an: 'j', ao: 'k', ai: 'l', ing: ';', ei: 'z', ie: 'x', iao: 'c', ui: 'v', ou: 'b',
        'in': 'n', ian: 'm'
      }
    }
  };
  var DOUBLE_INITIALS = { zh: 'v', ch: 'i', sh: 'u' };
  var hasOwn = Object.prototype.hasOwnProperty;

  // A reading split into its initial ('' for none) and final: `fin` with ü as v, `written` as
  // the reading writes it; null when it is no syllable of that shape (嗯 ng, 呣 m, 哼 hng).
  function parts(reading) {
    var r = String(reading).toLowerCase();
    var m = INITIAL.exec(r), initial = m ? m[0] : '', written = r.slice(initial.length);
    var fin = written.replace(/\u00fc|u\u0308/g, 'v');
    if (!hasOwn.call(initial ? FINALS : ALONE, fin)) return null;
    return { initial: initial, fin: fin, written: written };
  }

  // A reading and what it sounds like with fuzzy sounds: the reading first, each spelling
  // once. At most three initials and two finals, so six spellings.
  function fuzzyReadings(reading) {
    reading = String(reading).toLowerCase();
    var p = parts(reading), out = [reading];
    if (!p) return out;
    var initials = [p.initial].concat(FUZZY_INITIALS[p.initial] || []);
    var finals = [p.written].concat(FUZZY_FINALS[p.fin] || []);
    for (var i = 0; i < initials.length; i++)
      for (var f = 0; f < finals.length; f++) {
        var s = initials[i] + finals[f];
        if (out.indexOf(s) < 0) out.push(s);
      }
    return out;
  }

  // A final's key in a scheme: its own letter for a, o, e, i, u unless listed.
  function finalKey(scheme, fin) {
    return hasOwn.call(scheme.keys, fin) ? scheme.keys[fin] : fin.length === 1 ? fin : null;
  }

  // The two keys of a syllable in a scheme, or null (no such scheme, or no syllable).
  function doublePinyin(reading, scheme) {
    var s = hasOwn.call(SCHEMES, scheme) ? SCHEMES[scheme] : null, p = s && parts(reading);
    if (!p) return null;
    var fin = p.fin, key = finalKey(s, fin);
    if (p.initial) return key && (DOUBLE_INITIALS[p.initial] || p.initial) + key;
    if (s.zero) return key && s.zero + key;
    return fin.length === 2 ? fin : fin.charAt(0) + key;
  }

  // Every two-key spelling of a syllable in a scheme: doublePinyin's, then a second key of the
  // final where the scheme takes one.
  function doubleSpellings(reading, scheme) {
    var main = doublePinyin(reading, scheme);
    if (!main) return [];
    var also = SCHEMES[scheme].also, fin = parts(reading).fin;
    return also && hasOwn.call(also, fin) ? [main, main.charAt(0) + also[fin]] : [main];
  }

  // What one toneless reading can be typed as under `options` ({ fuzzy, scheme }, as
  // search.js's setPinyinOptions takes them): the reading first, its fuzzy sounds, then the
  // two keys of each in the scheme; each spelling once. Twelve at most (six sounds, their keys
  // and a second key of üe), so a query's work grows by a few alternatives per reading.
  function pinyinSpellings(reading, options) {
    var sounds = options && options.fuzzy ? fuzzyReadings(reading) : [String(reading)];
    var scheme = options && options.scheme, out = sounds.slice();
    if (scheme && hasOwn.call(SCHEMES, scheme))
      for (var i = 0; i < sounds.length; i++) {
        var keys = doubleSpellings(sounds[i], scheme);
        for (var k = 0; k < keys.length; k++) if (out.indexOf(keys[k]) < 0) out.push(keys[k]);
      }
    return out;
  }

  // The schemes for a settings list: { id: name }.
  var doublePinyinSchemes = {};
  for (var id in SCHEMES) if (hasOwn.call(SCHEMES, id)) doublePinyinSchemes[id] = SCHEMES[id].name;

  ui.fuzzyReadings = fuzzyReadings;
  ui.doublePinyin = doublePinyin;
  ui.pinyinSpellings = pinyinSpellings;
  ui.doublePinyinSchemes = doublePinyinSchemes;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
