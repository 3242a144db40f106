// Runs in the shipped page (see a11y_test.sh): says when its lists are in and when a search
// typed by the shell has been announced.
(function () {
  var state = window.ui.state;
  var poll = setInterval(function () {
    if (state.items.length && !window.__ready) { window.__ready = true; report('ready'); }
    if (state.query === 'tool' && state.selected === 0 && document.getElementById('announce').textContent) {
      clearInterval(poll);
      report('announced ' + document.getElementById('announce').textContent);
    }
  }, 50);
})();
