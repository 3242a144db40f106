// Runs in the page (see backup_bench.sh): exports the launcher to BENCH_FILE and imports that
// file back by replace, each as the page runs them (Backup begin, then progress every 50 ms),
// and meanwhile probes the window with a do-nothing $call every 5 ms, timing how long each
// waited for its answer (its timer's lateness plus the call).
(function () {
  var ui = window.ui;
  var nothing = JSON.stringify({ className: 'Nothing', fnName: 'nothing' });
  var figures = [];

  function job(name, params, then) {
    var waits = [], probing = true, t0 = performance.now(), due = t0 + 5;
    function probe() {
      if (!probing) return;
      var now = performance.now();
      window.$call(nothing);
      waits.push(performance.now() - now + Math.max(0, now - due));
      due = performance.now() + 5;
      setTimeout(probe, 5);
    }
    var started = ui.call('Backup', 'begin', params);
    if (started !== 'ok') { report('failed ' + name + ': ' + started); return; }
    setTimeout(probe, 5);
    (function poll() {
      var state = ui.call('Backup', 'progress');
      if (state.running) { setTimeout(poll, 50); return; }
      probing = false;
      var ok = name === 'export' ? state.reply === 'ok' : state.reply && state.reply.items === 10000;
      if (!ok) { report('failed ' + name + ': ' + JSON.stringify(state.reply)); return; }
      waits.sort(function (a, b) { return a - b; });
      function at(q) { return waits.length ? waits[Math.min(waits.length - 1, Math.floor(q * waits.length))] : 0; }
      figures.push(name + '=' + (performance.now() - t0).toFixed(1), name + 'ProbeMedian=' + at(0.5).toFixed(1),
                   name + 'ProbeMax=' + (waits.length ? waits[waits.length - 1] : 0).toFixed(1), name + 'Probes=' + waits.length);
      then();
    })();
  }

  // Once the page has settled: the index of 10,000 names it makes after its first paint
  // would be counted as the job's otherwise.
  setTimeout(function () {
    job('export', { job: 'export', path: BENCH_FILE }, function () {
      job('import', { job: 'import', path: BENCH_FILE, mode: 'replace' }, function () {
        report('figures ' + figures.join(' '));
        report('done');
      });
    });
  }, 3000);
})();
