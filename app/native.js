// The page's side of the native bridge: the one native function $call (a request text in,
// a reply envelope out), calls whose failure is told to the user, write commands whose
// "error" answer is told too, and the reload of both lists (with what find by typing keeps)
// from the native store, after which the page redraws.
(function (ui) {
  'use strict';

  function call(className, fnName, params) {
    if (typeof window.$call !== 'function') throw new Error(ui.t('native.missing'));
    var request = { className: className, fnName: fnName };
    if (params) request.param = JSON.stringify(params);
    var reply = JSON.parse(window.$call(JSON.stringify(request)));
    return reply.data;
  }

  // A call whose failure to reach the native side is told to the user: its answer, or
  // `undefined` when it failed.
  function attempt(className, fnName, params, prefix) {
    try {
      return call(className, fnName, params);
    } catch (e) {
      ui.toast((prefix || '') + String(e.message || e));
      return undefined;
    }
  }

  // Runs a write command; an "error" answer is told to the user.
  function write(fnName, params, failure) {
    var answer = attempt('DB', fnName, params);
    if (answer === undefined) return false;
    if (answer === 'error') {
      ui.toast(failure || ui.t('write.failed'));
      return false;
    }
    return true;
  }

  // A call whose failure nobody is told of: its answer, or null.
  function quietly(className, fnName) {
    try {
      return call(className, fnName);
    } catch (e) {
      return null;
    }
  }

  // What find by typing keeps beside the items (aliases, learned picks); a native side without
  // it leaves the search as it was, and nobody is told.
  function findData() {
    var data = quietly('Find', 'getData');
    return data && typeof data === 'object' ? data : null;
  }

  // The icon numbers whose files exist, or null when the native side cannot tell (every icon
  // is then drawn as a picture).
  function iconsPresent() {
    var data = quietly('Icons', 'present');
    return data && data.icons instanceof Array ? data.icons : null;
  }

  function reload() {
    var menus = attempt('DB', 'getMenuList', null, ui.t('read.failed'));
    var items = menus === undefined ? undefined : attempt('DB', 'getItemList', null, ui.t('read.failed'));
    if (items !== undefined) ui.setLists((menus && menus.menuList) || [], (items && items.itemList) || [], findData());
    ui.iconsChanged(iconsPresent());
    ui.render();
  }

  ui.call = call;
  ui.attempt = attempt;
  ui.write = write;
  ui.reload = reload;
})(window.ui = window.ui || {});
