// Drawing: the "常用" entry and the category list on the left, and on the right the items
// shown: the selected category's, the most-started or the search's hits with what matched
// marked in their names.
//
// The item grid is virtual, so that 10,000 items cost what a screenful costs: only the tiles
// in view and a margin of rows around them exist, laid out by hand at fixed places on a canvas
// as tall as all rows, and reused as the view scrolls or the list changes. An icon is loaded
// only when its tile shows; a missing icon file is found out once per icon number, and a tile
// with the item's first letter stands in for it from then on.
(function (ui) {
  'use strict';

  var state = ui.state, $ = ui.$;
  var emptyHint = $('empty').querySelector('.empty-hint').textContent;

  // The grid's geometry, as style.css draws a tile: rows are taller where a tile adds its
  // category under a two-line name.
  var TILE_MIN = 92, ROW = 100, ROW_WITH_PLACE = 118, GAP = 6, PAD_X = 12, PAD_TOP = 4, PAD_BOTTOM = 16, MARGIN_ROWS = 2;
  var layout = { columns: 1, width: TILE_MIN, view: 0, row: ROW };
  var tiles = {};    // index shown -> its tile
  var spare = [];    // tiles out of view, for reuse
  var missing = {};  // icon number -> true once its file failed to load
  var letters = {};  // letter tiles by name and kind

  // A new element with a class and a text, either of them optional.
  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A tile with the item's first letter stands in for a missing icon file.
  function letterIcon(item) {
    var name = String(item.name || '?');
    var key = item.webpage + name;
    if (letters.hasOwnProperty(key)) return letters[key];
    var palette = ['#4f7cff', '#2fb380', '#e0a02e', '#d6587a', '#8a63d2', '#2aa5c4'];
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
    letters[key] = 'data:image/svg+xml;utf8,' + encodeURIComponent(svg);
    return letters[key];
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
      li.onclick = function () { ui.selectMenu(m.className); $('grid').focus(); };
      // A file dragged over a category lands there; the browser still hands the drop itself
      // to the native side (the default action is left alone), which calls the page back.
      // Not undone on "dragleave": the browser sends one at the drop too.
      li.ondragenter = li.ondragover = function () { ui.setDropTarget(m.className); markDropTarget(); };
      li.oncontextmenu = function (e) { e.preventDefault(); ui.menuPopup(m.className, e.clientX, e.clientY); };
      list.appendChild(li);
    });
  }

  var unmark = 0;
  function markDropTarget() {
    var target = ui.dropTarget();
    Array.prototype.forEach.call($('menus').children, function (li) {
      li.classList.toggle('drop-target', li.title === target);
    });
    clearTimeout(unmark);
    if (target !== null) unmark = setTimeout(markDropTarget, 3100);  // a drag that left the window
  }

  // --- the virtual grid ---

  // Reads the grid's size: before anything is written, so that reading costs no layout work.
  function measure() {
    var grid = $('grid');
    var inner = Math.max(TILE_MIN, grid.clientWidth - 2 * PAD_X);
    layout.columns = Math.max(1, Math.floor((inner + GAP) / (TILE_MIN + GAP)));
    layout.width = Math.floor((inner - GAP * (layout.columns - 1)) / layout.columns);
    layout.view = grid.clientHeight;
  }

  function sizeCanvas() {
    var rows = Math.ceil(state.shown.length / layout.columns);
    set($('grid-canvas').style, 'height', (rows ? PAD_TOP + rows * (layout.row + GAP) - GAP + PAD_BOTTOM : 0) + 'px');
  }

  function rowTop(row) { return PAD_TOP + row * (layout.row + GAP); }

  function newTile() {
    var tile = el('div', 'item');
    tile.setAttribute('role', 'option');
    var img = el('img', 'icon');
    img.alt = '';
    img.loading = 'lazy';  // icons come after the page is up, never holding up its load
    img.onerror = function () {
      var item = state.shown[tile.index];
      if (!item || img.getAttribute('src') !== iconFile(item)) return;  // the tile moved on meanwhile
      missing[item.icon] = true;
      img.classList.add('missing');
      img.src = letterIcon(item);
    };
    tile.appendChild(img);
    tile.appendChild(el('div', 'label'));
    tile.appendChild(el('div', 'where'));
    return tile;
  }

  function iconFile(item) { return 'icons/icon-' + encodeURIComponent(item.icon) + '.png'; }

  // Puts shown item `index` on `tile`: place, picture, name (matched parts marked, as text
  // nodes), category where items of several categories show.
  // Only what differs is written: a keystroke refills the tiles in place, and each write
  // would cost layout work.
  function fill(tile, index) {
    var item = state.shown[index];
    var column = index % layout.columns, row = (index - column) / layout.columns;
    tile.index = index;
    set(tile.style, 'left', (PAD_X + column * (layout.width + GAP)) + 'px');
    set(tile.style, 'top', rowTop(row) + 'px');
    set(tile.style, 'width', layout.width + 'px');
    set(tile.style, 'height', layout.row + 'px');
    set(tile, 'className', 'item' + (index === state.selected ? ' selected' : ''));
    set(tile, 'title', item.name + '\n' + (item.route || '') + (item.exec || ''));
    var img = tile.firstChild;
    var lost = missing[item.icon] === true;
    var src = lost ? letterIcon(item) : iconFile(item);
    set(img, 'className', 'icon' + (item.webpage === '1' ? ' web' : '') + (lost ? ' missing' : ''));
    if (img.getAttribute('src') !== src) img.src = src;
    var label = img.nextSibling;
    var parts = ui.highlight(item.name, state.hits.length ? state.hits[index].marks : []);
    if (!sameParts(label.drawn, parts)) {
      label.drawn = parts;
      label.textContent = '';
      parts.forEach(function (part) {
        label.appendChild(part.hit ? el('mark', '', part.text) : document.createTextNode(part.text));
      });
    }
    var where = label.nextSibling;
    set(where, 'textContent', ui.searching() || ui.showingMostUsed() ? item.className : '');
    set(where, 'hidden', !where.textContent);
  }

  // Whether a label drawn with parts `drawn` (undefined when none yet) shows `parts`.
  function sameParts(drawn, parts) {
    if (!drawn || drawn.length !== parts.length) return false;
    for (var i = 0; i < parts.length; i++)
      if (drawn[i].text !== parts[i].text || drawn[i].hit !== parts[i].hit) return false;
    return true;
  }

  // Puts a text on the clipboard, as a copy command in the page does; false when the page's
  // browser refused. The search box keeps the focus.
  function copyText(text) {
    var area = el('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    var copied = false;
    try { copied = document.execCommand('copy'); } catch (e) { copied = false; }
    document.body.removeChild(area);
    $('search').focus();
    return copied;
  }

  function set(object, key, value) {
    if (object[key] !== value) object[key] = value;
  }

  function recycle(index) {
    var tile = tiles[index];
    delete tiles[index];
    tile.parentNode.removeChild(tile);
    tile.index = -1;
    spare.push(tile);
  }

  // Makes the tiles of the rows in view (and the margin) exist, and only those, in the
  // document in the order shown (as a reader of the page, or a screen reader, meets them).
  // `top`, when the caller knows it, is where the grid is scrolled to: reading it back after
  // the canvas was resized would make the browser lay the page out there and then.
  function drawView(top) {
    var grid = $('grid'), canvas = $('grid-canvas'), n = state.shown.length, step = layout.row + GAP;
    var scrolled = top === undefined ? grid.scrollTop : top;
    var firstRow = Math.max(0, Math.floor((scrolled - PAD_TOP) / step) - MARGIN_ROWS);
    var lastRow = Math.floor((scrolled + layout.view) / step) + MARGIN_ROWS;
    var from = firstRow * layout.columns, to = Math.min(n, (lastRow + 1) * layout.columns);
    Object.keys(tiles).forEach(function (k) { if (k < from || k >= to) recycle(k); });
    var next = canvas.firstChild;
    for (var i = from; i < to; i++) {
      var tile = tiles[i] || (tiles[i] = spare.pop() || newTile());
      if (tile.index !== i) fill(tile, i);
      if (tile === next) next = next.nextSibling;
      else canvas.insertBefore(tile, next);
    }
  }

  // The list shown changed: every tile is filled anew where it stands, from the top of the
  // list unless only its order moved.
  function redrawGrid(keepScroll) {
    var grid = $('grid'), wasAt = keepScroll ? 0 : grid.scrollTop;  // read while the layout is clean
    sizeCanvas();
    if (!keepScroll && wasAt !== 0) grid.scrollTop = 0;
    Object.keys(tiles).forEach(function (k) { tiles[k].index = -1; });
    drawView(keepScroll ? undefined : 0);
  }

  function renderItems(keepScroll) {
    measure();
    ui.updateShown();
    var searching = ui.searching(), mostUsed = ui.showingMostUsed();
    layout.row = searching || mostUsed ? ROW_WITH_PLACE : ROW;
    set($('menu-title'), 'textContent', searching ? '搜索：' + state.query : mostUsed ? '常用' : (state.current || '没有分类'));
    set($('count'), 'textContent', state.shown.length ? state.shown.length + ' 项' : '');
    set($('empty'), 'hidden', state.shown.length > 0);
    set($('empty').querySelector('.empty-title'), 'textContent',
      searching ? '没有找到匹配的项目' : mostUsed ? '还没有启动过项目' : '这里还没有项目');
    set($('empty').querySelector('.empty-hint'), 'textContent', mostUsed ? '启动过的项目按次数排在这里，最常用的在前。' : emptyHint);
    // A store with nothing in it yet (a first start) offers the desktop's installed programs.
    set($('empty-import'), 'hidden', searching || mostUsed || state.items.length > 0 || !state.menus.length);
    redrawGrid(keepScroll === true);
  }

  // Both lists anew; the grid scrolled to the top when another list of items shows.
  function render(fromTop) {
    renderMenus();
    renderItems(fromTop !== true);
  }

  // Selects shown item `index` and scrolls it into view.
  function select(index) {
    var old = tiles[state.selected];
    ui.setSelected(index);
    if (old) old.classList.remove('selected');
    if (index >= 0) {
      var grid = $('grid');
      var top = rowTop(Math.floor(index / layout.columns)), bottom = top + layout.row;
      if (top - PAD_TOP < grid.scrollTop) grid.scrollTop = top - PAD_TOP;
      else if (bottom + PAD_BOTTOM > grid.scrollTop + layout.view) grid.scrollTop = bottom + PAD_BOTTOM - layout.view;
    }
    drawView();
    if (tiles[index]) tiles[index].classList.add('selected');
  }

  // The tile of an element in the grid, and the shown item it carries.
  function shownAt(target) {
    var tile = target.closest ? target.closest('.item') : null;
    return tile && tile.index >= 0 ? tile.index : -1;
  }

  // The grid's pointer input, once for all tiles.
  function wireGrid() {
    var grid = $('grid');
    grid.addEventListener('scroll', function () { drawView(); });
    grid.addEventListener('click', function (e) {
      var i = shownAt(e.target);
      if (i >= 0) select(i);
    });
    grid.addEventListener('dblclick', function (e) {
      var i = shownAt(e.target);
      if (i >= 0) ui.run(state.shown[i]);
    });
    grid.addEventListener('contextmenu', function (e) {
      var i = shownAt(e.target);
      e.preventDefault();
      if (i < 0) { ui.blankPopup(e.clientX, e.clientY); return; }
      select(i);
      ui.itemPopup(state.shown[i], e.clientX, e.clientY);
    });
    window.addEventListener('resize', function () { measure(); redrawGrid(true); });
    $('sidebar').addEventListener('contextmenu', function (e) {
      if (e.target.closest('#menus li, #views li')) return;  // a category has its own menu
      e.preventDefault();
      ui.blankPopup(e.clientX, e.clientY);
    });
  }

  ui.el = el;
  ui.render = render;
  ui.copyText = copyText;
  ui.renderMenus = renderMenus;
  ui.markDropTarget = markDropTarget;
  // The items were read anew: an icon number found missing may belong to a new item now.
  ui.iconsChanged = function () { missing = {}; };
  ui.renderItems = renderItems;
  ui.select = select;
  ui.wireGrid = wireGrid;
  ui.columns = function () { return layout.columns; };
  ui.rowsInView = function () { return Math.max(1, Math.floor(layout.view / (layout.row + GAP))); };
})(window.ui = window.ui || {});
