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
    return {
      item: item,
      name: f.text, start: f.start, end: f.end,  // start, end: null when one to one
      file: foldText(item.exec), folder: foldText(item.route),
      aliases: aliases,  // folded and trimmed; NONE for most items
      tokens: tokens, chars: t.chars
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
    generation++;
    for (var t = 0; t * SIZE < tokens.length && tokens[t * SIZE + REACH] >= n; t++)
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
  // the hits drawn (marksOf), not for thousands of them.
  function tierOf(entry, trimmed, packed) {
    var aliases = entry.aliases, tier = -1;
    for (var i = 0; i < aliases.length; i++) {
      if (aliases[i] === trimmed) return ALIAS;
      if (aliases[i].lastIndexOf(trimmed, 0) === 0) tier = ALIAS_PREFIX;
    }
    if (tier >= 0) return tier;
    var name = entry.name, at = name.indexOf(trimmed), words = packed.length <= WORD_QUERY_LIMIT;
    if (at === 0 && name.length === trimmed.length) return EXACT;
    var first = at === 0 ? 0 : words ? wordStart(entry, packed) : -1;
    if (first === 0) return words && spellsWhole(entry, packed) ? WHOLE : PREFIX;
    if (first > 0) return WORDS;
    if (at > 0) return INSIDE;
    if (entry.file.indexOf(trimmed) >= 0 || entry.folder.indexOf(trimmed) >= 0) return FILE;
    return inOrder(name, packed) ? ORDER : -1;
  }

  // Whether text begins with the query.
  function begins(text, q) {
    return text.lastIndexOf(q, 0) === 0;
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
  function Hit(entry, tier, trimmed, packed) {
    this.item = entry.item;
    this.tier = tier === WHOLE || tier === PREFIX ? (begins(entry.name, trimmed) ? 1 : 2) : KINDS[tier];
    this.entry = entry;
    this.rank = tier;
    this.trimmed = trimmed;
    this.packed = packed;
    this.found = null;
  }
  Object.defineProperty(Hit.prototype, 'marks', {
    get: function () {
      if (!this.found) this.found = marksOf(this.entry, this.rank, this.trimmed, this.packed);
      return this.found;
    }
  });

  // The entries in the order ties are broken: more-started first, then by name, then as
  // listed. Kept with the index while the counts stay as they were (a start raises the total).
  function rankOrder(index) {
    var total = 0, i;
    for (i = 0; i < index.length; i++) total += uses(index[i].item);
    var cached = index.rankOrder;
    if (cached && cached.total === total && cached.order.length === index.length) return cached.order;
    var keys = index.map(function (entry, at) {
      var name = entry.item.name == null ? '' : String(entry.item.name);
      return { at: at, uses: uses(entry.item), name: name };
    });
    keys.sort(function (a, b) {
      return b.uses - a.uses || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0) || a.at - b.at;
    });
    var order = keys.map(function (k) { return k.at; });
    index.rankOrder = { total: total, order: order };
    index.lastSearch = null;
    return order;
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
  // name for the few names learned, not for each of thousands of hits.
  function weightsAt(index, learned) {
    if (!learned || typeof learned !== 'object') return null;
    var positions = null, weights = null;
    for (var name in learned) {
      var w = hasOwn.call(learned, name) ? Number(learned[name]) : 0;
      if (!(w > 0)) continue;  // what is no positive number weighs nothing
      positions = positions || byName(index);
      var at = positions[name];
      if (at === undefined) continue;
      weights = weights || {};
      if (typeof at === 'number') weights[at] = w;
      else for (var i = 0; i < at.length; i++) weights[at[i]] = w;
    }
    return weights;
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
    var q = foldText(query);
    var packed = q.replace(/\s+/g, '');
    if (!packed) return [];
    var trimmed = q.replace(/^\s+|\s+$/g, '');
    var weights = weightsAt(index, learned);
    var order = rankOrder(index), last = index.lastSearch;
    var candidates = last && trimmed.indexOf(last.trimmed) === 0 && packed.indexOf(last.packed) === 0 ? last.found : order;
    var buckets = [], found = [], t;
    for (t = 0; t < TIERS; t++) buckets.push([]);
    // The hits of the tiers up to LEARNED, in order: by tier, then heaviest first, then as the
    // candidates come (more-started first). Few, so each goes in its place as it comes.
    var first = [], places = [], heavy = [];
    for (var i = 0; i < candidates.length; i++) {
      var at = candidates[i];
      t = tierOf(index[at], trimmed, packed);
      if (t < 0) continue;
      found.push(at);
      var w = weights && weights[at] || 0;
      if (t > EXACT && w === 0) { buckets[t].push(at); continue; }
      var place = t > EXACT ? LEARNED : t, k = first.length;
      while (k > 0 && (places[k - 1] > place || places[k - 1] === place && heavy[k - 1] < w)) k--;
      first.splice(k, 0, new Hit(index[at], t, trimmed, packed));
      places.splice(k, 0, place);
      heavy.splice(k, 0, w);
    }
    index.lastSearch = { trimmed: trimmed, packed: packed, found: found };
    var hits = first;
    for (t = WHOLE; t < TIERS; t++)
      for (var b = 0; b < buckets[t].length; b++) hits.push(new Hit(index[buckets[t][b]], t, trimmed, packed));
    return hits;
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
      // defined, not assigned: a name such as "__proto__" is a key like any other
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
  ui.learnedWeights = learnedWeights;
  ui.highlight = highlight;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
