// Drawing: the "常用" entry and the category list on the left, and on the right the selected
// category's items, the most-started items or the search's hits (more-started first), each
// redrawn whole from the state; a tile with the item's first letter stands in for a missing
// icon.
(function (ui) {
  'use strict';

  var state = ui.state, $ = ui.$;
  var emptyHint = $('empty').querySelector('.empty-hint').textContent;

  // A new element with a class and a text, either of them optional.
  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A tile with the item's first letter stands in for a missing icon file.
  function letterIcon(item) {
    var palette = ['#4f7cff', '#2fb380', '#e0a02e', '#d6587a', '#8a63d2', '#2aa5c4'];
    var name = String(item.name || '?');
    var hash = 0;
    for (var i = 0; i < name.length; i++) hash = (hash * 31 + name.charCodeAt(i)) >>> 0;
    var fill = palette[hash % palette.length];
    var mark = item.webpage === '1'
      ? "<g fill='none' stroke='white' stroke-width='1.8'><circle cx='20' cy='20' r='10'/><ellipse cx='20' cy='20' rx='4.5' ry='10'/>" +
        "<path d='M10 20h20M12 14.5h16M12 25.5h16'/></g>"
      : "<text x='20' y='27' font-size='19' text-anchor='middle' fill='white' font-family='sans-serif'>" +
        ui.firstCharacter(name).toUpperCase().replace(/[<&'"]/g, '') + '</text>';
    var svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 40'><rect width='40' height='40' rx='9' fill='" +
      fill + "'/>" + mark + '</svg>';
    return 'data:image/svg+xml;utf8,' + encodeURIComponent(svg);
  }

  function renderMenus() {
    var most = $('view-most-used');
    most.classList.toggle('selected', state.mostUsed);
    most.querySelector('.badge').textContent = String(ui.mostUsed(state.items, ui.mostUsedLimit).length);
    var list = $('menus');
    list.textContent = '';
    state.menus.forEach(function (m) {
      var li = el('li', !state.mostUsed && m.className === state.current ? 'selected' : '');
      li.setAttribute('role', 'option');
      li.appendChild(el('span', 'name', m.className));
      li.appendChild(el('span', 'badge', String(ui.itemsOf(m.className).length)));
      li.title = m.className;
      li.onclick = function () { ui.selectMenu(m.className); };
      li.oncontextmenu = function (e) { e.preventDefault(); ui.menuPopup(m.className, e.clientX, e.clientY); };
      list.appendChild(li);
    });
  }

  function renderItems() {
    var grid = $('grid');
    grid.textContent = '';
    var searching = state.query !== '';
    var mostUsed = !searching && state.mostUsed;
    state.shown = searching ? ui.byUse(state.items.filter(function (it) { return ui.matches(it, state.query); }))
      : mostUsed ? ui.mostUsed(state.items, ui.mostUsedLimit) : ui.itemsOf(state.current);
    if (state.selected >= state.shown.length) state.selected = state.shown.length - 1;
    $('menu-title').textContent = searching ? '搜索：' + state.query : mostUsed ? '常用' : (state.current || '没有分类');
    $('count').textContent = state.shown.length ? state.shown.length + ' 项' : '';
    $('empty').hidden = state.shown.length > 0;
    $('empty').querySelector('.empty-title').textContent =
      searching ? '没有找到匹配的项目' : mostUsed ? '还没有启动过项目' : '这里还没有项目';
    $('empty').querySelector('.empty-hint').textContent = mostUsed ? '启动过的项目按次数排在这里，最常用的在前。' : emptyHint;
    state.shown.forEach(function (item, index) {
      var tile = el('div', 'item' + (index === state.selected ? ' selected' : ''));
      tile.setAttribute('role', 'option');
      tile.title = item.name + '\n' + (item.route || '') + (item.exec || '');
      var img = el('img', 'icon' + (item.webpage === '1' ? ' web' : ''));
      img.alt = '';
      img.src = 'icons/icon-' + encodeURIComponent(item.icon) + '.png';
      img.onerror = function () { img.onerror = null; img.classList.add('missing'); img.src = letterIcon(item); };
      tile.appendChild(img);
      tile.appendChild(el('div', 'label', item.name));
      if (searching || mostUsed) tile.appendChild(el('div', 'where', item.className));
      tile.onclick = function () { select(index); };
      tile.ondblclick = function () { ui.run(item); };
      tile.oncontextmenu = function (e) { e.preventDefault(); select(index); ui.itemPopup(item, e.clientX, e.clientY); };
      grid.appendChild(tile);
    });
  }

  function render() {
    renderMenus();
    renderItems();
  }

  function select(index) {
    state.selected = index;
    var tiles = $('grid').children;
    for (var i = 0; i < tiles.length; i++) tiles[i].classList.toggle('selected', i === index);
    if (tiles[index]) tiles[index].scrollIntoView({ block: 'nearest' });
  }

  ui.el = el;
  ui.render = render;
  ui.renderMenus = renderMenus;
  ui.renderItems = renderItems;
  ui.select = select;
})(window.ui = window.ui || {});
