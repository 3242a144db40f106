// Runs in the page of the program installed from the .deb once it has loaded (see
// deb_test.sh): reports the categories the page shows, then the width of the first shown
// item's icon as the browser decoded it from the user's icons, or "none" without one.
(function () {
  report('loaded ' + texts('#menus li .name').join(','));
  var tries = 0;
  (function icon() {
    var img = document.querySelector('#grid .item img.icon[src]');
    if (img && img.complete && img.naturalWidth > 0) return report('icon ' + img.naturalWidth);
    if (++tries > 100) return report('icon none');
    setTimeout(icon, 100);
  })();
})();
