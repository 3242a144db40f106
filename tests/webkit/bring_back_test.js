// Runs in the shipped page (see bring_back_test.sh): the item's context menu with its keys,
// and each copy and "show in folder" the keys ask for (the folder only reported: no file
// manager is opened here).
(function () {
  var ui = window.ui;
  ui.itemPopup(item('Window'), 10, 10);
  report('menu ' + texts('#menu-popup button').slice(0, 5).join('|'));
  ui.closePopup();
  var copy = ui.copyText;
  ui.copyText = function (text) { report('copied ' + text); return copy(text); };
  ui.showFile = function (it) { report('folder ' + it.name); };
  report('ready');
})();
