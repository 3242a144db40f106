// Runs in the page (see page_bench.sh): the mean $call round trip over 2,000 calls for a class
// that does nothing and for DB getMenuList, reported on the console. performance.now() moves
// in whole milliseconds here, so only means over many calls say anything.
(function () {
  console.log('BENCH loaded');
  function mean(request) {
    var text = JSON.stringify(request);
    for (var i = 0; i < 200; i++) window.$call(text);  // warm up
    var start = performance.now();
    for (var j = 0; j < 2000; j++) window.$call(text);
    return ((performance.now() - start) / 2000).toFixed(3);
  }
  console.log('BENCH nothing-mean-ms ' + mean({ className: 'Nothing', fnName: 'nothing' }));
  console.log('BENCH menulist-mean-ms ' + mean({ className: 'DB', fnName: 'getMenuList' }));
  console.log('BENCH done');
})();
