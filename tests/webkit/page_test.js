// Runs in the shipped page once it has loaded (see page_test.sh): drives the page as a user
// would and reports what it sees on the console, one "REPORT" line per fact.
(function () {
  var v = window.vantrell;
  report('menus ' + texts('#menus li .name').join(','));

  // A category through the "new category" dialog.
  document.getElementById('btn-add-menu').click();
  document.querySelector('#dialog-body input').value = '测试分类';
  document.getElementById('dialog-ok').click();
  report('selected ' + texts('#menus li.selected .name').join(','));

  // A dropped program, as the drop callback hands it over, and a web page through its dialog.
  // The name holds markup: it must show exactly as typed, never as markup.
  window.vantrellDrop({ webpage: '0', param: '-x', route: '/usr/bin/', name: "Tom's <b>编辑器</b>", exec: 'true',
                        className: 'NULL', execNum: 0, icon: '0' });
  document.getElementById('btn-add-web').click();
  var inputs = document.querySelectorAll('#dialog-body input');
  inputs[0].value = '新闻';
  inputs[1].value = 'https://example.com/news/today';
  document.getElementById('dialog-ok').click();
  report('items ' + texts('#grid .item .label').join(','));
  report('markup ' + document.querySelectorAll('#grid .item .label *').length);

  // Adding the same name again is refused, and the user is told.
  window.vantrellDrop({ webpage: '0', param: '', route: '/usr/bin/', name: '新闻', exec: 'x', className: 'NULL',
                        execNum: 0, icon: '0' });
  report('toast ' + (document.getElementById('toast').hidden ? '' : document.getElementById('toast').textContent));

  // Search filters as one types.
  var search = document.getElementById('search');
  search.value = 'tom';
  search.dispatchEvent(new Event('input'));
  report('search ' + texts('#grid .item .label').join(','));
  search.value = '';
  search.dispatchEvent(new Event('input'));

  // Where a file dragged onto the category 通用工具 is let go (page coordinates).
  var tools = Array.prototype.filter.call(document.querySelectorAll('#menus li'), function (li) {
    return li.querySelector('.name').textContent === '通用工具';
  })[0].getBoundingClientRect();
  report('category at ' + Math.round(tools.left + 30) + ' ' + Math.round(tools.top + tools.height / 2));

  // A navigation the page starts itself: cancelled, so the page stays.
  setTimeout(function () {
    location.href = 'https://example.com/elsewhere';
    setTimeout(function () { report('still ' + location.protocol); report('done'); }, 500);
  }, 100);
})();
