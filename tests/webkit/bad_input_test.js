// Runs in the shipped page (see bad_input_test.sh): sends request texts no page of ours would
// send through the page's own $call and reports each answer, one "REPORT" line per row.
(function () {
  function add(name) {
    return JSON.stringify({ className: 'DB', fnName: 'addItem',
                            param: JSON.stringify({ name: name, webpage: '0', route: '/usr/bin/', exec: 'true',
                                                    param: '', className: '本地游戏', icon: '0' }) });
  }
  var deep = '';
  for (var i = 0; i < 100000; i++) deep += '[';
  var rows = [
    ['empty', ''],
    ['not JSON', 'not json at all'],
    ['10 MB', '{"className":"DB","fnName":"getMenuList","param":"' + new Array(10 * 1024 * 1024).join('x') + '"}'],
    ['NUL inside', '{"className":"DB","fnName":"getMenuList"}\u0000{"className":"Window","fnName":"close"}'],
    ['NUL in a name', add('nul\u0000name')],
    ['lone surrogates', add('lone\uD800 and \uDC00')],
    ['unpaired escapes', '{"className":"DB","fnName":"getMenuList","param":"\\uD800"}'],
    ['deep nesting', deep],
    ['quotes', add('say "hi" it\'s')],
    ['backslashes', add('C:\\dir\\')],
    ['SQL text', add("x'); DROP TABLE itemList; --")],
    ['script end', add('</script><script>alert(1)</script>')],
    ['quote-paren-semicolon', add("')-;")],
    ['unknown class', '{"className":"Nope","fnName":"x"}'],
    ['unknown command', '{"className":"DB","fnName":"dropEverything"}'],
    ['param not a string', '{"className":"DB","fnName":"addItem","param":{"name":"object param"}}'],
    ['param an array', '{"className":"DB","fnName":"addItem","param":["array","param"]}'],
    ['a throwing member', '{"className":"DB","fnName":"getMenuList","param":(function(){throw 1})()}'],
    ['a throwing valueOf', '{"className":"Window","fnName":"move","param":"{}","x":{"valueOf":function(){throw 2}}}'],
    ['plain item', add('plain item')],
  ];
  var acknowledged = 0;
  rows.forEach(function (row, n) {
    var verdict;
    try {
      var reply = JSON.parse(window.$call(row[1]));
      verdict = reply.code === '0' && reply.msg === '成功' && 'data' in reply ? 'envelope' : 'odd ' + JSON.stringify(reply);
      if (row[1].indexOf('"fnName":"addItem"') >= 0 && reply.data === 'ok') acknowledged++;
    } catch (e) {
      verdict = 'threw ' + e;
    }
    report('row ' + (n + 1) + ' ' + row[0] + ': ' + verdict);
  });
  report('acknowledged ' + acknowledged);
  report('after ' + JSON.parse(window.$call('{"className":"DB","fnName":"getMenuList"}')).data.count);
  report('done');
})();
