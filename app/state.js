// What the page keeps between redraws: the lists last read from the native store, the
// selected category, the search text and the selected item; and the questions asked of them.
// Everything lasting lives in the native store.
(function (ui) {
  'use strict';

  var state = {
    menus: [],       // [{className}], in stored order
    items: [],       // every item of every category
    current: null,   // the selected category's name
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
    state.selected = -1;
    if (state.query) { state.query = ''; $('search').value = ''; }
    ui.render();
  }

  ui.state = state;
  ui.$ = $;
  ui.itemsOf = itemsOf;
  ui.menuNames = menuNames;
  ui.selectMenu = selectMenu;
})(window.ui = window.ui || {});
