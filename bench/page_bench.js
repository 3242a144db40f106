// Runs in the page (see page_bench.sh): times $call round trips and reports on the console.
(function () {
  console.log('BENCH loaded');
  var request = JSON.stringify({ className: 'DB', fnName: 'getMenuList' });
  var times = [];
  var start = performance.now();
  for (var i = 0; i < 1000; i++) {
    var t = performance.now();
    window.$call(request);
    times.push(performance.now() - t);
  }
  var mean = (performance.now() - start) / 1000;
  times.sort(function (a, b) { return a - b; });
  console.log('BENCH call-median-ms ' + times[500].toFixed(3) + ' p90 ' + times[900].toFixed(3) + ' mean ' + mean.toFixed(3));
  console.log('BENCH done');
})();
