// Runs in the shipped page once it has loaded (see hotkey_test.sh): reports, one "REPORT"
// line each, the hotkey's state, what the start told the user, and where the keyboard is each
// time the hotkey brings the window forward. After the second of those it changes the
// hotkey to Ctrl+Alt+K, as the settings dialog does.
(function () {
  function report(text) { console.log('REPORT ' + text); }
  var v = window.vantrell;
  var toast = document.getElementById('toast');
  report('toast ' + (toast.hidden ? '' : toast.textContent));
  var settings = v.call('Runtime', 'getSettings');
  report('state ' + settings.state + ' ' + settings.hotkey + ' notice:' + (settings.notice || ''));
  if (settings.state === 'taken') {
    var again = v.call('Runtime', 'setSettings', { hotkey: 'ctrl+alt+space' });
    report('again ' + again.result + ' ' + again.msg);
    report('done');
    return;
  }
  document.getElementById('search').addEventListener('input', function () { report('typed ' + this.value); });
  var shown = window.vantrellHotkey, calls = 0;
  window.vantrellHotkey = function () {
    shown();
    calls++;
    // The page's own focus arrives with the window's: look once the window is in front.
    setTimeout(function () {
      report('hotkey ' + calls + ' ' + document.activeElement.id + ' ' + document.hasFocus());
      if (calls === 2) {
        var answer = v.call('Runtime', 'setSettings', { hotkey: 'Ctrl+Alt+K' });
        report('changed ' + answer.result + ' ' + answer.hotkey);
      }
    }, 300);
  };
  report('ready');
})();
