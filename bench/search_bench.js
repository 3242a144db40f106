// Runs in the page (see search_bench.sh): types a fixed list of queries into the search box,
// one character at a time, clearing the box after each, and reports per keystroke (the
// clearing included) the input handler's own work (from the
// input event to its return: match, rank, update the DOM) and the time to the results on
// screen (from the input event to the second animation frame after it, so one whole frame
// interval is always included). The pinyin library is waited for when the page has one.
(function () {
  console.log('BENCH loaded');
  // Besides names typed as people do, broad keystrokes: a first letter and a character that
  // most names hold, each followed by clearing the box, which redraws the category (the two
  // redraw the most).
  var queries = ['wx', 'weixin', 'tool', 'vsc', '编辑', 'zz9', 'chrome', 'e', '1'];
  var box = document.getElementById('search');
  var keys = [];
  queries.forEach(function (q) {
    for (var i = 1; i <= q.length; i++) keys.push(q.slice(0, i));
    keys.push('');
  });
  var handler = [], painted = [];
  function type(k) {
    if (k === keys.length) return finish();
    box.value = keys[k];
    var start = performance.now();
    box.dispatchEvent(new Event('input'));
    var work = performance.now() - start;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        handler.push(work);
        painted.push(performance.now() - start);
        setTimeout(function () { type(k + 1); }, 20);
      });
    });
  }
  function median(list) {
    var s = list.slice().sort(function (a, b) { return a - b; });
    var m = s.length >> 1;
    return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
  }
  function finish() {
    // Each keystroke's figures, for the worst keystroke's median over starts.
    console.log('BENCH keys ' + JSON.stringify(keys.map(function (key, i) {
      return [key, Math.round(handler[i] * 10) / 10, Math.round(painted[i] * 10) / 10];
    })));
    console.log('BENCH handler-median-ms ' + median(handler).toFixed(1));
    console.log('BENCH painted-median-ms ' + median(painted).toFixed(1));
    console.log('BENCH done');
  }
  var waited = 0;
  (function ready() {
    // The new page loads pinyin after its first paint; an old page has none to wait for.
    if (window.pinyinPro || !window.ui || !window.ui.usePinyin || waited > 5000) return type(0);
    waited += 50;
    setTimeout(ready, 50);
  })();
})();
