// Runs in the shipped page (see call_channel_test.sh): reports how $call is bound (a native
// function from the web process extension, or the script of the scheme fallback) and that it
// answers, then waits to be ended.
(function () {
  report('binding ' + (/\[native code\]/.test(String(window.$call)) ? 'native' : 'script'));
  var reply = JSON.parse(window.$call(JSON.stringify({ className: 'DB', fnName: 'getMenuList' })));
  report('menus ' + reply.data.menuList.map(function (m) { return m.className; }).join(','));
  report('done');
})();
