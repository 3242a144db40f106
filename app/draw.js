// Drawing: the "常用" entry and the category list on the left, and on the right the items
// shown: the selected category's, the most-started or the search's hits with what matched
// marked in their names.
//
// The item grid is virtual, so that 10,000 items cost what a screenful costs: only the tiles
// in view and a margin of rows around them exist, laid out by hand at fixed places on a canvas
// as tall as all rows, and reused as the view scrolls or the list changes. An icon is loaded
// only when its tile shows, and drawn as the tile's background picture. A file the page has not
// loaded before is loaded once the frame that shows the names is out, a few files at a time,
// and given to its tile when it has come: each request and answer costs the browser's thread
// up to a millisecond or two (a dozen or more for a keystroke's screenful), and its picture
// comes frames later in any case. An item whose icon file the native side does not list gets a
// tile with its first letter instead.
(function (ui) {
  'use strict';

  var state = ui.state, $ = ui.$;
  var emptyHint = $('empty').querySelector('.empty-hint').textContent;

  // The grid's geometry, as style.css draws a tile: rows are taller where a tile adds its
  // category under a two-line name.
  var TILE_MIN = 92, ROW = 100, ROW_WITH_PLACE = 118, GAP = 6, PAD_X = 12, PAD_TOP = 4, PAD_BOTTOM = 16, MARGIN_ROWS = 2;
  var layout = { columns: 1, width: TILE_MIN, view: 0, row: ROW };
  var spare = [];    // tiles out of view, for reuse
  var marginLater = 0;  // the timer that draws the margin rows after a redraw
  var present = null;  // icon number -> true for the files that exist; null: not known, all drawn
  var letters = {};  // letter tiles by name and kind
  var loaded = {};   // icon files loaded once: given to a tile at once, as the browser has them
  var failed = {};   // icon files that did not load: their tiles show an empty square
  var waiting = [];  // icons waiting for their files to be loaded
  // Where the grid is scrolled to, as its scroll events and the page's own scrolls leave it: read
  // from the grid, it would cost a layout at each keystroke. A scroll the browser has not yet
  // told (within the frame it happened in) is missed: the list shown next may open where that
  // scroll left the grid rather than at its top.
  var scrolled = 0;

  function scrollGridTo(top) {
    $('grid').scrollTop = top;
    scrolled = top;
  }

  // A new element with a class and a text, either of them optional.
  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // A missing icon file: the item's first letter (a web page: a globe) on a colour of its
  // name, drawn as text rather than as a picture, so a screenful of them costs no image
  // decoding and stays sharp at any scale.
  function letterOf(item) {
    var name = String(item.name || '?');
    var key = item.webpage + name;
    if (letters.hasOwnProperty(key)) return letters[key];
    var palette = ['#4f7cff', '#2fb380', '#e0a02e', '#d6587a', '#8a63d2', '#2aa5c4'];
    var hash = 0;
    for (var i = 0; i < name.length; i++) hash = (hash * 31 + name.charCodeAt(i)) >>> 0;
    letters[key] = {
      colour: palette[hash % palette.length],
      text: item.webpage === '1' ? '' : ui.firstCharacter(name).toUpperCase()
    };
    return letters[key];
  }

  function renderMenus() {
    var most = $('view-most-used');
    most.classList.toggle('selected', state.mostUsed);
    most.setAttribute('aria-selected', String(state.mostUsed));
    most.querySelector('.badge').textContent = String(ui.mostUsed(state.items, ui.mostUsedLimit).length);
    var list = $('menus');
    list.textContent = '';
    state.menus.forEach(function (m) {
      var li = el('li', !state.mostUsed && m.className === state.current ? 'selected' : '');
      li.setAttribute('role', 'option');
      li.setAttribute('aria-selected', String(!state.mostUsed && m.className === state.current));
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

  // Two sheets of tiles, each on a canvas of its own: one for a category or "常用", one for a
  // search's hits; only the one shown is in the document. Clearing the search puts the
  // category's sheet back as it was left (tiles filled, pictures decoded, scrolled where it
  // was) instead of refilling a screenful, which is what that keystroke would cost most.
  function newSheet(canvas) { return { canvas: canvas, tiles: {}, list: null, mostUsed: false, top: 0 }; }
  var browsing = newSheet($('grid-canvas')), finding = newSheet(el('div', 'grid-canvas'));
  var sheet = browsing, tiles = sheet.tiles;  // the sheet shown, and its tiles by index shown

  // Reads the grid's size, which only the window's changes: at the first drawing and when the
  // window is resized, not at each keystroke, where reading it would make the browser lay out
  // the page there and then, and again for the frame.
  function measure() {
    var grid = $('grid');
    var inner = Math.max(TILE_MIN, grid.clientWidth - 2 * PAD_X);
    layout.columns = Math.max(1, Math.floor((inner + GAP) / (TILE_MIN + GAP)));
    layout.width = Math.floor((inner - GAP * (layout.columns - 1)) / layout.columns);
    layout.view = grid.clientHeight;
  }

  function sizeCanvas() {
    var rows = Math.ceil(state.shown.length / layout.columns);
    set(sheet.canvas.style, 'height', (rows ? PAD_TOP + rows * (layout.row + GAP) - GAP + PAD_BOTTOM : 0) + 'px');
  }

  function rowTop(row) { return PAD_TOP + row * (layout.row + GAP); }

  function newTile() {
    var tile = el('div', 'item');
    tile.setAttribute('role', 'option');
    var icon = el('div', 'icon');
    icon.setAttribute('aria-hidden', 'true');
    tile.appendChild(icon);
    var letter = el('div', 'letter');
    letter.setAttribute('aria-hidden', 'true');
    letter.hidden = true;
    tile.appendChild(letter);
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
    tile.item = item;
    tile.index = index;
    place(tile, index);
    set(tile, 'title', item.name + '\n' + (item.route || '') + (item.exec || ''));
    var icon = tile.firstChild, letter = icon.nextSibling;
    var lost = present !== null && present[item.icon] !== true;
    set(icon, 'hidden', lost);
    set(letter, 'hidden', !lost);
    if (lost) {
      icon.wanted = null;
      var drawn = letterOf(item);
      set(letter, 'className', 'letter' + (item.webpage === '1' ? ' web' : ''));
      set(letter, 'textContent', drawn.text);
      if (letter.colour !== drawn.colour) letter.style.backgroundColor = letter.colour = drawn.colour;  // read back as rgb()
    } else {
      set(icon, 'className', 'icon' + (item.webpage === '1' ? ' web' : ''));
      icon.wanted = iconFile(item);
      if (loaded[icon.wanted]) showPicture(icon);
      else if (icon.file !== icon.wanted) {
        // not the last item's picture meanwhile
        if (icon.file) icon.style.backgroundImage = icon.file = '';
        if (!failed[icon.wanted]) askLater(icon);
      }
    }
    var label = letter.nextSibling;
    var parts = ui.highlight(item.name, state.hitAt ? state.hitAt(index).marks : []);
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

  function showPicture(icon) {
    if (!icon.wanted || icon.file === icon.wanted || failed[icon.wanted]) return;
    icon.style.backgroundImage = 'url("' + icon.wanted + '")';
    icon.file = icon.wanted;
  }

  // Files are loaded in slices of a few milliseconds, each a timer that runs after the frame
  // that showed the names (a timer set in a frame's callback runs once that frame is drawn),
  // so that a key pressed meanwhile waits little; and a few at a time, as a whole screenful's
  // answers at once would hold up the frames of the keystrokes that follow. While a frame is
  // awaited, answers start no loads: those would fall before it. A hidden window draws no
  // frames and loads nothing until shown.
  var AT_ONCE = 4;
  var loading = {};  // file -> the icons waiting for it
  var inFlight = 0, framePlanned = false, slicePlanned = false;

  function askLater(icon) {
    if (!icon.queued) {
      icon.queued = true;
      waiting.push(icon);
    }
    if (framePlanned) return;
    framePlanned = true;
    requestAnimationFrame(function () {
      framePlanned = false;
      planSlice();
    });
  }

  function planSlice() {
    if (slicePlanned || framePlanned) return;
    slicePlanned = true;
    setTimeout(loadWaiting, 0);
  }

  function loadWaiting() {
    slicePlanned = false;
    if (framePlanned) return;  // a keystroke's names wait for their frame: it plans the next
    var until = performance.now() + 3;
    while (waiting.length && inFlight < AT_ONCE && performance.now() < until) {
      var icon = waiting.shift();
      icon.queued = false;
      if (icon.wanted && icon.file !== icon.wanted) load(icon, icon.wanted);
    }
    if (waiting.length && inFlight < AT_ONCE) planSlice();
  }

  function load(icon, file) {
    if (loaded[file]) return showPicture(icon);
    if (failed[file]) return;
    if (loading[file]) return loading[file].push(icon);
    loading[file] = [icon];
    inFlight++;
    var picture = new Image();
    picture.onload = picture.onerror = function (e) {
      var icons = loading[file];
      delete loading[file];
      inFlight--;
      if (e.type === 'load') loaded[file] = true;
      else failed[file] = true;  // not asked for again, nor drawn, which would ask again
      icons.forEach(function (icon) { if (icon.wanted === file) showPicture(icon); });
      if (waiting.length) planSlice();
    };
    picture.src = file;
  }

  // Puts the tile of shown item `index` where the grid's layout has it, marked when selected.
  function place(tile, index) {
    var column = index % layout.columns, row = (index - column) / layout.columns;
    set(tile.style, 'left', (PAD_X + column * (layout.width + GAP)) + 'px');
    set(tile.style, 'top', rowTop(row) + 'px');
    set(tile.style, 'width', layout.width + 'px');
    set(tile.style, 'height', layout.row + 'px');
    set(tile, 'className', 'item' + (index === state.selected ? ' selected' : ''));
    set(tile, 'id', 'tile-' + index);
    if (tile.getAttribute('aria-selected') !== String(index === state.selected))
      tile.setAttribute('aria-selected', String(index === state.selected));
  }

  // The grid names its selected tile to a screen reader, the focus staying on the grid.
  function markActive() {
    var grid = $('grid'), active = tiles[state.selected] ? 'tile-' + state.selected : null;
    if (grid.getAttribute('aria-activedescendant') === active) return;
    if (active) grid.setAttribute('aria-activedescendant', active);
    else grid.removeAttribute('aria-activedescendant');
  }

  // After a search has settled, a screen reader hears how many it found: once typing pauses,
  // not at every key.
  var announceLater = 0;
  function announceCount() {
    clearTimeout(announceLater);
    var text = !ui.searching() ? '' : state.shown.length ? ui.tn('search.found', state.shown.length) : ui.t('search.none');
    announceLater = setTimeout(function () { set($('announce'), 'textContent', text); }, 400);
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

  // The tiles of the sheet shown before a redraw, each to be given an index anew.
  var leftOver = [];

  function recycle(index) {
    var tile = tiles[index];
    delete tiles[index];
    tile.parentNode.removeChild(tile);
    toSpare(tile);
  }

  // A tile out of view: it waits for no picture (another sheet's tiles keep theirs, as that
  // sheet comes back as it was).
  function toSpare(tile) {
    tile.index = -1;
    tile.firstChild.wanted = null;
    spare.push(tile);
  }

  // Makes the tiles of the rows in view (and the margin) exist, and only those, in the
  // document in the order shown (as a reader of the page, or a screen reader, meets them).
  // `top`, when the caller knows it, is where the grid is scrolled to: reading it back after
  // the canvas was resized would make the browser lay the page out there and then. `margin`:
  // the rows drawn beyond those in view, MARGIN_ROWS unless said.
  function drawView(top, margin) {
    var grid = $('grid'), canvas = sheet.canvas, n = state.shown.length, step = layout.row + GAP;
    var scrolled = top === undefined ? grid.scrollTop : top;
    if (margin === undefined) margin = MARGIN_ROWS;
    var firstRow = Math.max(0, Math.floor((scrolled - PAD_TOP) / step) - margin);
    var lastRow = Math.floor((scrolled + layout.view) / step) + margin;
    var from = firstRow * layout.columns, to = Math.min(n, (lastRow + 1) * layout.columns), i, k;
    Object.keys(tiles).forEach(function (k) { if (k < from || k >= to) recycle(k); });
    // After a redraw, a tile that showed an item shown again takes it: its picture stays.
    for (i = from; i < to && leftOver.length; i++) {
      if (tiles[i]) continue;
      for (k = 0; k < leftOver.length && leftOver[k].item !== state.shown[i]; k++);
      if (k < leftOver.length) tiles[i] = leftOver.splice(k, 1)[0];
    }
    var next = canvas.firstChild;
    for (i = from; i < to; i++) {
      var tile = tiles[i] || (tiles[i] = leftOver.pop() || spare.pop() || newTile());
      if (tile.index !== i) fill(tile, i);
      if (tile === next) next = next.nextSibling;
      else canvas.insertBefore(tile, next);
    }
    while (leftOver.length) {
      tile = leftOver.pop();
      tile.parentNode.removeChild(tile);
      toSpare(tile);
    }
  }

  // The list shown changed: every tile is filled anew where it stands, from the top of the
  // list unless only its order moved.
  // `wasAt`, when the caller read it, is where the grid was scrolled before anything changed.
  function redrawGrid(keepScroll, wasAt) {
    if (!keepScroll && wasAt === undefined) wasAt = scrolled;
    sizeCanvas();
    if (!keepScroll && wasAt !== 0) scrollGridTo(0);
    Object.keys(tiles).forEach(function (k) {
      tiles[k].index = -1;
      leftOver.push(tiles[k]);
    });
    tiles = sheet.tiles = {};
    // At a keystroke only the rows in view are filled; the margin kept for scrolling follows
    // once the results are on screen, unless another keystroke comes first.
    drawView(keepScroll ? undefined : 0, 0);
    clearTimeout(marginLater);
    marginLater = setTimeout(function () { drawView(); }, 60);
  }

  // Whether the tiles of sheet `drawn` show the list now shown, the same items in the same order.
  function stillDrawn(drawn) {
    var list = drawn.list, n = state.shown.length;
    if (!list || list.length !== n || drawn.mostUsed !== state.mostUsed) return false;
    for (var i = 0; i < n; i++) if (list[i] !== state.shown[i]) return false;
    return true;
  }

  // Shows sheet `next` in place of the one shown; `wasAt` is where the grid is scrolled to.
  function showSheet(next, wasAt) {
    if (next === sheet) return;
    sheet.top = wasAt;
    sheet.canvas.parentNode.replaceChild(next.canvas, sheet.canvas);
    sheet = next;
    tiles = sheet.tiles;
  }

  function renderItems(keepScroll) {
    if (!layout.view) measure();  // not drawn yet, or drawn while the grid had no size
    var wasAt = scrolled;
    ui.updateShown();
    var searching = ui.searching(), mostUsed = ui.showingMostUsed();
    layout.row = searching || mostUsed ? ROW_WITH_PLACE : ROW;
    var leftSearch = !searching && sheet === finding;
    showSheet(searching ? finding : browsing, wasAt);
    set($('menu-title'), 'textContent', searching ? ui.t('title.search', state.query) : mostUsed ? ui.t('view.mostUsed') : (state.current || ui.t('menu.none')));
    set($('count'), 'textContent', state.shown.length ? ui.tn('count.items', state.shown.length) : '');
    set($('empty'), 'hidden', state.shown.length > 0);
    set($('empty').querySelector('.empty-title'), 'textContent',
      searching ? ui.t('search.none') : mostUsed ? ui.t('empty.neverStarted') : ui.t('empty.noneYet'));
    set($('empty').querySelector('.empty-hint'), 'textContent', mostUsed ? ui.t('empty.mostUsedHint') : emptyHint);
    // A store with nothing in it yet (a first start) offers the desktop's installed programs.
    set($('empty-import'), 'hidden', searching || mostUsed || state.items.length > 0 || !state.menus.length);
    if (leftSearch && stillDrawn(sheet)) {
      // only the selection, or the grid's width, may differ from when the sheet was left
      Object.keys(tiles).forEach(function (k) { place(tiles[k], +k); });
      sizeCanvas();
      if (wasAt !== sheet.top) scrollGridTo(sheet.top);
      drawView(sheet.top);
    } else {
      redrawGrid(keepScroll === true, wasAt);
    }
    sheet.list = state.shown;
    sheet.mostUsed = state.mostUsed;
    markActive();
    announceCount();
  }

  // Both lists anew; the grid scrolled to the top when another list of items shows.
  function render(fromTop) {
    renderMenus();
    renderItems(fromTop !== true);
  }

  // Selects shown item `index` and scrolls it into view.
  function select(index) {
    var old = tiles[state.selected], oldIndex = state.selected;
    ui.setSelected(index);
    if (old) place(old, oldIndex);
    if (index >= 0) {
      var grid = $('grid');
      var top = rowTop(Math.floor(index / layout.columns)), bottom = top + layout.row;
      if (top - PAD_TOP < grid.scrollTop) scrollGridTo(top - PAD_TOP);
      else if (bottom + PAD_BOTTOM > grid.scrollTop + layout.view) scrollGridTo(bottom + PAD_BOTTOM - layout.view);
    }
    drawView();
    if (tiles[index]) place(tiles[index], index);
    markActive();
  }

  // The tile of an element in the grid, and the shown item it carries.
  function shownAt(target) {
    var tile = target.closest ? target.closest('.item') : null;
    return tile && tile.index >= 0 ? tile.index : -1;
  }

  // The grid's pointer input, once for all tiles.
  function wireGrid() {
    var grid = $('grid');
    grid.addEventListener('scroll', function () {
      scrolled = grid.scrollTop;
      drawView(scrolled);
    });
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
  // The items were read anew, with the numbers of the icon files that exist (null when the
  // native side cannot tell). The render that follows fills every tile again: its items are
  // new objects.
  ui.iconsChanged = function (numbers) {
    present = null;
    failed = {};  // a file may have been written anew
    if (numbers) {
      present = Object.create(null);
      for (var i = 0; i < numbers.length; i++) present[numbers[i]] = true;
    }
  };
  // Tiles for a first search's screenful, made while the page is idle rather than at the
  // first keystroke, which shows them on a sheet of their own.
  ui.prepareTiles = function () {
    var wanted = (Math.ceil(layout.view / (layout.row + GAP)) + 1 + 2 * MARGIN_ROWS) * layout.columns;
    while (spare.length < wanted) spare.push(newTile());
  };
  ui.renderItems = renderItems;
  ui.select = select;
  ui.wireGrid = wireGrid;
  ui.columns = function () { return layout.columns; };
  ui.rowsInView = function () { return Math.max(1, Math.floor(layout.view / (layout.row + GAP))); };
})(window.ui = window.ui || {});
