// What the page keeps between redraws: the lists last read from the native store, the
// selected category or the "常用" view, the search text and the selected item; and the
// questions asked of them. Everything lasting lives in the native store.
(function (ui) {
  'use strict';

  var state = {
    menus: [],       // [{className}], in stored order
    items: [],       // every item of every category
    current: null,   // the selected category's name; kept while "常用" shows, for new items
    mostUsed: false, // "常用" shows: the most-started items of every category
    query: '',
    selected: -1,    // index into the items shown
    shown: []
  };
  var $ = function (id) { return document.getElementById(id); };

  function itemsOf(menu) {
    return state.items.filter(function (it) { return it.className === menu; });
  }

  function menuNames() { return state.menus.map(function (m) { return m.className; }); }

  function selectMenu(name) {
    state.current = name;
    show(false);
  }

  function selectMostUsed() { show(true); }

  function show(mostUsed) {
    state.mostUsed = mostUsed;
    state.selected = -1;
    if (state.query) { state.query = ''; $('search').value = ''; }
    ui.render();
  }

  ui.state = state;
  ui.$ = $;
  ui.itemsOf = itemsOf;
  ui.menuNames = menuNames;
  ui.selectMenu = selectMenu;
  ui.selectMostUsed = selectMostUsed;
  ui.mostUsedLimit = 20;
})(window.ui = window.ui || {});
