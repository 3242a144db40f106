// Runs before each page script of the tests and benchmarks, in the same file (page_script in
// tests/checks.sh): the helpers those scripts share, on window.
(function () {
  // One fact for the test: the line "REPORT NAME VALUE" in the program's output.
  window.report = function (text) { console.log('REPORT ' + text); };
  // The text of each element the selector finds, in document order.
  window.texts = function (selector) {
    return Array.prototype.map.call(document.querySelectorAll(selector), function (e) { return e.textContent; });
  };
  // The page's item of that name, if there is one.
  window.item = function (name) {
    return window.ui.state.items.filter(function (it) { return it.name === name; })[0];
  };
  // A click on the category of that name in the list, as a person selects it.
  window.selectMenu = function (name) {
    Array.prototype.filter.call(document.querySelectorAll('#menus li'), function (li) {
      return li.querySelector('.name').textContent === name;
    })[0].click();
  };
})();
