// Runs in the page (see import_bench.sh): lists the installed programs, opens the import
// dialog, waits for the list's icons, imports all of them into the first category, and
// meanwhile probes the window with a do-nothing $call every 5 ms, timing how long each waited
// for its answer.
(function () {
  var ui = window.ui, $ = ui.$;
  var nothing = JSON.stringify({ className: 'Nothing', fnName: 'nothing' });
  var t0 = performance.now();
  ui.call('Programs', 'listInstalled');
  var list = performance.now() - t0;
  t0 = performance.now();
  ui.openImport();
  var open = performance.now() - t0;
  t0 = performance.now();
  // The import starts once the list shows its icons, as a user reading the list would start it.
  var icons = document.querySelectorAll('#import-list .import-icon');
  var waitIcons = setInterval(function () {
    if (!Array.prototype.every.call(icons, function (img) { return img.getAttribute('src'); })) return;
    clearInterval(waitIcons);
    importAll(performance.now() - t0);
  }, 20);

  var waits = [], due = 0, probing = true;
  function probe() {
    if (!probing) return;
    var now = performance.now();
    window.$call(nothing);
    waits.push(performance.now() - now + Math.max(0, now - due));
    due = performance.now() + 5;
    setTimeout(probe, 5);
  }
  function importAll(iconTime) {
  t0 = performance.now();
  $('import-ok').click();
  due = performance.now() + 5;
  setTimeout(probe, 5);
  var poll = setInterval(function () {
    if ($('import-summary').hidden) return;
    clearInterval(poll);
    probing = false;
    var total = performance.now() - t0;
    waits.sort(function (a, b) { return a - b; });
    function at(q) { return waits.length ? waits[Math.min(waits.length - 1, Math.floor(q * waits.length))] : 0; }
    report('figures list=' + list.toFixed(1) + ' open=' + open.toFixed(1) + ' icons=' + iconTime.toFixed(1) + ' import=' + total.toFixed(1) +
           ' probeMedian=' + at(0.5).toFixed(1) + ' probeP95=' + at(0.95).toFixed(1) +
           ' probeMax=' + (waits.length ? waits[waits.length - 1] : 0).toFixed(1) + ' probes=' + waits.length);
    report('done');
  }, 20);
  }
})();
