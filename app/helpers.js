// Pure helpers of the page: no DOM, no native calls, so Node's test runner can load this
// file as it is (tests/page/). In the page it fills the shared namespace `ui`; under Node it
// is a module with the same members.
(function (ui) {
  'use strict';

  // Whether an item's name, file or folder contains the query, ignoring case.
  function matches(item, q) {
    q = q.toLowerCase();
    return [item.name, item.exec, item.route].some(function (t) { return String(t || '').toLowerCase().indexOf(q) >= 0; });
  }

  // The first character, whole even when it lies outside the BMP (a surrogate pair).
  function firstCharacter(text) {
    return (text.match(/^[\ud800-\udbff][\udc00-\udfff]|^[\s\S]/) || ['?'])[0];
  }

  // A web address is kept as its start (up to the last "/") and the rest.
  function splitAddress(address) {
    var start = address.indexOf('//');
    var slash = address.lastIndexOf('/');
    if (start < 0 || slash < start + 2) return { route: address, exec: '' };
    return { route: address.slice(0, slash + 1), exec: address.slice(slash + 1) };
  }

  // A web address as typed: "https://" is added when it names no scheme; what is then no
  // absolute address (words, a host without a dot) gives the reason instead.
  function webAddress(text) {
    var a = String(text || '').replace(/^\s+|\s+$/g, '');
    if (!a) return { error: '网址不能为空' };
    if (/\s/.test(a)) return { error: '网址不能含有空格' };
    var scheme = /^([a-z][a-z0-9+.-]*):/i.exec(a);
    if (scheme && !/^[a-z][a-z0-9+.-]*:\/\//i.test(a) && /^\d+$/.test(a.slice(scheme[0].length).split('/')[0]))
      scheme = null;  // "example.com:8080" is a host and a port, not a scheme
    if (!scheme) a = 'https://' + a;
    else if (a.length === scheme[0].length) return { error: '网址不完整：' + a };
    var host = /^[a-z][a-z0-9+.-]*:\/\/([^\/?#]*)/i.exec(a);
    if (host) {
      var name = host[1].replace(/^[^@]*@/, '').replace(/:\d*$/, '');
      if (!/^\[[0-9a-f:.]+\]$/i.test(name) && name !== 'localhost' && !/^[^.]+(\.[^.]+)+$/.test(name) &&
          !(scheme && /^file$/i.test(scheme[1]) && name === ''))
        return { error: '网址无效：' + a };
    }
    return { address: a };
  }

  // A new icon number lies above every number in use.
  function nextIcon(items) {
    var top = 0;
    items.forEach(function (it) { var n = parseInt(it.icon, 10); if (n > top) top = n; });
    return String(top + 1);
  }

  // An item's count of starts; what is no count, or below zero, counts as never started.
  function uses(item) {
    var n = Math.floor(Number(item && item.execNum));
    return n > 0 ? n : 0;
  }

  // The items, more-started first; items started equally often keep their order.
  function byUse(items) {
    return items.map(function (it, i) { return { item: it, uses: uses(it), at: i }; })
      .sort(function (a, b) { return b.uses - a.uses || a.at - b.at; })
      .map(function (e) { return e.item; });
  }

  // The items started at least once, more-started first, at most `limit` of them.
  function mostUsed(items, limit) {
    return byUse(items.filter(function (it) { return uses(it) > 0; })).slice(0, limit);
  }

  ui.matches = matches;
  ui.uses = uses;
  ui.byUse = byUse;
  ui.mostUsed = mostUsed;
  ui.firstCharacter = firstCharacter;
  ui.splitAddress = splitAddress;
  ui.webAddress = webAddress;
  ui.nextIcon = nextIcon;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
