// Runs in the shipped page (see activation_bench.sh): each change of the page's visibility,
// with the wall-clock time in milliseconds at which the page saw it.
(function () {
  document.addEventListener('visibilitychange', function () {
    report(document.visibilityState + ' ' + Math.round(performance.timeOrigin + performance.now()));
  });
  report('ready');
})();
