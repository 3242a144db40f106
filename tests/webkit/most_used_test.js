// Runs in the shipped page once it has loaded (see most_used_test.sh) and reports what it sees
// on the console, one "REPORT" line per fact. On a fresh store it adds three items in two
// categories and starts them by double-click (three, one and none); on a store that already
// holds them, after a restart, it only reports the "常用" view.
(function () {
  function tile(name) {
    return Array.prototype.filter.call(document.querySelectorAll('#grid .item'), function (t) {
      return t.querySelector('.label').textContent === name;
    })[0];
  }
  function start(name) {
    tile(name).dispatchEvent(new MouseEvent('dblclick', { bubbles: true }));
  }
  function showMostUsed() {
    document.getElementById('view-most-used').click();
    report('title ' + document.getElementById('menu-title').textContent);
    return texts('#grid .item .label').join(',');
  }
  var v = window.vantrell;

  if (v.state.items.length) {
    report('category after restart ' + v.state.current);
    report('after restart ' + showMostUsed());
    report('done');
    return;
  }

  report('empty ' + showMostUsed() + '|' + document.querySelector('#empty .empty-title').textContent);
  var folder = TOOLS_FOLDER;  // written in by most_used_test.sh
  function drop(name, param) {
    window.vantrellDrop({ webpage: '0', param: param, route: folder, name: name, exec: 'count.sh', className: 'NULL',
                          execNum: 0, icon: '0' });
  }
  // Added in an order the counts will change. A drop while "常用" shows joins the category
  // selected before, which then shows.
  drop('Gamma', 'never');
  report('dropped into ' + document.getElementById('menu-title').textContent);
  drop('编辑器', 'editor');
  selectMenu('通用工具');
  drop("Tom's", 'tom');
  report('category ' + texts('#menu-title').join(',') + ':' + texts('#grid .item .label').join(','));

  selectMenu('本地游戏');
  start('编辑器');
  start('编辑器');
  selectMenu('通用工具');
  start("Tom's");
  selectMenu('本地游戏');
  start('编辑器');

  // An item the store no longer knows by that name: started all the same, its count only traced.
  setTimeout(function () {
    v.state.items.filter(function (it) { return it.name === 'Gamma'; })[0].name = 'Gamma renamed elsewhere';
    selectMenu('本地游戏');
    start('Gamma renamed elsewhere');
    setTimeout(function () {
      report('toast ' + (document.getElementById('toast').hidden ? 'none' : document.getElementById('toast').textContent));
      report('badge ' + document.querySelector('#view-most-used .badge').textContent);
      report('most used ' + showMostUsed());
      report('where ' + texts('#grid .item .where').join(','));
      report('selected ' + texts('#views li.selected .name').join(',') + '/' + texts('#menus li.selected').length);

      // Search keeps its match rules and ranks the hits by use.
      var search = document.getElementById('search');
      search.value = 'count.sh';
      search.dispatchEvent(new Event('input'));
      report('search ' + texts('#grid .item .label').join(','));
      search.value = '';
      search.dispatchEvent(new Event('input'));
      selectMenu('通用工具');  // the category the next start opens on
      report('done');
    }, 300);
  }, 300);
})();
