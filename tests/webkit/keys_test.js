// Runs in the shipped page (see keys_test.sh), which the shell drives with real key presses
// and clicks: each "REPORT await X" asks the shell for action X, and what followed is
// reported once the page has settled.
(function () {
  var ui = window.ui, state = ui.state, $ = ui.$;
  // Enter keys the page has handled (this listener runs after the page's own), and then the
  // turn after them, when a start would have been counted.
  var entersHandled = 0;
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Enter') setTimeout(function () { entersHandled++; }, 0);
  });
  function afterEnter() {
    var seen = entersHandled;
    return function () { return entersHandled > seen; };
  }
  function inside(id) {
    var r = $(id).getBoundingClientRect();
    return r.left >= 0 && r.right <= window.innerWidth && r.width > 0 ? 'inside' : 'outside ' + Math.round(r.left);
  }
  var steps = [
    function () {  // the page as loaded, with a 300-character category name
      report('hide button ' + $('btn-hide').title);
      report('layout search ' + inside('search') + ', close ' + inside('btn-close') + ', sidebar ' +
             Math.round($('sidebar').getBoundingClientRect().width));
      report('await type-alp-enter');
      return function () { return ui.uses(item('Alpha')) > 0; };
    },
    function () {
      report('started ' + ui.uses(item('Alpha')) + ' query ' + state.query);
      report('await escape-enter');
      return afterEnter();
    },
    function () {
      report('after escape ' + ui.uses(item('Alpha')) + ' query "' + state.query + '" selected ' + state.selected);
      ui.run(item('Gone'));
      report('missing program ' + ($('toast').hidden ? 'silent' : $('toast').textContent) + ', count ' + ui.uses(item('Gone')));
      ui.addWebPage();
      document.querySelector('#dialog-body input[name="name"]').value = 'Words';
      document.querySelector('#dialog-body input[name="address"]').value = 'just some words';
      $('dialog-ok').click();
      report('address ' + $('toast').textContent + ', dialog ' + ($('dialog-layer').hidden ? 'closed' : 'open'));
      ui.closeDialog();
      var li = Array.prototype.filter.call(document.querySelectorAll('#menus li'), function (l) {
        return l.querySelector('.name').textContent === '本地游戏';
      })[0].getBoundingClientRect();
      report('await click ' + Math.round(li.left + 20) + ' ' + Math.round(li.top + li.height / 2) + ' then right right');
      return function () { return state.selected === 1; };
    },
    function () {
      report('arrows after a click ' + state.shown[state.selected].name + ' focus ' + document.activeElement.id);
      report('await delete-enter');
      var enter = afterEnter();
      return function () { return enter() && $('dialog-layer').hidden; };
    },
    function () {
      report('delete then enter ' + (item('Beta') ? 'kept Beta' : 'deleted Beta'));
      ui.editSettings();
      report('await ctrl+alt+k');
      return function () { return /K$/.test(document.querySelector('#dialog-body input[name="hotkey"]').value); };
    },
    function () {
      report('hotkey field ' + document.querySelector('#dialog-body input[name="hotkey"]').value);
      ui.closeDialog();
      ui.setQuery('');
      ui.renderItems();
      $('grid').focus();
      report('await escape-hides');
      report('done');
      return null;
    }
  ];
  var waitFor = null, next = 0;
  var poll = setInterval(function () {
    if (!window.pinyinPro) return;
    if (waitFor && !waitFor()) return;
    if (next >= steps.length) { clearInterval(poll); return; }
    waitFor = steps[next++]();
    if (!waitFor) clearInterval(poll);
  }, 50);
})();
