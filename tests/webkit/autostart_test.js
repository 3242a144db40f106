// Runs in the shipped page (see autostart_test.sh). A start without the entry turns it on.
// A start with it reports the page's visibility, and once shown turns it off.
(function () {
  var v = window.vantrell;
  if (v.call('Settings', 'getSettings').autostart !== '1') {
    var set = v.call('Settings', 'setSettings', { autostart: '1' });
    report('on ' + set.result + ' ' + v.call('Settings', 'getSettings').autostart);
    return;
  }
  report('ready ' + document.visibilityState);
  document.addEventListener('visibilitychange', function () {
    report('visibility ' + document.visibilityState);
    if (document.visibilityState !== 'visible') return;
    var set = v.call('Settings', 'setSettings', { autostart: '0' });
    report('off ' + set.result + ' ' + v.call('Settings', 'getSettings').autostart);
  });
})();
