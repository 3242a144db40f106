// The page's side of the native bridge: the one native function $call (a request text in,
// a reply envelope out), write commands whose "error" answer is told to the user, and the
// reload of both lists from the native store, after which the page redraws.
(function (ui) {
  'use strict';

  function call(className, fnName, params) {
    if (typeof window.$call !== 'function') throw new Error('找不到本地接口 $call');
    var request = { className: className, fnName: fnName };
    if (params) request.param = JSON.stringify(params);
    var reply = JSON.parse(window.$call(JSON.stringify(request)));
    return reply.data;
  }

  // Runs a write command; an "error" answer is told to the user.
  function write(fnName, params, failure) {
    var answer;
    try {
      answer = call('DB', fnName, params);
    } catch (e) {
      ui.toast(String(e.message || e));
      return false;
    }
    if (answer === 'error') {
      ui.toast(failure || '操作失败');
      return false;
    }
    return true;
  }

  function reload() {
    var state = ui.state;
    try {
      var menus = call('DB', 'getMenuList');
      var items = call('DB', 'getItemList');
      state.menus = (menus && menus.menuList) || [];
      state.items = (items && items.itemList) || [];
    } catch (e) {
      ui.toast('读取数据失败：' + (e.message || e));
    }
    var names = state.menus.map(function (m) { return m.className; });
    if (names.indexOf(state.current) < 0) state.current = names.length ? names[0] : null;
    ui.render();
  }

  ui.call = call;
  ui.write = write;
  ui.reload = reload;
})(window.ui = window.ui || {});
