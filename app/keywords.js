// Web searches by keyword: a web page whose address holds %s is a search engine, and a query
// made of its keyword, a space and some words opens the address with the words in place of
// %s. Pure: no DOM, no native calls, so Node's test runner loads this file as it is
// (tests/page/). In the page it fills the shared namespace `ui`; under Node it is a module
// with the same members.
(function (ui) {
  'use strict';

  // The page's words: its texts.js, loaded before this file in the page, a module under Node.
  var texts = ui.t ? ui : require('./texts.js');

  // A keyword, then at least one space (a full-width one too), then the words.
  var KEYWORD_QUERY = /^\s*(\S+)\s+([\s\S]*)$/;

  // The address of a web page item whose address holds %s, else null: only a web page is
  // opened by its address, so a program with %s in its path is no engine.
  function engineAddress(item) {
    if (!item || String(item.webpage) !== '1') return null;
    var address = String(item.route || '') + String(item.exec || '');
    return address.indexOf('%s') >= 0 ? address : null;
  }

  // Whether `keyword` (lower case) names the engine: its aliases when it has any, else the
  // initials of its name as the caller reads them.
  function isKeywordOf(item, keyword, initialsOf) {
    var aliases = [];
    (item.aliases || []).forEach(function (a) {
      a = a == null ? '' : String(a).replace(/^\s+|\s+$/g, '').toLowerCase();
      if (a) aliases.push(a);
    });
    if (aliases.length) return aliases.indexOf(keyword) >= 0;
    var initials = initialsOf && item.name ? initialsOf(String(item.name)) : '';
    return !!initials && String(initials).toLowerCase() === keyword;
  }

  // The web search a query asks for: { item, words, address, label }, or null. The first
  // engine in the items' order wins a keyword two of them share. The words are put in the
  // address percent-encoded as UTF-8, so "&", "#" or "?" among them stay words.
  function keywordSearch(items, query, initialsOf) {
    var m = KEYWORD_QUERY.exec(query == null ? '' : String(query));
    var words = m ? m[2].replace(/\s+$/, '') : '';
    if (!words) return null;
    var keyword = m[1].toLowerCase();
    for (var i = 0; i < (items || []).length; i++) {
      var item = items[i], address = engineAddress(item);
      if (address === null || !isKeywordOf(item, keyword, initialsOf)) continue;
      var encoded;
      try {
        encoded = encodeURIComponent(words);
      } catch (e) {
        return null;  // a lone surrogate half has no UTF-8 form: nothing to search for
      }
      return {
        item: item,
        words: words,
        address: address.split('%s').join(encoded),
        label: texts.t('keyword.label', item.name, words)
      };
    }
    return null;
  }

  // Common engines, offered to a user who asks for them, as items to add: each alias is
  // typed before the words. A new list each time, the caller may change it. The page's
  // language ('zh' unless 'en') chooses the list: names and sites its users would expect.
  function defaultSearchEngines(language) {
    if (language === 'en') return [
      { name: 'Google', webpage: '1', address: 'https://www.google.com/search?q=%s', aliases: ['gg'] },
      { name: 'Bing', webpage: '1', address: 'https://www.bing.com/search?q=%s', aliases: ['by'] },
      { name: 'DuckDuckGo', webpage: '1', address: 'https://duckduckgo.com/?q=%s', aliases: ['dd'] },
      { name: 'Wikipedia', webpage: '1', address: 'https://en.wikipedia.org/w/index.php?search=%s', aliases: ['wk'] },
      { name: 'YouTube', webpage: '1', address: 'https://www.youtube.com/results?search_query=%s', aliases: ['yt'] },
      { name: 'GitHub', webpage: '1', address: 'https://github.com/search?q=%s', aliases: ['gh'] }
    ];
    return [
      { name: '百度', webpage: '1', address: 'https://www.baidu.com/s?wd=%s', aliases: ['bd'] },
      { name: '必应', webpage: '1', address: 'https://cn.bing.com/search?q=%s', aliases: ['by'] },
      { name: '谷歌', webpage: '1', address: 'https://www.google.com/search?q=%s', aliases: ['gg'] },
      { name: '维基百科', webpage: '1', address: 'https://zh.wikipedia.org/w/index.php?search=%s', aliases: ['wk'] },
      { name: '哔哩哔哩', webpage: '1', address: 'https://search.bilibili.com/all?keyword=%s', aliases: ['bl'] },
      { name: '知乎', webpage: '1', address: 'https://www.zhihu.com/search?q=%s', aliases: ['zh'] }
    ];
  }

  ui.keywordSearch = keywordSearch;
  ui.defaultSearchEngines = defaultSearchEngines;
})(typeof window !== 'undefined' ? (window.ui = window.ui || {}) : module.exports);
