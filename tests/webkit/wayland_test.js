// Runs in the shipped page once it has loaded (see wayland_test.sh): reports, one "REPORT"
// line each, the hotkey's state, the settings dialog's advice, and every change of the page's
// visibility; then hides the window with the page's own hide button.
(function () {
  function report(text) { console.log('REPORT ' + text); }
  document.addEventListener('visibilitychange', function () { report('visibility ' + document.visibilityState); });
  var settings = window.vantrell.call('Runtime', 'getSettings');
  report('hotkey ' + settings.state);
  document.getElementById('btn-settings').click();
  report('advice ' + document.querySelector('#dialog-body p').textContent);
  document.getElementById('dialog-cancel').click();
  report('hide button ' + document.getElementById('btn-hide').title);
  var move = window.vantrell.call('Window', 'move', { movementX: '5', movementY: '5' });
  report('move ' + JSON.stringify(move));
  report('ready ' + document.visibilityState);
  setTimeout(function () { document.getElementById('btn-hide').click(); }, 200);
})();
