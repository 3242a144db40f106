// Backups from the page: the settings dialog's "导出备份" (the desktop's save dialog, then the
// native side writes the file) and "导入备份" (the desktop's open dialog, or a backup file
// dropped onto the window), which shows what the file holds and offers to merge it or, once
// confirmed, to replace the categories and items with it; and the offer of the newest sound
// automatic backup after a damaged store was replaced at start.
(function (ui) {
  'use strict';

  var attempt = ui.attempt, toast = ui.toast, dialog = ui.dialog, $ = ui.$;

  function two(n) { return (n < 10 ? '0' : '') + n; }

  // Seconds since 1970 as the user's local date and time.
  function when(seconds) {
    var d = new Date(seconds * 1000);
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' + two(d.getHours()) + ':' +
      two(d.getMinutes());
  }

  function describe(info) {
    return '备份时间：' + when(info.time) + '。其中有 ' + info.categories + ' 个分类、' + info.items + ' 个项目、' +
      info.icons + ' 个图标。';
  }

  function exportBackup() {
    var chosen = attempt('Backup', 'chooseExport', null, '无法导出：');
    if (!chosen || !chosen.path) return;
    var params = pageSettings();
    params.job = 'export';
    params.path = chosen.path;
    runJob(params, '正在导出备份', '无法导出：', function (answer) {
      if (answer === 'ok') toast('已导出备份：' + chosen.path, true);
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
    dialog(title, [], '确定', function () { return false; }, false, '请稍候……');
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
    runJob({ job: 'import', path: path, mode: mode }, '正在导入备份', '无法导入：', imported);
  }

  function imported(result) {
    if (!result || typeof result !== 'object') { toast(String(result)); return; }
    restorePageSettings(result);
    ui.reload();
    var text = '已导入 ' + result.categories + ' 个分类、' + result.items + ' 个项目。';
    if (result.skipped) text += '未导入 ' + result.skipped + ' 项：' + (result.notes || []).join('；') + '。';
    text += '导入前的数据已自动备份在程序的 Bin/backups 文件夹中。';
    dialog('导入完成', [], '知道了', function () {}, false, text);
  }

  // Replacing takes the user's categories and items away: asked once more, "取消" first.
  function confirmReplace(path, info) {
    // Run once the dialog has closed: the import's own answer is a dialog too.
    dialog('用备份替换', [], '替换', function () { setTimeout(function () { runImport(path, 'replace'); }, 0); }, true,
      '现有的分类和项目将换成备份中的 ' + info.categories + ' 个分类、' + info.items + ' 个项目。' +
      '替换前的数据会先自动备份。确定替换吗？');
  }

  // What the file holds, and the choice of merging or replacing; `path` chosen when not given.
  function importBackup(path) {
    if (!path) {
      var chosen = attempt('Backup', 'chooseImport', null, '无法导入：');
      path = chosen && chosen.path;
      if (!path) return;
    }
    var info = attempt('Backup', 'read', { path: path }, '无法导入：');
    if (info === undefined) return;
    if (!info || typeof info !== 'object') { toast(String(info)); return; }
    dialog('导入备份', [{ name: 'mode', label: '导入方式', type: 'select', value: 'merge', options: [
      { value: 'merge', label: '合并：保留现有的，加入备份中没有的' },
      { value: 'replace', label: '替换：现有的分类和项目换成备份中的' }
    ] }], '导入', function (v) {
      if (v.mode !== 'replace') { setTimeout(function () { runImport(path, 'merge'); }, 0); return true; }
      confirmReplace(path, info);
      return false;  // the question takes the dialog's place
    }, false, describe(info) + '文件：' + path);
  }

  // After a damaged store: its notice, and the newest sound automatic backup to restore.
  function tellDamagedStore(notice) {
    var newest;
    try { newest = ui.call('Backup', 'newest'); } catch (e) { newest = null; }
    var offer = newest && newest.path ? [{ label: '从最近的自动备份恢复（' + when(newest.time) + '，' + newest.items + ' 个项目）…',
                                           run: function () { confirmReplace(newest.path, newest); } }] : undefined;
    dialog('数据文件已损坏', [], '知道了', function () {}, false, notice, offer);
  }

  ui.exportBackup = exportBackup;
  ui.importBackup = importBackup;
  ui.tellDamagedStore = tellDamagedStore;
  ui.backupTime = when;
})(window.ui = window.ui || {});
