// The page's search: folding text for matching, the search entry of an item (built once per
// item: folded name, file and folder, and the name's words and Chinese characters with their
// pinyin readings), the ranked hits of a query and the parts of a name to highlight. Pure: no
// DOM, no native calls and no pinyin library of its own (the readings of a character are
// passed in), so Node's test runner loads this file as it is (tests/page/). In the page it
// fills the shared namespace `ui`; under Node it is a module with the same members.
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
  // What each character met so far can be typed as (see alternativesAt), for one readingsOf:
  // its readings are taken as fixed. Keyed by the code of a BMP character, by the text of a
  // surrogate pair.
  var knownFor, known;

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

  // What a Chinese character can be typed as: itself (folded: `f`) and each of its readings; a
  // reading with ü also as typed on a keyboard, with u and with v.
  function alternatives(f, readings) {
    var alts = [f];
    function add(a) { if (a && alts.indexOf(a) < 0) alts.push(a); }
    for (var r = 0; r < readings.length; r++) {
      var reading = String(readings[r]);
      add(foldText(reading));
      if (/\u00fc|u\u0308/i.test(reading)) add(foldText(reading.replace(/\u00fc|u\u0308/gi, 'v')));
    }
    return alts;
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
  // one of its alternatives. memo[t * (n + 1) + p], valid where stamp[...] is this match's
  // generation: the length token t consumes on a way that succeeds, 0 when there is none; each
  // (token, position) is worked out once. The two arrays serve every entry: a keystroke over
  // thousands of items allocates none.
  var memo = [], stamp = [], generation = 0;
  function consume(entry, q, t, p) {
    var tokens = entry.tokens, n = q.length, b = t * SIZE;
    if (p === n) return true;
    if (b >= tokens.length || tokens[b + REACH] < n - p) return false;
    var key = t * (n + 1) + p;
    if (stamp[key] === generation) return memo[key] > 0;
    stamp[key] = generation;
    memo[key] = 0;
    var from = tokens[b + FROM], alts = from < 0 ? entry.chars[t] : null;
    for (var a = 0; a < (alts ? alts.length : 1); a++) {
      var k = alts ? common(alts[a], 0, alts[a].length, q, p) : common(entry.name, from, tokens[b + TO], q, p);
      for (; k > 0; k--) {
        if (consume(entry, q, t + 1, p + k)) { memo[key] = k; return true; }
      }
    }
    return false;
  }

  // The first token from which q is consumed at word and syllable starts, or -1; the memo then
  // holds the way.
  function wordStart(entry, q) {
    var tokens = entry.tokens, n = q.length;
    if (!tokens.length || tokens[REACH] < n) return -1;
    generation++;
    for (var t = 0; t * SIZE < tokens.length && tokens[t * SIZE + REACH] >= n; t++)
      if (consume(entry, q, t, 0)) return t;
    return -1;
  }

  // The marks of a match of q at word and syllable starts, or null.
  function wordStarts(entry, q) {
    var t = wordStart(entry, q), tokens = entry.tokens, n = q.length;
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

  // The tiers of a match, best first; a hit by file or folder comes after the name substrings.
  var EXACT = 0, PREFIX = 1, WORDS = 2, INSIDE = 3, FILE = 4, ORDER = 5, TIERS = 6;

  // The best tier at which one entry matches, or -1. Only the tier: marks are worked out for
  // the hits drawn (marksOf), not for thousands of them.
  function tierOf(entry, trimmed, packed) {
    var name = entry.name, at = name.indexOf(trimmed);
    if (at === 0) return name.length === trimmed.length ? EXACT : PREFIX;
    if (packed.length <= WORD_QUERY_LIMIT && wordStart(entry, packed) >= 0) return WORDS;
    if (at > 0) return INSIDE;
    if (entry.file.indexOf(trimmed) >= 0 || entry.folder.indexOf(trimmed) >= 0) return FILE;
    return inOrder(name, packed) ? ORDER : -1;
  }

  function marksOf(entry, tier, trimmed, packed) {
    switch (tier) {
      case EXACT: case PREFIX: return [span(entry, 0, trimmed.length)];
      case WORDS: return wordStarts(entry, packed);
      case INSIDE: var at = entry.name.indexOf(trimmed); return [span(entry, at, at + trimmed.length)];
      case ORDER: return subsequence(entry, packed);
      default: return [];
    }
  }

  // A hit: its item, its tier (0 exact, 1 prefix, 2 word starts, 3 substring of the name, file
  // or folder, 4 in order) and, worked out when first read, the marks: the ranges of the item's
  // name to highlight.
  function Hit(entry, tier, trimmed, packed) {
    this.item = entry.item;
    this.tier = tier >= FILE ? tier - 1 : tier;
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

  // The hits of a query, best first: [{ item, tier, marks }], marks being the ranges of the
  // item's name to highlight. A query of nothing but spaces finds nothing: the caller shows
  // the category. Within a tier the more-started items come first, then by name.
  //
  // Typing narrows: what a longer query finds, the query it extends found too (a prefix, word
  // start, substring or in-order match of the longer is one of the shorter). So a keystroke
  // that extends the last query looks only at the entries the last one found.
  function search(index, query) {
    var q = foldText(query);
    var packed = q.replace(/\s+/g, '');
    if (!packed) return [];
    var trimmed = q.replace(/^\s+|\s+$/g, '');
    var order = rankOrder(index), last = index.lastSearch;
    var candidates = last && trimmed.indexOf(last.trimmed) === 0 && packed.indexOf(last.packed) === 0 ? last.found : order;
    var buckets = [], found = [], t;
    for (t = 0; t < TIERS; t++) buckets.push([]);
    for (var i = 0; i < candidates.length; i++) {
      var at = candidates[i];
      t = tierOf(index[at], trimmed, packed);
      if (t < 0) continue;
      found.push(at);
      buckets[t].push(at);
    }
    index.lastSearch = { trimmed: trimmed, packed: packed, found: found };
    var hits = [];
    for (t = 0; t < TIERS; t++)
      for (var k = 0; k < buckets[t].length; k++) hits.push(new Hit(index[buckets[t][k]], t, trimmed, packed));
    return hits;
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
  ui.indexEntry = indexEntry;
  ui.buildIndex = buildIndex;
  ui.search = search;
  ui.highlight = highlight;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
