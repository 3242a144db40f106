// Runs in the installed program's page once it has loaded (see package_test.sh): reports the
// categories the page shows, which it asks of the program's store.
(function () {
  var names = Array.prototype.map.call(document.querySelectorAll('#menus li .name'), function (e) { return e.textContent; });
  report('loaded ' + names.join(','));
})();
