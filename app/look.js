// The page's look, dark or light: the user's choice, kept by the page's browser, else the
// system's. The browser host tells the system's where its engine does not (WebKitGTK answers
// "light" to prefers-color-scheme whatever the desktop uses) by setting
// `window.vantrellSystemLook` before any of the page's scripts run; else the engine's
// prefers-color-scheme decides. Loaded in the head, so that the first paint has the right look.
(function (ui) {
  'use strict';

  var KEY = 'vantrell.look';
  var media = window.matchMedia ? window.matchMedia('(prefers-color-scheme: dark)') : null;

  // 'system', 'light' or 'dark'.
  function chosenLook() {
    var kept = null;
    try { kept = window.localStorage.getItem(KEY); } catch (e) { kept = null; }
    return kept === 'light' || kept === 'dark' ? kept : 'system';
  }

  function systemLook() {
    var told = window.vantrellSystemLook;
    if (told === 'light' || told === 'dark') return told;
    return media && media.matches ? 'dark' : 'light';
  }

  function applyLook() {
    var chosen = chosenLook();
    document.documentElement.setAttribute('data-look', chosen === 'system' ? systemLook() : chosen);
  }

  function setLook(choice) {
    try { window.localStorage.setItem(KEY, choice === 'light' || choice === 'dark' ? choice : 'system'); } catch (e) { /* storage off: not kept */ }
    applyLook();
  }

  // The system's look changing while the page shows (where the engine tells).
  if (media && media.addEventListener) media.addEventListener('change', applyLook);
  else if (media && media.addListener) media.addListener(applyLook);
  applyLook();

  ui.chosenLook = chosenLook;
  ui.setLook = setLook;
})(window.ui = window.ui || {});
