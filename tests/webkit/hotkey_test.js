// Runs in the shipped page once it has loaded (see hotkey_test.sh): reports, one "REPORT"
// line each, the hotkey's state, what the start told the user, and where the keyboard is each
// time the hotkey brings the window forward. After the second of those it changes the
// hotkey to Ctrl+Alt+K in the settings dialog.
(function () {
  var v = window.vantrell;
  var toast = document.getElementById('toast');
  report('toast ' + (toast.hidden ? '' : toast.textContent));
  var settings = v.call('Settings', 'getSettings');
  report('state ' + settings.state + ' ' + settings.hotkey + ' notice:' + (settings.notice || ''));
  if (settings.state === 'taken') {
    var again = v.call('Settings', 'setSettings', { hotkey: 'ctrl+alt+space' });
    report('again ' + again.result + ' ' + again.msg);
    report('done');
    return;
  }
  document.getElementById('search').addEventListener('input', function () { report('typed ' + this.value); });
  // Through the settings dialog: a text it cannot read keeps the dialog open, a good one closes it.
  function changeInTheDialog() {
    document.getElementById('btn-settings').click();
    var input = document.querySelector('#dialog-body input');
    report('dialog ' + input.value);
    input.value = 'Ctrl+Alt+Spacebar';
    document.getElementById('dialog-ok').click();
    report('refused ' + toast.textContent + ' open:' + !document.getElementById('dialog-layer').hidden);
    input.value = 'ctrl+alt+k';
    document.getElementById('dialog-ok').click();
    report('changed ' + toast.textContent + ' open:' + !document.getElementById('dialog-layer').hidden);
  }
  var shown = window.vantrellHotkey, calls = 0;
  window.vantrellHotkey = function () {
    shown();
    calls++;
    // The page's own focus arrives with the window's: look once the window is in front.
    setTimeout(function () {
      report('hotkey ' + calls + ' ' + document.activeElement.id + ' ' + document.hasFocus());
      if (calls === 2) changeInTheDialog();
    }, 300);
  };
  // Items to start from a window the hotkey brought forward: one that starts, one whose program
  // is missing.
  window.vantrellDrop({ webpage: '0', param: '', route: '/bin/', name: 'Truth', exec: 'true', className: 'NULL',
                        execNum: 0, icon: '0' });
  window.vantrellDrop({ webpage: '0', param: '', route: '/nowhere/', name: 'Lost', exec: 'lost', className: 'NULL',
                        execNum: 0, icon: '0' });
  report('ready');
})();
