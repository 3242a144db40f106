// What the page keeps between redraws: the lists last read from the native store, the
// search index over the items, the selected category or the "常用" view, the search text, the
// items shown and the selected one; and the questions asked of them. Every change of that
// state is made by a function of this file, so a reader finds here all that can change it.
// Everything lasting lives in the native store.
(function (ui) {
  'use strict';

  var state = {
    menus: [],       // [{className}], in stored order
    items: [],       // every item of every category
    index: null,     // the search entries of the items (search.js); null until needed
    current: null,   // the selected category's name; kept while "常用" shows, for new items
    mostUsed: false, // "常用" shows: the most-started items of every category
    query: '',
    shown: [],       // the items drawn, in order
    hitAt: null,     // for a search: the hit of shown item i, with the ranges of its name that matched
    selected: -1,    // index into the items shown
    picks: []        // [{query, name, time}]: items picked after typing, oldest first
  };
  var $ = function (id) { return document.getElementById(id); };

  // Pinyin readings of one character, from the pinyin library once it has loaded (it loads
  // after the first paint); until then names are found by their own characters only.
  var readingsOf = null;
  var entries = {};  // search entries by what they are made of, kept across reloads

  function entryKey(item) {
    return [item.name, item.exec, item.route, (item.aliases || []).join('\u0001'), readingsOf ? 1 : 0,
            ui.pinyinOptionsKey()].join('\u0000');
  }

  // The index follows the items: entries of unchanged items are kept, so a reload after one
  // added, edited or removed item costs one new entry, not thousands. It is made when first
  // searched, or once the page has drawn (prepareSearch), never before the first paint.
  function indexItems() {
    var kept = {};
    state.index = state.items.map(function (item) {
      var key = entryKey(item);
      var entry = entries[key] || ui.indexEntry(item, readingsOf);
      entry.item = item;
      kept[key] = entry;
      return entry;
    });
    entries = kept;
  }

  function usePinyin(library) {
    var cache = {};
    readingsOf = function (ch) {
      if (!/[\u3400-\u9fff\uf900-\ufaff]/.test(ch)) return null;
      if (!cache.hasOwnProperty(ch)) cache[ch] = library.polyphonic(ch, { toneType: 'none', type: 'array' })[0] || [];
      return cache[ch];
    };
    state.index = null;
    prepareSearch();
  }

  // Pinyin as the user types it (fuzzy sounds, a double pinyin scheme), kept by the page's
  // browser; off unless chosen. A change builds the index anew.
  var PINYIN_KEY = 'vantrell.pinyinInput';
  function pinyinInput() {
    var kept = null;
    try { kept = JSON.parse(window.localStorage.getItem(PINYIN_KEY) || 'null'); } catch (e) { kept = null; }
    return { fuzzy: !!(kept && kept.fuzzy), scheme: kept && ui.doublePinyinSchemes.hasOwnProperty(kept.scheme) ? kept.scheme : null };
  }
  function setPinyinInput(options) {
    try { window.localStorage.setItem(PINYIN_KEY, JSON.stringify(options)); } catch (e) { /* storage off: not kept */ }
    ui.setPinyinOptions(options);
    state.index = null;
    if (readingsOf) prepareSearch();
  }
  ui.setPinyinOptions(pinyinInput());

  // Makes the index now, and runs one search over it so that the first keystroke finds the
  // search's code compiled and the order of ties worked out.
  function prepareSearch() {
    if (!state.index) indexItems();
    // A query of one key and one of two, one that was learned (its lookup by name is made
    // then), a sum, and the tiles of a screenful: the first keystroke then finds each path's
    // code compiled, the index's tables and the tiles made.
    var warm = ['a', 'ab'], lastPick = state.picks[state.picks.length - 1];
    if (lastPick && lastPick.query) warm.push(lastPick.query);
    warm.forEach(function (q) { ui.find(state.index, q, learnedFor(q)); });
    ui.practise(state.index);
    specialHits('1+1');
    ui.prepareTiles();
  }

  function learnedFor(query) {
    return state.picks.length ? ui.learnedWeights(state.picks, query, Date.now()) : null;
  }

  // --- the lists ---

  // FIND, when the native side keeps it: each item's aliases and the picks learned so far.
  function setLists(menus, items, find) {
    state.menus = menus;
    state.items = items;
    state.index = null;
    if (find) {
      var aliases = {};
      (find.aliases || []).forEach(function (a) { (aliases[a.name] = aliases[a.name] || []).push(a.alias); });
      items.forEach(function (it) { if (aliases.hasOwnProperty(it.name)) it.aliases = aliases[it.name]; });
      state.picks = learning() ? (find.picks || []) : [];
    }
    var names = menuNames();
    if (state.current === null && names.indexOf(remembered()) >= 0) state.current = remembered();
    if (names.indexOf(state.current) < 0) state.current = names.length ? names[0] : null;
  }

  // The category last selected, kept by the page's browser across starts.
  var MENU_KEY = 'vantrell.category';
  function remembered() {
    try { return window.localStorage.getItem(MENU_KEY); } catch (e) { return null; }
  }
  function remember(name) {
    try { window.localStorage.setItem(MENU_KEY, name); } catch (e) { /* storage off: not kept */ }
  }

  // Learning which item a query means, kept by the page's browser: on unless the user turned
  // it off (which also clears what was learned).
  var LEARN_KEY = 'vantrell.learnPicks';
  function learning() {
    try { return window.localStorage.getItem(LEARN_KEY) !== '0'; } catch (e) { return true; }
  }
  function setLearning(on) {
    try { window.localStorage.setItem(LEARN_KEY, on ? '1' : '0'); } catch (e) { /* storage off: not kept */ }
    if (!on) state.picks = [];
  }
  // The user picked the item after typing the query: the page's copy follows the store's.
  function notePick(query, name) {
    state.picks.push({ query: query, name: name, time: Date.now() });
    if (state.picks.length > 2000) state.picks.shift();
  }

  // A start was counted: the page's copy follows at once, without a reload.
  function countStart(name) {
    state.items.forEach(function (it) { if (it.name === name) it.execNum = ui.uses(it) + 1; });
  }

  function itemsOf(menu) {
    return state.items.filter(function (it) { return it.className === menu; });
  }

  function menuNames() { return state.menus.map(function (m) { return m.className; }); }

  // --- what is shown ---

  function setCurrent(name) {
    state.current = name;
    remember(name);
  }

  function selectMenu(name) {
    setCurrent(name);
    show(false);
  }

  function selectMostUsed() { show(true); }

  // The category a file is being dragged over, while the drag lasts and a moment after the
  // drop, until the native side has handed the file over.
  var dropOver = null;
  function setDropTarget(name) {
    dropOver = name === null ? null : { name: name, at: Date.now() };
  }
  function dropTarget() {
    return dropOver && Date.now() - dropOver.at < 3000 ? dropOver.name : null;
  }

  // The window came forward by the hotkey: a start from it sends it away again, unless the
  // user turned that off (kept by the page's browser).
  var byHotkey = false, HIDE_KEY = 'vantrell.hideAfterStart';
  function setShownByHotkey(yes) { byHotkey = yes; }

  // Whether the system-wide hotkey works: only then may a key send the window away, since
  // the hotkey is the way back.
  var hotkeyWorks = false;
  function setHotkeyWorks(yes) { hotkeyWorks = yes; }
  // Whether items can start as administrator on this system (the native side says so).
  var runAs = false;
  function setCanRunAs(yes) { runAs = yes; }
  function canRunAs() { return runAs; }
  function canHide() { return hotkeyWorks; }
  function hideAfterStart() {
    try { return window.localStorage.getItem(HIDE_KEY) !== '0'; } catch (e) { return true; }
  }
  function setHideAfterStart(yes) {
    try { window.localStorage.setItem(HIDE_KEY, yes ? '1' : '0'); } catch (e) { /* storage off: not kept */ }
  }
  // Whether the start just made should send the window away; asked once a start.
  function takeHideAfterStart() {
    var hide = byHotkey && hideAfterStart();
    byHotkey = false;
    return hide;
  }

  // A new or moved item is shown where it went.
  function leaveMostUsed() { state.mostUsed = false; }

  function show(mostUsed) {
    state.mostUsed = mostUsed;
    state.selected = -1;
    if (state.query) setQuery('');
    ui.render(true);
  }

  // The search box's text; the box itself follows when the page changes it.
  function setQuery(text) {
    state.query = text.trim();
    state.selected = -1;
    if ($('search').value.trim() !== state.query) $('search').value = text;
  }

  // The initials of a name, as a keyword is typed: a Chinese character by its first reading's
  // first letter (once the pinyin library is there), a word of other letters by its first.
  function initialsOf(name) {
    var out = '', inWord = false;
    for (var i = 0; i < name.length; i++) {
      var ch = name.charAt(i), readings = readingsOf ? readingsOf(ch) : null;
      if (readings && readings.length) { out += readings[0].charAt(0); inWord = false; }
      else if (/[0-9a-z]/i.test(ch)) { if (!inWord) out += ch.toLowerCase(); inWord = true; }
      else inWord = false;
    }
    return out;
  }

  // What a query can be besides a name: a sum, whose value shows first; a web search by a
  // search engine's keyword. Each is shown as an item of its own, marked `special`.
  function specialHits(query) {
    var out = [];
    var sum = ui.evaluateSum ? ui.evaluateSum(query) : null;
    if (sum !== null && sum !== undefined)
      out.push({ name: '= ' + sum, className: ui.t('sum.className'), icon: '', webpage: '0', route: '', exec: '',
                 special: { kind: 'sum', value: sum } });
    var web = ui.keywordSearch ? ui.keywordSearch(state.items, query, initialsOf) : null;
    if (web)
      out.push({ name: web.label, className: web.item.className, icon: web.item.icon, webpage: '1', route: '',
                 exec: web.address, special: { kind: 'web', address: web.address } });
    return out;
  }

  // Works out the items shown: a sum or a web search first, then the search's hits, best
  // first; the most-started items; or the selected category's items.
  var NO_MARKS = { marks: [] };
  function updateShown() {
    state.hitAt = null;
    if (state.query) {
      if (!state.index) indexItems();
      var specials = specialHits(state.query);
      var found = ui.find(state.index, state.query, learnedFor(state.query));
      // a short query finds thousands: their list is copied only to put a sum or a web search
      // first, and a hit's marks are worked out for the tiles drawn alone
      state.shown = specials.length ? specials.concat(found.items) : found.items;
      state.hitAt = function (i) { return i < specials.length ? NO_MARKS : found.hitAt(i - specials.length); };
    } else if (state.mostUsed) {
      state.shown = ui.mostUsed(state.items, ui.mostUsedLimit);
    } else {
      state.shown = itemsOf(state.current);
    }
    if (state.selected >= state.shown.length) state.selected = state.shown.length - 1;
  }

  function setSelected(index) { state.selected = index; }

  function searching() { return state.query !== ''; }
  function showingMostUsed() { return !searching() && state.mostUsed; }

  ui.state = state;
  ui.$ = $;
  ui.usePinyin = usePinyin;
  ui.prepareSearch = prepareSearch;
  ui.setLists = setLists;
  ui.countStart = countStart;
  ui.pinyinInput = pinyinInput;
  ui.setPinyinInput = setPinyinInput;
  ui.learning = learning;
  ui.setLearning = setLearning;
  ui.notePick = notePick;
  ui.itemsOf = itemsOf;
  ui.menuNames = menuNames;
  ui.setCurrent = setCurrent;
  ui.selectMenu = selectMenu;
  ui.selectMostUsed = selectMostUsed;
  ui.leaveMostUsed = leaveMostUsed;
  ui.setDropTarget = setDropTarget;
  ui.setShownByHotkey = setShownByHotkey;
  ui.setHotkeyWorks = setHotkeyWorks;
  ui.canHide = canHide;
  ui.hideAfterStart = hideAfterStart;
  ui.setCanRunAs = setCanRunAs;
  ui.canRunAs = canRunAs;
  ui.setHideAfterStart = setHideAfterStart;
  ui.takeHideAfterStart = takeHideAfterStart;
  ui.dropTarget = dropTarget;
  ui.setQuery = setQuery;
  ui.updateShown = updateShown;
  ui.setSelected = setSelected;
  ui.searching = searching;
  ui.showingMostUsed = showingMostUsed;
  ui.mostUsedLimit = 20;
})(window.ui = window.ui || {});
