// Runs in the shipped page (see window_place_test.sh): says when the page is there.
(function () {
  report('ready');
})();
