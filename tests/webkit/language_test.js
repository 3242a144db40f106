// Runs in the shipped page (see language_test.sh): the page's own texts, a native reason, a
// search's announcement and the settings dialog, in whatever language the page is in; where
// the page is Chinese by the system's language, English is then chosen in the dialog.
(function () {
  var ui = window.ui;
  function $(id) { return document.getElementById(id); }
  report('lang ' + document.documentElement.lang);
  report('placeholder ' + $('search').placeholder);
  report('buttons ' + [$('btn-settings').title, $('btn-min').getAttribute('aria-label'), $('btn-close').title,
                       $('grid').getAttribute('aria-label')].join('|'));
  report('empty ' + document.querySelector('.empty-title').textContent + '|' +
         document.querySelector('.empty-hint').textContent);
  report('menus ' + texts('#menus li .name').join('|'));
  report('native ' + ui.call('Backup', 'read', { path: '/nonexistent.vantrell-backup' }));
  window.vantrell.addItem({ name: 'Example', webpage: '1', route: 'https://example.com/', exec: '' });
  $('search').value = 'exa';
  ui.setQuery('exa');
  ui.renderItems();
  setTimeout(function () {  // the announcement waits for typing to pause
    report('found ' + [$('announce').textContent, $('menu-title').textContent, $('count').textContent].join('|'));
  }, 700);
  setTimeout(function () { report('shown'); }, 1500);  // the screenshot of the page, the splash gone
  setTimeout(function () {
    ui.editSettings();
    var select = document.querySelector('#dialog-body select[name=language]');
    report('settings ' + $('dialog-title').textContent + '|' +
           Array.prototype.map.call(select.options, function (o) { return o.textContent; }).join('|'));
    report('choice ' + select.value);
    report('ready');  // the screenshot, with the dialog open
    setTimeout(function () {
      if (document.documentElement.lang === 'zh-CN' && select.value === '') {
        select.value = 'en';
        ui.submitDialog();  // the page loads itself again, in English
        report('chose en');
      } else {
        ui.closeDialog();
      }
      report('done');
    }, 800);
  }, 2200);
})();
