// Runs in the shipped page once it has loaded (see wayland_test.sh): reports, one "REPORT"
// line each, the hotkey's state, the settings dialog's advice, and every change of the page's
// visibility; then hides the window with the page's own hide button.
(function () {
  document.addEventListener('visibilitychange', function () { report('visibility ' + document.visibilityState); });
  window.addEventListener('focus', function () { report('focus ' + document.visibilityState); });
  var settings = window.vantrell.call('Settings', 'getSettings');
  var toast = document.getElementById('toast');
  report('hotkey ' + settings.state);
  report('toast ' + (toast.hidden ? '' : toast.textContent));
  report('notice ' + (settings.notice || ''));
  document.getElementById('btn-settings').click();
  var advice = document.querySelector('#dialog-body p');
  report('advice ' + (advice ? advice.textContent : ''));
  document.getElementById('dialog-cancel').click();
  report('hide button ' + document.getElementById('btn-hide').title);
  var move = window.vantrell.call('Window', 'move', { movementX: '5', movementY: '5' });
  report('move ' + JSON.stringify(move));
  report('ready ' + document.visibilityState);
  setTimeout(function () { document.getElementById('btn-hide').click(); }, 200);
})();
