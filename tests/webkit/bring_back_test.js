// Runs in the shipped page (see bring_back_test.sh): says when the page is there.
(function () {
  report('ready');
})();
