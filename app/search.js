// The page's search: folding text for matching, the search entry of an item (built once per
// item: folded name, file, folder and aliases, and the name's words and Chinese characters with
// their pinyin readings), the ranked hits of a query, what earlier picks teach about a query
// and the parts of a name to highlight. Pure: no DOM, no native calls and no pinyin library of
// its own (the readings of a character are passed in), so Node's test runner loads this file
// as it is (tests/page/). In the page it fills the shared namespace `ui`; under Node it is a
// module with the same members.
(function (ui) {
  'use strict';

  var hasNormalize = typeof String.prototype.normalize === 'function';
  var ACCENTS = /[\u0300-\u036f]/g;
  // Names of ASCII, Chinese characters and Chinese punctuation alone (most names): folded by
  // lower case, unit for unit.
  var SIMPLE = /^[\x00-\x7f\u3001-\u303f\u3400-\u4dbf\u4e00-\u9fff]*$/;
  // In other names, what folding changes beyond lower case, or where lower case of a whole
  // name differs from that of its characters one by one (a capital sigma may end a word).
  var NOT_PLAIN = /[\u0300-\u036f\u03a3\u3000\uff01-\uff5e\ud800-\udfff]/;
  // Longest query (without spaces) tried against word starts: beyond it the search would cost
  // much and find nothing anyone typed on purpose.
  var WORD_QUERY_LIMIT = 100;
  var NONE = [];

  var folded = Object.create(null);  // folding of the non-ASCII characters met so far
  // What each character met so far can be typed as (see alternativesAt), for one readingsOf
  // and the pinyin options of the time: its readings are taken as fixed. Keyed by the code of
  // a BMP character, by the text of a surrogate pair.
  var knownFor, known;

  // How readings are typed beyond full pinyin (setPinyinOptions): off until the page says.
  var pinyinOptions = { fuzzy: false, scheme: null }, optionsKey = '';

  // One character folded: full-width ASCII forms to ASCII, accents dropped, lower case.
  function foldChar(ch) {
    var c = ch.charCodeAt(0);
    if (c < 0x80) return c >= 65 && c <= 90 ? String.fromCharCode(c + 32) : ch;
    var f = folded[ch];
    if (f !== undefined) return f;
    f = c >= 0xff01 && c <= 0xff5e ? String.fromCharCode(c - 0xfee0) : c === 0x3000 ? ' ' : ch;
    if (hasNormalize) f = f.normalize('NFD');
    f = f.replace(ACCENTS, '').toLowerCase().replace(ACCENTS, '');
    folded[ch] = f;
    return f;
  }

  // The end of the character starting at `i`: a surrogate pair is one character.
  function charEnd(text, i) {
    var c = text.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
      var d = text.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) return i + 2;
    }
    return i + 1;
  }

  // The text folded for matching, with, for each folded unit, the range [start, end) of the
  // original character it comes from. A character that folds to nothing (a combining accent)
  // widens the range of the one before, so a highlight keeps the accent with its letter.
  function fold(text) {
    text = text == null ? '' : String(text);
    var out = '', start = [], end = [], last = 0;
    for (var i = 0, j; i < text.length; i = j) {
      j = charEnd(text, i);
      var f = foldChar(text.slice(i, j));
      if (!f) {
        for (var k = last; k < out.length; k++) end[k] = j;
        continue;
      }
      last = out.length;
      for (var u = 0; u < f.length; u++) { start.push(i); end.push(j); }
      out += f;
    }
    return { text: out, start: start, end: end };
  }

  // A text folded as by fold(), but with no offset maps (null) when each UTF-16 unit folds to
  // exactly one, as in most names: then lower case does it, and the index of thousands of
  // items stays small.
  function foldName(text) {
    var lower = text.toLowerCase();
    if (SIMPLE.test(text) ||
        lower.length === text.length && !NOT_PLAIN.test(text) && (!hasNormalize || text.normalize('NFD') === text))
      return { text: lower, start: null, end: null };
    return fold(text);
  }

  // Folded text alone, for what is never highlighted (file, folder, query).
  function foldText(text) {
    return foldName(text == null ? '' : String(text)).text;
  }

  // Chinese characters (with radicals, 〇 and 々), kana and bopomofo: each a token of its own.
  function isCJK(c) {
    return c >= 0x4e00 && c <= 0x9fff || c >= 0x3400 && c <= 0x4dbf || c >= 0x3040 && c <= 0x30ff ||
      c >= 0x2e80 && c <= 0x2fdf || c >= 0x3005 && c <= 0x3007 || c >= 0x3021 && c <= 0x3029 ||
      c >= 0x3100 && c <= 0x312f || c >= 0x31a0 && c <= 0x31ff || c >= 0xf900 && c <= 0xfaff ||
      c >= 0xd840 && c <= 0xd8bf;  // a high surrogate of planes 2 and 3
  }

  // What ends a word, by its first folded unit (full-width forms are ASCII by then): all ASCII
  // but letters and digits, spaces, punctuation, symbols, emoji.
  function isSeparator(c) {
    if (c < 0x80) return !(c >= 48 && c <= 57 || c >= 97 && c <= 122);
    return c <= 0xbf || c === 0xd7 || c === 0xf7 || c === 0x1680 || c >= 0x2000 && c <= 0x206f ||
      c >= 0x2190 && c <= 0x2bff || c >= 0x3000 && c <= 0x303f || c >= 0xfe30 && c <= 0xfe4f ||
      c >= 0xff5f && c <= 0xff65 || c === 0xfeff || c >= 0xd83c && c <= 0xd83e;
  }

  // pinyin_input.js: a member of the page's namespace, a module of its own under Node. Looked
  // up when first needed, so the page may load it after this file.
  var input = null;
  function pinyinInput() {
    if (!input) input = ui.pinyinSpellings ? ui : typeof require === 'function' ? require('./pinyin_input.js') : null;
    if (!input) throw new Error('pinyin options need pinyin_input.js loaded');
    return input;
  }

  // What a Chinese character can be typed as: itself (folded: `f`) and each of its readings; a
  // reading with ü also as typed on a keyboard, with u and with v; with pinyin options, each
  // of those also with fuzzy sounds and in double pinyin.
  function alternatives(f, readings) {
    var alts = [f];
    function add(a) {
      if (!a) return;
      var more = optionsKey ? pinyinInput().pinyinSpellings(a, pinyinOptions) : [a];
      for (var m = 0; m < more.length; m++) if (alts.indexOf(more[m]) < 0) alts.push(more[m]);
    }
    for (var r = 0; r < readings.length; r++) {
      var reading = String(readings[r]);
      add(foldText(reading));
      if (/\u00fc|u\u0308/i.test(reading)) add(foldText(reading.replace(/\u00fc|u\u0308/gi, 'v')));
    }
    return alts;
  }

  // Sets how pinyin readings may be typed besides in full: `fuzzy` (z/zh, c/ch, s/sh, l/n,
  // f/h, r/l, an/ang, en/eng, in/ing taken for one another) and `scheme`, a double pinyin
  // scheme ('xiaohe', 'microsoft', 'ziranma' or 'sogou'; null or anything else for none).
  // Entries built before keep the old ways: build the index again after a change (the key
  // changes with it). Gives pinyinOptionsKey().
  function setPinyinOptions(options) {
    var fuzzy = !!(options && options.fuzzy), scheme = options && options.scheme;
    // a missing pinyin_input.js shows here, not at the first keystroke
    var schemes = fuzzy || typeof scheme === 'string' ? pinyinInput().doublePinyinSchemes : null;
    if (!schemes || !hasOwn.call(schemes, scheme)) scheme = null;
    var key = (fuzzy ? 'fuzzy' : '') + (fuzzy && scheme ? '+' : '') + (scheme || '');
    if (key !== optionsKey) {
      pinyinOptions = { fuzzy: fuzzy, scheme: scheme };
      optionsKey = key;
      knownFor = undefined;  // what characters can be typed as is worked out again
    }
    return key;
  }

  // A short text that changes with the pinyin options, '' while they are off: for keys of
  // cached entries.
  function pinyinOptionsKey() {
    return optionsKey;
  }

  // The alternatives of the character name[i, j), folded as f.text[a, k): a character with
  // readings, or a Chinese one without (before the readings load), is a token of its own;
  // any other gets NONE.
  function alternativesAt(name, i, j, f, a, k, readingsOf) {
    if (knownFor !== readingsOf) { knownFor = readingsOf; known = Object.create(null); }
    var c = name.charCodeAt(i), key = j - i > 1 ? name.slice(i, j) : c;
    var alts = known[key];
    if (alts) return alts;
    var readings = readingsOf ? readingsOf(name.slice(i, j)) : null;
    var piece = f.text.slice(a, k);
    alts = readings && readings.length ? alternatives(piece, readings) : isCJK(c) ? [piece] : NONE;
    known[key] = alts;
    return alts;
  }

  // The name's tokens, five numbers each in one flat array (thousands of entries stay small):
  // the original range [start, end); the folded range [from, to) of a word, or -1, -1 for a
  // Chinese character, whose alternatives (itself and its readings) are in `chars` at the
  // token's number; and its reach, set by indexEntry.
  var START = 0, END = 1, FROM = 2, TO = 3, REACH = 4, SIZE = 5;

  // The tokens of a name, character by character: letters and digits apart, a capital after a
  // small letter starting a word ("VisualStudio"), and so does the last of several capitals
  // before a small letter ("HTMLEditor"); a Chinese character alone.
  function tokenize(name, f, readingsOf) {
    var tokens = [], chars = null, text = f.text, map = f.start, k = 0;
    var word = false, wordStart = 0, wordEnd = 0, wordFrom = 0, wordTo = 0;  // the word being read
    var prevDigit = false, prevUpper = false, prevLower = false, prevAt = 0, prevFrom = 0, beforeUpper = false;
    function close() {
      if (word) tokens.push(wordStart, wordEnd, wordFrom, wordTo, 0);
      word = false;
    }
    for (var i = 0, j; i < name.length; i = j) {
      var c = name.charCodeAt(i), a = k, digit, upper, lower;
      if (map) {
        j = charEnd(name, i);
        while (k < text.length && map[k] === i) k++;
        if (a === k) continue;  // an accent alone: its letter's folded range covers it already
      } else {
        j = k = i + 1;  // no map: no surrogate pairs either
      }
      if (c < 0x80) {  // most characters of most names: told by their code
        lower = c >= 97 && c <= 122;
        upper = c >= 65 && c <= 90;
        digit = c >= 48 && c <= 57;
        if (!lower && !upper && !digit) { close(); continue; }
      } else {
        if (c >= 0x2e80) {  // no Chinese character lies below
          var alts = alternativesAt(name, i, j, f, a, k, readingsOf);
          if (alts.length) {
            close();
            chars = chars || [];
            chars[tokens.length / SIZE] = alts;
            tokens.push(i, j, -1, -1, 0);
            continue;
          }
        }
        var fc = text.charCodeAt(a);
        if (isSeparator(fc)) { close(); continue; }
        var ch = name.slice(i, j);
        digit = fc >= 48 && fc <= 57;
        upper = ch !== ch.toLowerCase();
        lower = ch !== ch.toUpperCase();
      }
      if (!word || prevDigit !== digit || (prevLower && upper)) {
        close();
        word = true; wordStart = i; wordFrom = a;
        beforeUpper = false;
      } else if (lower && prevUpper && beforeUpper) {
        wordEnd = prevAt; wordTo = prevFrom;
        close();
        word = true; wordStart = prevAt; wordFrom = prevFrom;
        beforeUpper = true;
      } else {
        beforeUpper = prevUpper;
      }
      wordEnd = j; wordTo = k;
      prevDigit = digit; prevUpper = upper; prevLower = lower; prevAt = i; prevFrom = a;
    }
    close();
    return { tokens: tokens, chars: chars };
  }

  // An entry's keys: what a query's first units ask of the entry, as bits. Three groups of
  // SLOTS bit sets: for a-z and for 0-9 a bit a unit; for any other unit a bit for many, so
  // that a clear bit rules the unit out and a set one is to be checked. In each group: the
  // first units of the ways of typing the first token (HEAD), those of the later tokens
  // (LATER), what may come second where a token is typed from its start (NEXT: the second unit
  // of a way of typing a token, or the first of a later token), the units of the name (NAME),
  // of the file and folder (PLACE).
  var HEAD = 0, LATER = 1, NEXT = 2, NAME = 3, PLACE = 4, SLOTS = 5, DIGITS = 5, OTHER = 10, KEYS = 15;
  function keyGroup(c) {
    return c >= 97 && c <= 122 ? 0 : c >= 48 && c <= 57 ? DIGITS : OTHER;
  }
  function keyMask(c) {
    return 1 << (c >= 97 && c <= 122 ? c - 97 : c >= 48 && c <= 57 ? c - 48 : c % 30);
  }
  // Puts each unit of text in one kind of keys.
  function noteKeys(keys, text, slot) {
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      keys[keyGroup(c) + slot] |= keyMask(c);
    }
  }

  // The search entry of one item. `readingsOf(ch)` gives the toneless pinyin readings of a
  // Chinese character ([] or null for any other); without it (the library has not loaded)
  // names are found by their own characters only, and the entry is built again later.
  function indexEntry(item, readingsOf) {
    var name = item.name == null ? '' : String(item.name);
    var aliases = NONE;
    if (item.aliases && item.aliases.length) {
      aliases = [];
      for (var i = 0; i < item.aliases.length; i++) {
        var alias = item.aliases[i] == null ? '' : foldText(item.aliases[i]).replace(/^\s+|\s+$/g, '');
        if (alias && aliases.indexOf(alias) < 0) aliases.push(alias);
      }
      if (!aliases.length) aliases = NONE;
    }
    var f = foldName(name);
    var t = tokenize(name, f, readingsOf || null), tokens = t.tokens;
    // A token's reach: the most it and the tokens after it can consume of a query, to give up early.
    for (var b = tokens.length - SIZE, after = 0; b >= 0; b -= SIZE) {
      var most = tokens[b + TO] - tokens[b + FROM], alts = tokens[b + FROM] < 0 ? t.chars[b / SIZE] : NONE;
      for (var a = 0; a < alts.length; a++) if (alts[a].length > most) most = alts[a].length;
      after = tokens[b + REACH] = after + most;
    }
    // What the tokens, the name, the file and folder hold, for the keys (see keyGroup).
    var keys = [], heads = '', later = '';
    for (b = 0; b < KEYS; b++) keys.push(0);
    for (b = 0; b < tokens.length; b += SIZE) {
      var from = tokens[b + FROM], size = tokens[b + TO] - from;
      alts = from < 0 ? t.chars[b / SIZE] : null;
      for (a = 0; a < (alts ? alts.length : 1); a++) {
        // the first two units of this way of typing the token
        var c = alts ? alts[a].charCodeAt(0) : f.text.charCodeAt(from);
        var d = alts ? (alts[a].length > 1 ? alts[a].charCodeAt(1) : -1) : size > 1 ? f.text.charCodeAt(from + 1) : -1;
        keys[keyGroup(c) + (b ? LATER : HEAD)] |= keyMask(c);
        if (b) keys[keyGroup(c) + NEXT] |= keyMask(c);
        if (d >= 0) keys[keyGroup(d) + NEXT] |= keyMask(d);
        // beyond a-z and 0-9 a bit may stand for several units: the units themselves tell
        if (keyGroup(c) !== OTHER) continue;
        var unit = String.fromCharCode(c);
        if (!b && heads.indexOf(unit) < 0) heads += unit;
        if (b && later.indexOf(unit) < 0) later += unit;
      }
    }
    var file = foldText(item.exec), folder = foldText(item.route);
    noteKeys(keys, f.text, NAME);
    noteKeys(keys, file, PLACE);
    noteKeys(keys, folder, PLACE);
    // The entry as a query of one unit meets it (tierOfBits): the name's first unit (its code
    // + 1; 0 for no name) times 4, plus 1 when that unit is all of the name, plus 2 when the
    // name is one token; -1 when aliases ask for a closer look.
    var shape = aliases.length ? -1 : !f.text.length ? 0 :
      (f.text.charCodeAt(0) + 1) * 4 + (f.text.length === 1 ? 1 : 0) + (tokens.length === SIZE ? 2 : 0);
    return {
      item: item,
      name: f.text, start: f.start, end: f.end,  // start, end: null when one to one
      file: file, folder: folder,
      aliases: aliases,  // folded and trimmed; NONE for most items
      tokens: tokens, chars: t.chars,
      keys: keys, shape: shape,
      heads: heads, later: later  // the first units of tokens beyond a-z and 0-9: what keys leave open
    };
  }

  function buildIndex(items, readingsOf) {
    return items.map(function (item) { return indexEntry(item, readingsOf); });
  }

  // --- matching ---

  // An item's count of starts, as the rest of the page counts it (helpers.js, loaded first in
  // the page; required under Node).
  var uses = ui.uses || require('./helpers.js').uses;

  // The original range of the folded units [from, to).
  function span(entry, from, to) {
    return entry.start ? [entry.start[from], entry.end[to - 1]] : [from, to];
  }

  // Ranges in order, those touching or overlapping joined.
  function joined(marks) {
    var out = [];
    marks.forEach(function (m) {
      var last = out[out.length - 1];
      if (last && m[0] <= last[1]) last[1] = Math.max(last[1], m[1]);
      else out.push([m[0], m[1]]);
    });
    return out;
  }

  // How many units of s from `from` (up to `to`) agree with q from p.
  function common(s, from, to, q, p) {
    var k = 0;
    while (from + k < to && p + k < q.length && s.charCodeAt(from + k) === q.charCodeAt(p + k)) k++;
    return k;
  }

  // Whether tokens t, t+1, ... can consume q from p to its end, each a non-empty prefix of
  // one of its alternatives; with `whole`, every token to the last, each by the whole of an
  // alternative or its initial (see spelled). memo[t * (n + 1) + p], valid where stamp[...] is
  // this match's generation: the length token t consumes on a way that succeeds, 0 when there
  // is none; each (token, position) is worked out once. The two arrays serve every entry: a
  // keystroke over thousands of items allocates none.
  var memo = [], stamp = [], generation = 0;
  function consume(entry, q, t, p, whole) {
    var tokens = entry.tokens, n = q.length, b = t * SIZE;
    if (p === n) return !whole || b >= tokens.length;
    if (b >= tokens.length || tokens[b + REACH] < n - p) return false;
    if (whole && tokens.length - b > (n - p) * SIZE) return false;  // a unit at least for each token left
    var key = t * (n + 1) + p;
    if (stamp[key] === generation) return memo[key] > 0;
    stamp[key] = generation;
    memo[key] = 0;
    var from = tokens[b + FROM], alts = from < 0 ? entry.chars[t] : null;
    for (var a = 0; a < (alts ? alts.length : 1); a++) {
      var k = alts ? common(alts[a], 0, alts[a].length, q, p) : common(entry.name, from, tokens[b + TO], q, p);
      for (; k > 0; k--) {
        if (whole && !spelled(alts ? alts[a] : null, alts ? alts[a].length : tokens[b + TO] - from, k)) continue;
        if (consume(entry, q, t + 1, p + k, whole)) { memo[key] = k; return true; }
      }
    }
    return false;
  }

  // Whether the first k units of a token's alternative (`alt`, or null for a word of the name,
  // `size` units long) spell the token when the whole name is typed: all of it, its first
  // letter, or the zh, ch or sh that begins a pinyin syllable, as initials are typed.
  function spelled(alt, size, k) {
    if (k === size || k === 1) return true;
    if (k !== 2 || !alt || alt.charCodeAt(1) !== 104) return false;
    var c = alt.charCodeAt(0);
    return c === 122 || c === 99 || c === 115;
  }

  // The first token from which q is consumed at word and syllable starts, or -1; the memo then
  // holds the way.
  function wordStart(entry, q) {
    var tokens = entry.tokens, n = q.length;
    if (!tokens.length || tokens[REACH] < n) return -1;
    // the tokens tried are those the keys say may be typed from q's first unit: the first, the later ones
    var c = q.charCodeAt(0), g = keyGroup(c), m = keyMask(c), keys = entry.keys;
    var end = keys[g + LATER] & m ? tokens.length : SIZE;
    generation++;
    for (var t = keys[g + HEAD] & m ? 0 : 1; t * SIZE < end && tokens[t * SIZE + REACH] >= n; t++)
      if (consume(entry, q, t, 0, false)) return t;
    return -1;
  }

  // Whether q spells the whole name, token by token (weixin, wx, weix or wxin for 微信); the
  // memo then holds the way.
  function spellsWhole(entry, q) {
    var tokens = entry.tokens, n = q.length, last = tokens.length - SIZE;
    if (!tokens.length || tokens[REACH] < n || tokens.length > n * SIZE) return false;
    // The last token takes the query's end, from where the tokens before leave it at the
    // earliest: a look for its first unit there turns away most names (those ending in a
    // number, say) without a search.
    var from = tokens[last + FROM], alts = from < 0 ? entry.chars[last / SIZE] : null, starts = false;
    for (var a = 0; a < (alts ? alts.length : 1) && !starts; a++) {
      var c = alts ? alts[a].charCodeAt(0) : entry.name.charCodeAt(from);
      for (var p = last / SIZE; p < n && !starts; p++) starts = q.charCodeAt(p) === c;
    }
    if (!starts) return false;
    generation++;
    return consume(entry, q, 0, 0, true);
  }

  // The marks of a match of q at word and syllable starts (of the whole name with `whole`), or null.
  function wordStarts(entry, q, whole) {
    var t = whole ? (spellsWhole(entry, q) ? 0 : -1) : wordStart(entry, q), tokens = entry.tokens, n = q.length;
    if (t < 0) return null;
    var marks = [];
    for (var p = 0, u = t; p < n; u++) {
      var k = memo[u * (n + 1) + p], b = u * SIZE, from = tokens[b + FROM];
      marks.push(from < 0 ? [tokens[b + START], tokens[b + END]] : span(entry, from, from + k));
      p += k;
    }
    return joined(marks);
  }

  // The marks of q's characters found in order in the name, each as early as it can be, or null.
  function subsequence(entry, q) {
    var name = entry.name, marks = [], at = 0;
    if (q.length > name.length) return null;
    for (var i = 0, j; i < q.length; i = j) {
      j = charEnd(q, i);
      at = name.indexOf(q.slice(i, j), at);
      if (at < 0) return null;
      marks.push(span(entry, at, at + j - i));
      at += j - i;
    }
    return joined(marks);
  }

  // Whether q's characters lie in order in the name.
  function inOrder(name, q) {
    if (q.length > name.length) return false;
    for (var i = 0, at = 0; i < q.length; i++, at++) {
      at = name.indexOf(q.charAt(i), at);
      if (at < 0) return false;
    }
    return true;
  }

  // The tiers of a match, best first: an alias the query is, or begins; the name's characters
  // exactly; the whole name spelled by word and syllable starts; the name's first characters,
  // or word and syllable starts from its first token; word and syllable starts from a later
  // token; a substring of the name; of the file or folder; the letters in order. LEARNED holds
  // no match of its own: the hits below EXACT that earlier picks weigh go there.
  var ALIAS = 0, ALIAS_PREFIX = 1, EXACT = 2, LEARNED = 3, WHOLE = 4, PREFIX = 5, WORDS = 6,
    INSIDE = 7, FILE = 8, ORDER = 9, TIERS = 10;

  // The best tier at which one entry matches, or -1. Only the tier: marks are worked out for
  // the hits drawn (marksOf), not for thousands of them. `units`: the bits of packed's units
  // (unitsOf); a text the keys say lacks one of them is not searched.
  function tierOf(entry, trimmed, packed, units) {
    var aliases = entry.aliases, tier = -1;
    for (var i = 0; i < aliases.length; i++) {
      if (aliases[i] === trimmed) return ALIAS;
      if (aliases[i].lastIndexOf(trimmed, 0) === 0) tier = ALIAS_PREFIX;
    }
    if (tier >= 0) return tier;
    var keys = entry.keys, name = entry.name, inName = holds(keys, NAME, units);
    var at = inName ? name.indexOf(trimmed) : -1, words = packed.length <= WORD_QUERY_LIMIT;
    if (at === 0 && name.length === trimmed.length) return EXACT;
    if (!mayStart(keys, 0, packed)) words = false;  // as for most names
    var first = at === 0 ? 0 : words ? wordStart(entry, packed) : -1;
    if (first === 0) return words && spellsWhole(entry, packed) ? WHOLE : PREFIX;
    if (first > 0) return WORDS;
    if (at > 0) return INSIDE;
    if (holds(keys, PLACE, units) && (entry.file.indexOf(trimmed) >= 0 || entry.folder.indexOf(trimmed) >= 0)) return FILE;
    return inName && inOrder(name, packed) ? ORDER : -1;
  }

  // The bits of a text's units, by group of keys.
  function unitsOf(text) {
    var units = [0, 0, 0];
    for (var i = 0; i < text.length; i++) {
      var c = text.charCodeAt(i);
      units[keyGroup(c) / SLOTS] |= keyMask(c);
    }
    return units;
  }

  // Whether one kind of keys (NAME, PLACE), from keys[at] on, holds every bit of `units`.
  function holds(keys, at, units) {
    return (keys[at] & units[0]) === units[0] && (keys[at + DIGITS] & units[1]) === units[1] &&
      (keys[at + OTHER] & units[2]) === units[2];
  }

  // Whether the keys from keys[o] on leave it open that q is typed at word and syllable starts:
  // its first unit may begin a token, and its second follow.
  function mayStart(keys, o, q) {
    var c = q.charCodeAt(0), d = q.length > 1 ? q.charCodeAt(1) : -1;
    return ((keys[o + keyGroup(c) + HEAD] | keys[o + keyGroup(c) + LATER]) & keyMask(c)) !== 0 &&
      (d < 0 || (keys[o + keyGroup(d) + NEXT] & keyMask(d)) !== 0);
  }

  // Whether the keys from keys[o] on leave it open that the entry holds a query: at word
  // starts, or in the name, the file or the folder, which hold all its units.
  function mayHold(keys, o, packed, units) {
    return mayStart(keys, o, packed) || holds(keys, o + NAME, units) || holds(keys, o + PLACE, units);
  }

  // tierOf for a query of one unit, `key` (code c, of keys' `group`, its bit `mask`), as
  // thousands of names meet the first key typed into an empty box: a few bits tell it.
  function tierOfKey(entry, key, c, group, mask) {
    if (entry.shape >= 0 && group !== OTHER) return tierOfBits(entry.keys, group, entry.shape, c, mask);
    var aliases = entry.aliases, tier = -1;
    for (var i = 0; i < aliases.length; i++) {
      if (aliases[i] === key) return ALIAS;
      if (aliases[i].charCodeAt(0) === c) tier = ALIAS_PREFIX;
    }
    if (tier >= 0) return tier;
    var keys = entry.keys, name = entry.name, first = name.charCodeAt(0) === c, sure = group !== OTHER;
    if (first && name.length === 1) return EXACT;
    var head = (keys[group + HEAD] & mask) !== 0 && (sure || entry.heads.indexOf(key) >= 0);
    if (first || head) return head && entry.tokens.length === SIZE ? WHOLE : PREFIX;
    if (keys[group + LATER] & mask && (sure || entry.later.indexOf(key) >= 0)) return WORDS;
    if (keys[group + NAME] & mask && (sure || name.indexOf(key) > 0)) return INSIDE;
    if (keys[group + PLACE] & mask && (sure || entry.file.indexOf(key) >= 0 || entry.folder.indexOf(key) >= 0)) return FILE;
    return -1;
  }

  // tierOfKey for a letter or a digit and an entry without aliases, from the bit sets of the
  // key's group at keys[o...] and the entry's shape alone. A first unit typed begins a word
  // or a syllable: the first token, which alone spells a name of one token; a later one. Nothing
  // found can be in order and nowhere else.
  function tierOfBits(keys, o, shape, c, mask) {
    var first = (shape >> 2) - 1 === c;
    if (first && shape & 1) return EXACT;
    var head = keys[o + HEAD] & mask;
    if (first || head) return head && shape & 2 ? WHOLE : PREFIX;
    if (keys[o + LATER] & mask) return WORDS;
    if (keys[o + NAME] & mask) return INSIDE;
    return keys[o + PLACE] & mask ? FILE : -1;
  }

  // Whether text begins with the query. Unit by unit: lastIndexOf(q, 0) costs more, at each of
  // thousands of picks.
  function begins(text, q) {
    if (q.length > text.length) return false;
    for (var i = 0; i < q.length; i++) if (text.charCodeAt(i) !== q.charCodeAt(i)) return false;
    return true;
  }

  function marksOf(entry, tier, trimmed, packed) {
    switch (tier) {
      case EXACT: return [span(entry, 0, trimmed.length)];
      case WHOLE: case PREFIX:
        // the name's first characters, when those are what was typed
        if (begins(entry.name, trimmed)) return [span(entry, 0, trimmed.length)];
        return wordStarts(entry, packed, tier === WHOLE);
      case WORDS: return wordStarts(entry, packed, false);
      case INSIDE: var at = entry.name.indexOf(trimmed); return [span(entry, at, at + trimmed.length)];
      case ORDER: return subsequence(entry, packed);
      default: return [];  // an alias, the file or folder: nothing of the name matched
    }
  }

  // A hit: its item, its tier (0 exact, 1 prefix, 2 word starts, 3 substring of the name, file
  // or folder, 4 in order, 5 an alias: what kind of match, not the rank, which also weighs
  // whether the whole name was typed and what was picked before) and, worked out when first
  // read, the marks: the ranges of the item's name to highlight.
  var KINDS = [5, 5, 0, -1, -1, -1, 2, 3, 3, 4];
  function Hit(entry, tier, typed) {
    this.item = entry.item;
    this.entry = entry;
    this.rank = tier;
    this.typed = typed;  // { trimmed, packed }: the query, one for all the hits of a search
    this.found = null;
  }
  // Both read for the hits drawn alone, not for thousands of them.
  Object.defineProperty(Hit.prototype, 'tier', {
    get: function () {
      var t = this.rank;
      return t === WHOLE || t === PREFIX ? (begins(this.entry.name, this.typed.trimmed) ? 1 : 2) : KINDS[t];
    }
  });
  Object.defineProperty(Hit.prototype, 'marks', {
    get: function () {
      if (!this.found) this.found = marksOf(this.entry, this.rank, this.typed.trimmed, this.typed.packed);
      return this.found;
    }
  });

  // The entries in the order ties are broken: more-started first, then by name, then as
  // listed. Kept with the index while each item's count is the one it was ranked by (the
  // values compared as they are: cheaper than reading thousands of counts as numbers); after a
  // start or a few, only the items whose count changed move.
  function rankOrder(index) {
    var cached = index.rankOrder, moved = [], i;
    if (cached && cached.counts.length === index.length) {
      for (i = 0; i < index.length && moved.length <= FEW_MOVED; i++) {
        var count = index[i].item.execNum, was = cached.counts[i];
        if (count !== was && (count === count || was === was)) moved.push(i);  // NaN stays NaN
      }
      if (!moved.length) return cached;
      if (moved.length <= FEW_MOVED) return rerank(index, cached, moved);
    }
    // a start changes a count, not a name: the names are put in order once an index
    var byName = namesInOrder(index), counted = index.map(function (entry) { return uses(entry.item); });
    var order = index.map(function (entry, at) { return at; });
    order.sort(function (a, b) { return counted[b] - counted[a] || byName[a] - byName[b]; });
    var counts = index.map(function (entry) { return entry.item.execNum; });
    index.rankOrder = cached = { counts: counts, counted: counted, order: order, moves: 0 };
    index.lastSearch = null;  // what it found is in the order of before
    return cached;
  }

  // Moves the entries at positions `moved`, whose counts changed, to their places in the order.
  var FEW_MOVED = 8;
  function rerank(index, ranked, moved) {
    var order = ranked.order, counted = ranked.counted, byName = namesInOrder(index), i;
    for (i = 0; i < moved.length; i++) {
      order.splice(order.indexOf(moved[i]), 1);
      ranked.counts[moved[i]] = index[moved[i]].item.execNum;
      counted[moved[i]] = uses(index[moved[i]].item);
    }
    for (i = 0; i < moved.length; i++) {
      var at = moved[i], low = 0, high = order.length;
      while (low < high) {  // the first place whose entry goes after this one
        var mid = (low + high) >> 1, other = order[mid];
        if (counted[other] > counted[at] || counted[other] === counted[at] && byName[other] < byName[at]) low = mid + 1;
        else high = mid;
      }
      order.splice(low, 0, at);
    }
    ranked.moves++;
    index.lastSearch = null;
    return ranked;
  }

  // Each entry's place among the entries put in order by the item's name, then as listed. Kept
  // with the index, whose entries keep their names.
  function namesInOrder(index) {
    var cached = index.namesInOrder;
    if (cached && cached.length === index.length) return cached;
    var keys = index.map(function (entry, at) {
      return { at: at, name: entry.item.name == null ? '' : String(entry.item.name) };
    });
    keys.sort(function (a, b) { return (a.name < b.name ? -1 : a.name > b.name ? 1 : 0) || a.at - b.at; });
    var places = [];
    for (var i = 0; i < keys.length; i++) places[keys[i].at] = i;
    return (index.namesInOrder = places);
  }

  // The keys of the entries (a row of ROW numbers each: the keys, then the shape), read in a
  // row rather than entry by entry: most entries a search meets are ruled out by them alone.
  // The rows lie in the order the entries are ranked (`ranked`, from rankOrder), the order a
  // search walks them in: one stretch of memory read from start to end, not thousands of
  // places. Kept with the index until the ranking changes.
  var ROW = KEYS + 1, SHAPE = KEYS;
  function keyRows(index, ranked) {
    var cached = index.keyRows;
    if (cached && cached.ranked === ranked && cached.moves === ranked.moves) return cached.rows;
    var order = ranked.order, rows = new Int32Array(order.length * ROW);
    for (var p = 0, o = 0; p < order.length; p++) {
      var entry = index[order[p]], keys = entry.keys;
      for (var k = 0; k < SHAPE; k++) rows[o++] = keys[k];
      rows[o++] = entry.shape;
    }
    index.keyRows = { ranked: ranked, moves: ranked.moves, rows: rows };
    return rows;
  }

  var hasOwn = Object.prototype.hasOwnProperty;

  // The entries by the item's name: the position of each, or a list where names repeat. Kept
  // with the index, whose entries keep their names.
  function byName(index) {
    var cached = index.byName;
    if (cached && cached.length === index.length) return cached.positions;
    var positions = Object.create(null);
    for (var at = 0; at < index.length; at++) {
      var name = index[at].item.name == null ? '' : String(index[at].item.name), was = positions[name];
      if (was === undefined) positions[name] = at;
      else if (typeof was === 'number') positions[name] = [was, at];
      else was.push(at);
    }
    index.byName = { length: index.length, positions: positions };
    return positions;
  }

  // The weights of `learned` by entry position, or null when it weighs nothing: looked up by
  // name for the few names learned, not for each of thousands of hits. In an array kept with
  // the index, read at each hit: 0 but where this search's `learned` weighs (the last one's
  // weights are taken out first).
  function weightsAt(index, learned) {
    var kept = index.weights, i;
    if (!kept || kept.at.length !== index.length) {
      kept = index.weights = { at: [], set: [] };
      for (i = 0; i < index.length; i++) kept.at.push(0);
    }
    while (kept.set.length) kept.at[kept.set.pop()] = 0;
    if (!learned || typeof learned !== 'object') return null;
    var positions = null;
    for (var name in learned) {
      var w = hasOwn.call(learned, name) ? Number(learned[name]) : 0;
      if (!(w > 0)) continue;  // what is no positive number weighs nothing
      positions = positions || byName(index);
      var at = positions[name];
      if (at === undefined) continue;
      if (typeof at === 'number') at = [at];
      for (i = 0; i < at.length; i++) {
        kept.at[at[i]] = w;
        kept.set.push(at[i]);
      }
    }
    return kept.set.length ? kept.at : null;
  }

  // The hits of a query, best first: [{ item, tier, marks }], marks being the ranges of the
  // item's name to highlight. A query of nothing but spaces finds nothing: the caller shows
  // the category. Within a tier the more-started items come first, then by name.
  //
  // `learned` (optional) weighs items by name for this query, from what was picked after
  // typing it before (learnedWeights): among what the query finds, the weighed ones come
  // first, heaviest first, after alias and exact hits only; it finds nothing of its own.
  //
  // Typing narrows: what a longer query finds, the query it extends found too (an alias
  // prefix, a prefix, word start, substring or in-order match of the longer is one of the
  // shorter). So a keystroke that extends the last query looks only at the entries the last
  // one found.
  function search(index, query, learned) {
    var r = ranked(index, query, learned), hits = [];
    for (var i = 0; i < r.items.length; i++) hits.push(hitOf(index, r, i));
    return hits;
  }

  // What search finds, for a page that draws a few of thousands of hits: `items`, the hits'
  // items best first, and hitAt(i), the hit of items[i], made when first asked for.
  function find(index, query, learned) {
    var r = ranked(index, query, learned), made = [];
    return {
      items: r.items,
      hitAt: function (i) { return made[i] || (made[i] = hitOf(index, r, i)); }
    };
  }

  // The i-th hit of ranked's answer: one of the first few, or of a tier's bucket.
  function hitOf(index, r, i) {
    if (i < r.first.length) return new Hit(index[r.first[i]], r.tiers[i], r.typed);
    var t = TIERS - 1;
    while (r.starts[t] > i) t--;
    return new Hit(index[r.buckets[t][i - r.starts[t]]], t, r.typed);
  }

  // The hits of search, without an object for each: `items`, their items best first; the
  // entries' positions of the first few (alias, exact and learned hits) in `first`, with
  // their `tiers`; those of each later tier in `buckets`, the tier's first hit at `starts`.
  function ranked(index, query, learned) {
    var q = foldText(query);
    var packed = q.replace(/\s+/g, '');
    if (!packed) return { items: [], first: [], tiers: [], buckets: [], starts: [], typed: null };
    var trimmed = q.replace(/^\s+|\s+$/g, '');
    var weights = weightsAt(index, learned);
    var ranking = rankOrder(index), order = ranking.order, last = index.lastSearch;
    var typed = { trimmed: trimmed, packed: packed };
    // the places in the ranking to look at: those the last query found, or all
    var narrowed = last && trimmed.indexOf(last.trimmed) === 0 && packed.indexOf(last.packed) === 0 ? last.found : null;
    var c = packed.charCodeAt(0), group = keyGroup(c), mask = keyMask(c), units = unitsOf(packed);
    var rows = keyRows(index, ranking), one = packed.length === 1, sure = group !== OTHER;
    var buckets = [], found = [], t;
    for (t = 0; t < TIERS; t++) buckets.push([]);
    // The hits of the tiers up to LEARNED, in order: by tier, then heaviest first, then as the
    // candidates come (more-started first). Few, so each goes in its place as it comes.
    var first = [], tiers = [], places = [], heavy = [];
    for (var i = 0, n = narrowed ? narrowed.length : order.length; i < n; i++) {
      var slot = narrowed ? narrowed[i] : i, at = order[slot], o = slot * ROW, shape = rows[o + SHAPE];
      // the keys alone tell a letter or a digit typed first, and rule out most entries for others
      if (one && sure && shape >= 0) t = tierOfBits(rows, o + group, shape, c, mask);
      else if (shape >= 0 && !mayHold(rows, o, packed, units)) continue;
      else t = one ? tierOfKey(index[at], packed, c, group, mask) : tierOf(index[at], trimmed, packed, units);
      if (t < 0) continue;
      found.push(slot);
      var w = weights && weights[at] || 0;
      if (t > EXACT && w === 0) { buckets[t].push(at); continue; }
      var place = t > EXACT ? LEARNED : t, k = first.length;
      while (k > 0 && (places[k - 1] > place || places[k - 1] === place && heavy[k - 1] < w)) k--;
      first.splice(k, 0, at);
      tiers.splice(k, 0, t);
      places.splice(k, 0, place);
      heavy.splice(k, 0, w);
    }
    index.lastSearch = { trimmed: trimmed, packed: packed, found: found };
    var items = [], starts = [];
    for (k = 0; k < first.length; k++) items.push(index[first[k]].item);
    for (t = 0; t < TIERS; t++) {
      starts.push(items.length);
      for (var b = 0, bucket = buckets[t]; b < bucket.length; b++) items.push(index[bucket[b]].item);
    }
    return { items: items, first: first, tiers: tiers, buckets: buckets, starts: starts, typed: typed };
  }

  // Runs what typing runs, over the index's own names, while the page is idle: one key and then
  // two, as typing the first token of a few of its names goes. The code of the queries of two
  // keys and more meets many entries only then; an engine that has compiled it by the first
  // real keystroke answers that one several times faster.
  function practise(index) {
    var tried = {};
    for (var part = 0; part < 3; part++) {
      var entry = index[Math.floor(index.length * part / 3)], tokens = entry && entry.tokens;
      if (!tokens || !tokens.length) continue;
      var word = wordAt(entry, 0);
      var two = word.length > 1 ? word.slice(0, 2) : tokens.length > SIZE ? word + wordAt(entry, SIZE).charAt(0) : '';
      if (two.length < 2 || tried[two]) continue;
      tried[two] = true;
      find(index, two.charAt(0), null);
      find(index, two, null);
    }
    index.lastSearch = null;
  }
  // The first way of typing token b (its position in entry.tokens).
  function wordAt(entry, b) {
    var from = entry.tokens[b + FROM];
    return from < 0 ? entry.chars[b / SIZE][0] || '' : entry.name.slice(from, entry.tokens[b + TO]);
  }

  // A query folded as search folds it, without its spaces; kept for the picks' queries, which
  // come again at every keystroke.
  var packedQueries = Object.create(null), packedCount = 0;
  function packedQuery(text) {
    text = text == null ? '' : String(text);
    var p = packedQueries[text];
    if (p !== undefined) return p;
    if (packedCount >= 5000) { packedQueries = Object.create(null); packedCount = 0; }
    packedCount++;
    return (packedQueries[text] = foldText(text).replace(/\s+/g, ''));
  }

  var DAY = 86400000, HALF_LIFE = 14;  // days after which a pick weighs half

  // What earlier picks teach about `query`: { name: weight }, for search's `learned`. `picks`
  // are { query, name, time } (time in ms since the epoch), one per pick. A pick counts when
  // its query and this one, folded, begin one with the other (picked under "no", typing "n" or
  // "not" still means it), weighing less as it ages (half after HALF_LIFE days); a name's
  // picks add up. A pick made with no query says nothing about any. `now` in ms since the
  // epoch; the clock's when it is no number.
  function learnedWeights(picks, query, now) {
    var weights = {}, q = packedQuery(query);
    if (!q || !picks) return weights;
    if (typeof now !== 'number' || !isFinite(now)) now = Date.now();
    for (var i = 0; i < picks.length; i++) {
      var pick = picks[i];
      if (!pick || pick.name == null) continue;
      var p = packedQuery(pick.query);
      if (!p || !begins(q, p) && !begins(p, q)) continue;
      // a pick from the future (the clock went back) weighs as one made now
      var w = Math.pow(0.5, Math.max(0, (now - Number(pick.time)) / DAY) / HALF_LIFE);
      if (!(w > 0)) continue;  // no time, or too old to tell from nothing
      var name = String(pick.name);
      if (hasOwn.call(weights, name)) weights[name] += w;
      else if (name !== '__proto__') weights[name] = w;
      // defined, not assigned: "__proto__" is a key like any other
      else Object.defineProperty(weights, name, { value: w, writable: true, enumerable: true, configurable: true });
    }
    return weights;
  }

  // The name cut into parts in order, `hit` telling the parts to highlight; plain text, for
  // text nodes (never HTML).
  function highlight(name, marks) {
    name = name == null ? '' : String(name);
    var parts = [], at = 0;
    function add(text, hit) {
      var last = parts[parts.length - 1];
      if (last && last.hit === hit) last.text += text;
      else parts.push({ text: text, hit: hit });
    }
    (marks || []).forEach(function (m) {
      var from = Math.max(m[0], at), to = Math.min(m[1], name.length);
      if (to <= from) return;
      if (from > at) add(name.slice(at, from), false);
      add(name.slice(from, to), true);
      at = to;
    });
    if (at < name.length) add(name.slice(at), false);
    return parts;
  }

  ui.fold = fold;
  ui.setPinyinOptions = setPinyinOptions;
  ui.pinyinOptionsKey = pinyinOptionsKey;
  ui.indexEntry = indexEntry;
  ui.buildIndex = buildIndex;
  ui.search = search;
  ui.find = find;
  ui.practise = practise;
  ui.learnedWeights = learnedWeights;
  ui.highlight = highlight;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
