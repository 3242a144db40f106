// Runs in the shipped page (see backup_test.sh): the settings dialog's "导出备份…" asks the
// desktop's save dialog (a stand-in portal answers with the path) and the launcher is written
// there; then the store is changed, and "导入备份…" asks the open dialog (answered with the same
// file), shows what the file holds and merges it back.
(function () {
  var ui = window.ui, $ = ui.$;
  function link(label) {
    return Array.prototype.filter.call(document.querySelectorAll('#dialog-body button.link'), function (b) {
      return b.textContent === label;
    })[0];
  }
  function when(test, then) {
    var poll = setInterval(function () { if (!test()) return; clearInterval(poll); then(); }, 50);
  }
  $('btn-settings').click();
  link('导出备份…').click();
  when(function () { return !$('toast').hidden; }, function () {
    report('exported ' + $('toast').textContent);
    ui.call('DB', 'removeItem', { name: '备份项目', icon: '1' });
    ui.reload();
    report('removed ' + ui.state.items.length);
    $('btn-settings').click();
    link('导入备份…').click();
    when(function () { return !$('dialog-layer').hidden && $('dialog-title').textContent === '导入备份'; }, function () {
      report('holds ' + $('dialog-body').querySelector('p').textContent);
      $('dialog-ok').click();
      when(function () { return $('dialog-title').textContent === '导入完成'; }, function () {
        report('imported ' + $('dialog-body').querySelector('p').textContent);
        $('dialog-ok').click();
        report('items ' + ui.state.items.map(function (it) { return it.name; }).join(','));
        report('done');
      });
    });
  });
})();
