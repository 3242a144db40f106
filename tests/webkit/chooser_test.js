// Runs in the shipped page (see chooser_test.sh): the page's "+ 程序" button asks the desktop's
// chooser, which a stand-in portal answers with two files; both become items of the selected
// category. Then the shell right-clicks the empty grid of an empty category and the page
// reports the menu offered there.
(function () {
  var ui = window.ui, state = ui.state, $ = ui.$;
  function names() { return ui.itemsOf(state.current).map(function (it) { return it.name; }).sort().join(','); }
  document.getElementById('btn-add-program').click();
  var poll = setInterval(function () {
    if (ui.itemsOf('本地游戏').length < 2) return;
    clearInterval(poll);
    report('added ' + names());
    ui.selectMenu('学习软件');
    var grid = $('grid').getBoundingClientRect();
    report('await right-click ' + Math.round(grid.left + grid.width / 2) + ' ' + Math.round(grid.top + 60));
    var menu = setInterval(function () {
      if ($('menu-popup').hidden) return;
      clearInterval(menu);
      report('menu ' + Array.prototype.map.call(document.querySelectorAll('#menu-popup button'), function (b) {
        return b.textContent;
      }).join(','));
      report('done');
    }, 50);
  }, 50);
})();
