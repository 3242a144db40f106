// Runs in the shipped page (see record.sh): a user's session through the page's own controls,
// so that the host records the page calls it makes. Adds, renames, moves and deletes a
// category; drops a program, adds a web page, edits, moves, searches, starts, shows and
// deletes items. Names hold characters whose code page 936 trail byte is "\" or "|".
(function () {
  var ui = window.ui, state = ui.state;
  function fill(values) {
    Object.keys(values).forEach(function (name) {
      document.querySelector('#dialog-body input[name="' + name + '"]').value = values[name];
    });
    document.getElementById('dialog-ok').click();
  }
  function choose(label) {
    Array.prototype.filter.call(document.querySelectorAll('#menu-popup button'), function (b) {
      return b.firstChild.textContent === label;
    })[0].click();
  }

  document.getElementById('btn-add-menu').click();
  fill({ name: '收藏 運動' });
  window.vantrellDrop({ webpage: '0', param: '-x "a b"', route: '/bin/', name: '淺色 編輯器', exec: 'true',
                       className: 'NULL', execNum: 0, icon: '0' });
  document.getElementById('btn-add-web').click();
  fill({ name: '誠品 新聞', address: 'https://example.com/誠品/today?q=a|b' });

  ui.menuPopup('收藏 運動', 10, 10);
  choose('重命名');
  fill({ name: '錦標 收藏' });
  ui.menuPopup('錦標 收藏', 10, 10);
  choose('上移');

  ui.editItem(item('淺色 編輯器'));
  fill({ name: '淺色 編輯器 2', param: '--dir "C:\\淺色"' });
  var search = document.getElementById('search');
  search.value = '編輯';
  search.dispatchEvent(new Event('input'));
  search.value = '';
  search.dispatchEvent(new Event('input'));
  ui.run(item('淺色 編輯器 2'));

  setTimeout(function () {
    ui.itemPopup(item('淺色 編輯器 2'), 10, 10);
    choose('打开所在位置');
    ui.itemPopup(item('淺色 編輯器 2'), 10, 10);
    choose('移到 通用工具');
    ui.itemPopup(item('誠品 新聞'), 10, 10);
    choose('删除');
    document.getElementById('dialog-ok').click();
    selectMenu('通用工具');
    ui.itemPopup(item('淺色 編輯器 2'), 10, 10);
    choose('删除');
    document.getElementById('dialog-ok').click();
    ui.menuPopup('錦標 收藏', 10, 10);
    choose('删除分类');
    document.getElementById('dialog-ok').click();
    report('menus ' + state.menus.map(function (m) { return m.className; }).join(','));
    report('done');
  }, 300);
})();
