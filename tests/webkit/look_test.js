// Runs in the shipped page (see look_test.sh): the look the page took, and the background it
// paints; where the system's look shows and nothing was chosen, choosing dark.
(function () {
  var root = document.documentElement;
  function look() { return root.getAttribute('data-look') + ' ' + getComputedStyle(document.body).backgroundColor; }
  report('look ' + look());
  setTimeout(function () {
    if (window.ui.chosenLook() === 'system' && root.getAttribute('data-look') === 'light') {
      window.ui.setLook('dark');
      report('chosen ' + look());
    }
    report('done');
  }, 500);  // after the screenshot
})();
