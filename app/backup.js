// Backups from the page: the settings dialog's "导出备份" (the desktop's save dialog, then the
// native side writes the file) and "导入备份" (the desktop's open dialog, or a backup file
// dropped onto the window), which shows what the file holds and offers to merge it or, once
// confirmed, to replace the categories and items with it; and the offer of the newest sound
// automatic backup after a damaged store was replaced at start.
(function (ui) {
  'use strict';

  var attempt = ui.attempt, toast = ui.toast, dialog = ui.dialog, t = ui.t, $ = ui.$;

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // Seconds since 1970 as the user's local date and time.
  function when(seconds) {
    var d = new Date(seconds * 1000);
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' + two(d.getHours()) + ':' +
      two(d.getMinutes());
  }

  function describe(info) {
    return t('backup.describe', when(info.time), info.categories, info.items, info.icons);
  }

  function exportBackup() {
    var chosen = attempt('Backup', 'chooseExport', null, t('backup.exportFailed'));
    if (!chosen || !chosen.path) return;
    var params = pageSettings();
    params.job = 'export';
    params.path = chosen.path;
    runJob(params, t('backup.exporting'), t('backup.exportFailed'), function (answer) {
      if (answer === 'ok') toast(t('backup.exported', chosen.path), true);
      else toast(String(answer));
    });
  }

  // The page's own settings, which its browser keeps, go into a backup beside the native ones
  // and come back with a replace.
  function pageSettings() {
    var pinyin = ui.pinyinInput();
    return { pageLook: ui.chosenLook(), pageLearnPicks: ui.learning() ? '1' : '0',
             pageHideAfterStart: ui.hideAfterStart() ? '1' : '0', pageFuzzyPinyin: pinyin.fuzzy ? '1' : '0',
             pageDoublePinyin: pinyin.scheme || '' };
  }
  function restorePageSettings(r) {
    if (typeof r.pageLook === 'string') ui.setLook(r.pageLook);
    if (typeof r.pageLearnPicks === 'string') ui.setLearning(r.pageLearnPicks !== '0');
    if (typeof r.pageHideAfterStart === 'string') ui.setHideAfterStart(r.pageHideAfterStart !== '0');
    if (typeof r.pageFuzzyPinyin === 'string' || typeof r.pageDoublePinyin === 'string') {
      var scheme = r.pageDoublePinyin;
      ui.setPinyinInput({ fuzzy: r.pageFuzzyPinyin === '1',
                          scheme: scheme && ui.doublePinyinSchemes.hasOwnProperty(scheme) ? scheme : null });
    }
  }

  // An export or import runs beside the window, which goes on answering: the page asks how it
  // stands every POLL_MS under a dialog that says what runs, and `done` gets its answer.
  var POLL_MS = 50;
  function runJob(params, title, prefix, done) {
    var started = attempt('Backup', 'begin', params, prefix);
    if (started === undefined) return;
    if (started !== 'ok') { toast(String(started)); return; }
    dialog(title, [], t('dialog.ok'), function () { return false; }, false, t('backup.wait'));
    $('dialog-ok').disabled = $('dialog-cancel').disabled = true;
    (function poll() {
      var state = attempt('Backup', 'progress', null, prefix);
      if (state && state.running) { setTimeout(poll, POLL_MS); return; }
      $('dialog-ok').disabled = $('dialog-cancel').disabled = false;
      ui.closeDialog();
      if (state && typeof state === 'object' && 'reply' in state) done(state.reply);
    })();
  }

  function runImport(path, mode) {
    runJob({ job: 'import', path: path, mode: mode }, t('backup.importing'), t('backup.importFailed'), imported);
  }

  function imported(result) {
    if (!result || typeof result !== 'object') { toast(String(result)); return; }
    restorePageSettings(result);
    ui.reload();
    var text = t('backup.imported', result.categories, result.items);
    if (result.skipped) text += t('backup.skipped', result.skipped, (result.notes || []).join(t('backup.notesSeparator')));
    text += t('backup.keptBefore');
    dialog(t('backup.importDone'), [], t('dialog.gotIt'), function () {}, false, text);
  }

  // Replacing takes the user's categories and items away: asked once more, "取消" first.
  function confirmReplace(path, info) {
    // Run once the dialog has closed: the import's own answer is a dialog too.
    dialog(t('backup.replaceTitle'), [], t('backup.replace'), function () { setTimeout(function () { runImport(path, 'replace'); }, 0); }, true,
      t('backup.replaceQuestion', info.categories, info.items));
  }

  // What the file holds, and the choice of merging or replacing; `path` chosen when not given.
  function importBackup(path) {
    if (!path) {
      var chosen = attempt('Backup', 'chooseImport', null, t('backup.importFailed'));
      path = chosen && chosen.path;
      if (!path) return;
    }
    var info = attempt('Backup', 'read', { path: path }, t('backup.importFailed'));
    if (info === undefined) return;
    if (!info || typeof info !== 'object') { toast(String(info)); return; }
    dialog(t('backup.importTitle'), [{ name: 'mode', label: t('backup.mode'), type: 'select', value: 'merge', options: [
      { value: 'merge', label: t('backup.merge') },
      { value: 'replace', label: t('backup.replaceMode') }
    ] }], t('backup.import'), function (v) {
      if (v.mode !== 'replace') { setTimeout(function () { runImport(path, 'merge'); }, 0); return true; }
      confirmReplace(path, info);
      return false;  // the question takes the dialog's place
    }, false, describe(info) + t('backup.file', path));
  }

  // After a damaged store: its notice, and the newest sound automatic backup to restore.
  function tellDamagedStore(notice) {
    var newest;
    try { newest = ui.call('Backup', 'newest'); } catch (e) { newest = null; }
    var offer = newest && newest.path ? [{ label: t('backup.restoreNewest', when(newest.time), newest.items),
                                           run: function () { confirmReplace(newest.path, newest); } }] : undefined;
    dialog(t('backup.damagedTitle'), [], t('dialog.gotIt'), function () {}, false, notice, offer);
  }

  ui.exportBackup = exportBackup;
  ui.importBackup = importBackup;
  ui.tellDamagedStore = tellDamagedStore;
  ui.backupTime = when;
})(window.ui = window.ui || {});
