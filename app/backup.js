// Backups from the page: the settings dialog's "导出备份" (the desktop's save dialog, then the
// native side writes the file) and "导入备份" (the desktop's open dialog, or a backup file
// dropped onto the window), which shows what the file holds and offers to merge it or, once
// confirmed, to replace the categories and items with it; and the offer of the newest sound
// automatic backup after a damaged store was replaced at start.
(function (ui) {
  'use strict';

  var attempt = ui.attempt, toast = ui.toast, dialog = ui.dialog, t = ui.t;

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
    var answer = attempt('Backup', 'export', { path: chosen.path }, t('backup.exportFailed'));
    if (answer === undefined) return;
    if (answer === 'ok') toast(t('backup.exported', chosen.path), true);
    else toast(String(answer));
  }

  function runImport(path, mode) {
    var result = attempt('Backup', 'import', { path: path, mode: mode }, t('backup.importFailed'));
    if (result === undefined) return;
    if (!result || typeof result !== 'object') { toast(String(result)); return; }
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
