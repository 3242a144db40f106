// Runs in the shipped page (see activation_bench.sh): each change of the page's visibility,
// with the wall-clock time in milliseconds at which the page saw it, and once visible the time
// of the frame after the next one (the window painted).
(function () {
  function now() { return Math.round(performance.timeOrigin + performance.now()); }
  document.addEventListener('visibilitychange', function () {
    report(document.visibilityState + ' ' + now());
    if (document.visibilityState !== 'visible') return;
    requestAnimationFrame(function () { requestAnimationFrame(function () { report('painted ' + now()); }); });
  });
  report('ready');
})();
