// Runs in the page of the program installed from the .deb once it has loaded (see
// deb_test.sh): reports the categories the page shows, then the width of the first shown
// item's icon as the browser decoded it from the user's icons, or "none" without one.
(function () {
  report('loaded ' + texts('#menus li .name').join(','));
  var tries = 0;
  // the tile's picture, decoded once more from the address the tile draws it from
  (function icon() {
    var tile = document.querySelector('#grid .item .icon:not([hidden])');
    var address = tile && /^url\("(.*)"\)$/.exec(tile.style.backgroundImage);
    if (address) {
      var img = new Image();
      img.onload = function () { report('icon ' + img.naturalWidth); };
      img.onerror = function () { report('icon none'); };
      return (img.src = address[1]);
    }
    if (++tries > 100) return report('icon none');
    setTimeout(icon, 100);
  })();
})();
