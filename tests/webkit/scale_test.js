// Runs in the shipped page (see scale_test.sh) on a display GDK scales by 2: the page's pixel
// ratio and its size in logical pixels once the window has its size; the icons the program
// takes for an item (staged by importFile) and for the import list (programIcon), their
// pixels, and the size an item's icon is drawn at.
(function () {
  var ui = window.ui;
  var folder = decodeURIComponent(location.pathname).replace(/\/App\/[^\/]*$/, '');
  // The width in a PNG's header (IHDR, bytes 16 to 19), from its bytes in hexadecimal.
  function pngWidth(hex) { return parseInt(hex.substr(32, 8), 16); }
  function until(test, then) {
    var tries = 0, t = setInterval(function () {
      if (test() || ++tries > 60) { clearInterval(t); then(); }
    }, 50);
  }
  until(function () { return window.innerWidth === 760; }, function () {
    report('ratio ' + window.devicePixelRatio);
    report('logical ' + window.innerWidth + 'x' + window.innerHeight);
    report('list icon ' + pngWidth(ui.call('Programs', 'programIcon', { path: folder + '/Vantrell' })));
    ui.call('Programs', 'importFile', { path: folder + '/Vantrell' });
    var tile = document.createElement('div'), img = document.createElement('img');
    tile.className = 'item';
    img.className = 'icon';
    tile.appendChild(img);
    document.body.appendChild(tile);
    img.onload = function () {
      report('item icon ' + img.naturalWidth + ' drawn ' + Math.round(img.getBoundingClientRect().width));
      document.body.removeChild(tile);
      report('done');
    };
    img.onerror = function () { report('item icon missing'); report('done'); };
    img.src = 'icons/icon-0.png?' + new Date().getTime();
  });
})();
