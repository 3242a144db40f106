// Runs in the shipped page (see import_test.sh): the import dialog from the empty store's
// offer, all chosen and stopped after its first program, opened again for the rest as chosen
// at first, and once more with nothing left; the settings dialog's offer. Reports what the
// dialog and the lists show.
(function () {
  var ui = window.ui, $ = ui.$;
  function rows() {
    return Array.prototype.map.call(document.querySelectorAll('#import-list .import-row'), function (r) {
      return r.querySelector('.import-name').textContent + (r.classList.contains('stored') ? '*' : '');
    }).join(',');
  }
  // The rows left unchosen that could be chosen.
  function unchosen() {
    return Array.prototype.filter.call(document.querySelectorAll('#import-list .import-row'), function (r) {
      var box = r.querySelector('input');
      return !box.checked && !box.disabled;
    }).map(function (r) { return r.querySelector('.import-name').textContent; }).join(',');
  }
  function until(test, then) {
    var t = setInterval(function () { if (test()) { clearInterval(t); then(); } }, 50);
  }
  function finished() { return !$('import-summary').hidden; }
  function names(menu) { return ui.itemsOf(menu).map(function (it) { return it.name; }).sort().join(','); }
  function iconsShown() {
    return Array.prototype.filter.call(document.querySelectorAll('#import-list .import-icon'), function (img) {
      return img.complete && img.naturalWidth === 32;
    }).length;
  }

  report('offered ' + !$('empty-import').hidden);
  $('empty-import').click();
  report('groups ' + texts('#import-list h3').join(','));
  report('listed ' + rows());
  report('into ' + $('import-menu').value);
  report('chosen ' + $('import-count').textContent + ' unchosen ' + unchosen());
  $('import-none').click();
  report('none ' + $('import-ok').disabled + ' ' + $('import-count').textContent);
  $('import-all').click();
  until(function () { return iconsShown() === document.querySelectorAll('#import-list .import-icon').length; }, function () {
    report('list icons ' + iconsShown() + ' of ' + document.querySelectorAll('#import-list .import-icon').length);
    $('import-menu').value = '学习软件';
    var call = ui.call;      // the user stops the import as soon as its first program is in
    ui.call = function (className, fnName, params) {
      var answer = call(className, fnName, params);
      if (fnName === 'addItem' && answer === 'ok') { ui.call = call; ui.cancelImport(); }
      return answer;
    };
    $('import-ok').click();
    until(finished, function () {
      report('stopped ' + ui.itemsOf('学习软件').length + ' ' + $('import-summary').textContent);
      $('import-cancel').click();
      $('empty-import').hidden || report('offer still shown');
      ui.openImport();
      report('after stop ' + rows());
      $('import-menu').value = '学习软件';
      $('import-ok').click();
      until(finished, function () {
        report('imported ' + names('学习软件'));
        $('import-cancel').click();
        ui.selectMenu('本地游戏');
        report('offered after ' + !$('empty-import').hidden);
        ui.openImport();
        var disabled = $('import-ok').disabled;
        $('import-ok').click();
        report('again ' + rows() + ' ' + disabled + ' ' + ui.state.items.length);
        $('import-cancel').click();
        $('btn-settings').click();
        report('settings ' + texts('#dialog-body button.link').join(','));
        ui.closeDialog();
        report('done');
      });
    });
  });
})();
