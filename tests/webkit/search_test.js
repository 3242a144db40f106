// Runs in the shipped page (see search_test.sh) over a store of 10,000 items, and reports
// what it sees on the console, one "REPORT" line per fact, as the shell types into the window.
(function () {
  var ui = window.ui, state = ui.state, grid = document.getElementById('grid');
  function tilesInDom() { return Array.prototype.slice.call(document.querySelectorAll('#grid .item')); }
  function wechat() { return state.items.filter(function (it) { return it.name === '微信'; })[0]; }
  report('items ' + state.items.length + ' shown ' + state.shown.length);
  // A tile refilled with another item never shows the last one's picture, not even until the
  // new one comes: checked after each change to the grid, before the browser draws it. Counted
  // too: refills that took a picture away to wait for one not loaded yet (the case checked).
  var strangers = [], emptied = 0;
  new MutationObserver(function () {
    tilesInDom().forEach(function (tile) {
      var icon = tile.querySelector('.icon'), picture = icon.style.backgroundImage;
      if (picture && !icon.hidden && tile.item && picture !== 'url("icons/icon-' + tile.item.icon + '.png")')
        strangers.push(tile.item.name + ' ' + picture);
      if (tile.seen && tile.seen.item !== tile.item && tile.seen.picture && !picture && !icon.hidden) emptied++;
      tile.seen = { item: tile.item, picture: picture };
    });
  }).observe(grid, { subtree: true, childList: true, attributes: true, characterData: true });
  report('tiles ' + (tilesInDom().length < 300 ? 'few' : tilesInDom().length));

  var step = 'pinyin', left = null, lastTile = null, waited = 0;
  var poll = setInterval(function () {
    if (step === 'pinyin' && window.pinyinPro) {
      step = 'typed';
      report('ready');
    } else if (step === 'typed' && state.query === 'wx') {
      var first = tilesInDom().filter(function (t) { return t.index === 0; })[0];
      // a picture is given once the names are on screen
      if (first && !first.querySelector('.icon').style.backgroundImage && (waited += 50) < 10000) return;
      step = 'started';
      var marked = first ? Array.prototype.map.call(first.querySelectorAll('.label mark'), function (m) {
        return m.textContent;
      }).join('') : '';
      report('first ' + (first ? first.querySelector('.label').textContent : 'none') + ' marked ' + marked);
      var icon = first && first.querySelector('.icon');
      report('icon file: ' + (icon && !icon.hidden && first.querySelector('.letter').hidden ?
                              'picture ' + icon.style.backgroundImage : 'letter'));
    } else if (step === 'started' && ui.uses(wechat()) > 0) {
      step = 'last';
      report('started ' + ui.uses(wechat()));
    } else if (step === 'last' && !state.query && state.shown.length > 9000 && state.selected === state.shown.length - 1) {
      var tile = tilesInDom().filter(function (t) { return t.index === state.selected; })[0];
      var box = tile && tile.getBoundingClientRect(), view = grid.getBoundingClientRect();
      report('last ' + (tile ? tile.querySelector('.label').textContent : 'none') + ' ' +
             (tile && tile.classList.contains('selected') ? 'selected' : 'unselected') + ' ' +
             (box && box.top >= view.top && box.bottom <= view.bottom ? 'in view' : 'out of view'));
      report('tiles after scrolling ' + (tilesInDom().length < 300 ? 'few' : tilesInDom().length));
      step = 'letter';
      lastTile = tile;
      waited = 0;
    } else if (step === 'letter') {
      // the native side lists no icon file for it
      var letter = lastTile && lastTile.querySelector('.letter');
      var lettered = letter && !letter.hidden && lastTile.querySelector('.icon').hidden;
      if (!lettered && (waited += 50) < 3000) return;
      report('no icon file: ' + (lettered ? 'letter ' + letter.textContent : 'picture'));
      left = { tiles: tilesInDom(), top: grid.scrollTop };
      step = 'away';
      report('searching away');
    } else if (step === 'away' && state.query === 'tool') {
      step = 'back';
      report('found ' + (state.shown.length > 1000 ? 'thousands' : state.shown.length) + ', tiles ' + tilesInDom().filter(function (t) { return left.tiles.indexOf(t) >= 0; }).length + ' of the category');
    } else if (step === 'back' && !state.query) {
      clearInterval(poll);
      // The category comes back as it was left: the same tiles, not refilled, scrolled as before.
      var now = tilesInDom();
      var same = now.length === left.tiles.length && now.every(function (t, i) { return t === left.tiles[i] && t.index === state.shown.indexOf(t.item); });
      report('back ' + (same ? 'same tiles' : 'other tiles') + ', ' + (grid.scrollTop === left.top ? 'same place' : 'at ' + grid.scrollTop + ' not ' + left.top));
      // Searches whose tiles, refilled in place, change to pictures not loaded before: the
      // second while the first one's are still coming (their loads start in a timer after the
      // frame), the third once they have come.
      search('5');
      requestAnimationFrame(function () { setTimeout(function () {
        search('6');
        setTimeout(function () {
          search('7');
          var tries = 0;
          (function settled() {
            var missing = tilesInDom().filter(function (tile) {
              var icon = tile.querySelector('.icon');
              return !icon.hidden && icon.style.backgroundImage !== 'url("icons/icon-' + tile.item.icon + '.png")';
            }).length;
            if (missing && ++tries < 200) return setTimeout(settled, 50);
            report('pictures missing ' + missing);
            report('pictures of other items ' + (strangers.length ? strangers.slice(0, 3).join('; ') : 'none'));
            report('refills waiting for a picture ' + (emptied > 0 ? 'some' : 'none'));
            report('done');
          })();
        }, 600);
      }, 0); });
    }
  }, 50);

  function search(query) {
    var box = document.getElementById('search');
    box.value = query;
    box.dispatchEvent(new Event('input'));
  }
})();
