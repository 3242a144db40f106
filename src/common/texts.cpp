// The table of the program's words, Chinese and English in one row each, and the language in
// force. Placeholders are "%1".."%9": '%' and the digits are never a trail byte of code page
// 936 (whose trail bytes start at 0x40) nor part of a UTF-8 sequence, so a byte-wise scan
// finds only them.
#include "common/texts.h"

#include <atomic>

#include "platform/language.h"

namespace texts {
namespace {

using T = Text;

// Each row's key must equal its place in Text, because tr indexes by key and does not search. A
// text added to Text needs its row at the same place here, or the checks below stop the build.
constexpr Row table[] = {
    {T::MessageCaption, "提示", "Vantrell"},
    {T::NoMainWindow, "无法创建主窗口，程序将退出。", "The main window could not be made. Vantrell will now close."},
    {T::NoInstanceMark, "初始化失败！请以管理员权限运行菜单！\r\n否则将导致很多功能的限制或出错！",
     "Vantrell could not start properly. Please run it as administrator.\r\nOtherwise many of its functions may be "
     "limited or fail."},
    {T::SplashLoading, "载入中，请耐心等待。", "Loading, please wait."},

    {T::DefaultCategory1, "本地游戏", "Games"},
    {T::DefaultCategory2, "通用工具", "Tools"},
    {T::DefaultCategory3, "网络应用", "Internet"},
    {T::DefaultCategory4, "学习软件", "Learning"},
    {T::StoreDamagedNotKept, "数据文件已损坏，且无法另存，更改不会被保存：%1",
     "The data file is damaged and could not be set aside; changes will not be saved: %1"},
    {T::StoreDamagedKept, "数据文件已损坏，原文件已另存为 %1", "The data file is damaged; it was kept as %1"},
    {T::StoreRecovered, "；从中恢复了 %1 个分类、%2 个项目。", "; %1 categories and %2 items were recovered from it."},
    {T::StoreNotRecovered, "，其中的内容未能恢复。", ", and nothing in it could be recovered."},
    {T::StoreNotWritten, "，但无法写出新的数据文件。", ", but no new data file could be written."},

    {T::BackupNoneChosen, "没有选择备份文件", "No backup file was chosen"},
    {T::BackupNotFound, "找不到备份文件：%1", "The backup file was not found: %1"},
    {T::BackupTableMissing, "备份文件不完整：缺少表 %1", "The backup file is incomplete: the table %1 is missing"},
    {T::BackupNotABackup, "这不是 Vantrell 备份文件", "This is not a Vantrell backup file"},
    {T::BackupDamaged, "备份文件已损坏（不完整或被改动过），未导入任何内容",
     "The backup file is damaged (incomplete or altered); nothing was imported"},
    {T::BackupViewOrTrigger, "备份文件含有不应有的视图或触发器，未导入",
     "The backup file holds views or triggers it should not have; it was not imported"},
    {T::BackupStrangeTable, "备份文件含有不应有的表 %1，未导入",
     "The backup file holds a table it should not have, %1; it was not imported"},
    {T::BackupComputedColumns, "备份文件的表 %1 含有计算列，未导入",
     "The backup file's table %1 has computed columns; it was not imported"},
    {T::BackupNewerFormat, "这个备份来自更新版本的 Vantrell（格式 %1），请先更新程序",
     "This backup comes from a newer version of Vantrell (format %1); please update the program first"},
    {T::BackupTooLarge, "备份文件过大（%1 个项目），未导入",
     "The backup file is too large (%1 items); it was not imported"},
    {T::BackupCountsDiffer, "备份文件中的数目与其记录不符（不完整或被改动过），未导入任何内容",
     "The backup file's counts do not match its records (incomplete or altered); nothing was imported"},
    {T::BackupNoPlaceChosen, "没有选择保存位置", "No place to save was chosen"},
    {T::BackupNotWritten, "无法写出备份：%1", "The backup could not be written: %1"},
    {T::BackupUnreadable, "备份文件无法读取，未导入任何内容",
     "The backup file could not be read; nothing was imported"},
    {T::BackupIconNotWritten, "无法写出图标文件，未导入任何内容：%1",
     "An icon file could not be written; nothing was imported: %1"},
    {T::BackupStoreNotWritten, "无法写入数据文件，未导入任何内容",
     "The data file could not be written; nothing was imported"},
    {T::BackupBadMode, "导入方式无效：%1", "Unknown way of importing: %1"},
    {T::BackupBeforeFailed, "无法先备份现有数据，未导入：%1",
     "The data as it is could not be backed up first; nothing was imported: %1"},
    {T::BackupBadJob, "备份任务无效：%1", "Unknown backup job: %1"},
    {T::BackupJobRunning, "已有备份任务在进行", "A backup job is running already"},
    {T::BackupStoreUnopened, "无法打开数据文件", "The data file could not be opened"},
    {T::SkippedBadCategoryName, "%1 个分类的名称无效", "%1 categories with an invalid name"},
    {T::SkippedSameCategoryName, "%1 个分类重名", "%1 categories with a name used twice"},
    {T::SkippedBadItemName, "%1 个项目的名称或路径无效", "%1 items with an invalid name or path"},
    {T::SkippedCategoryMissing, "%1 个项目所在的分类不在备份中", "%1 items whose category is not in the backup"},
    {T::SkippedBadItemRecord, "%1 个项目的记录无效", "%1 items with an invalid record"},
    {T::SkippedSameItemName, "%1 个项目重名", "%1 items with a name used twice"},
    {T::SkippedItemExists, "%1 个项目已存在（目标和参数相同）",
     "%1 items that exist already (the same target and arguments)"},
    {T::SkippedBadIcon, "%1 个图标不是可用的 PNG 图片（或过大），未导入",
     "%1 icons that are no usable PNG picture (or too large), not imported"},

    {T::RunNoTarget, "无法启动：没有目标", "Cannot start: there is no target"},
    {T::RunNotFound, "无法启动：找不到 %1", "Cannot start: not found: %1"},
    {T::RunNothingOpens, "无法启动：没有程序能打开 %1", "Cannot start: no program can open %1"},
    {T::RunNoAdministrator, "无法启动：此系统不能以管理员身份启动",
     "Cannot start: this system cannot start programs as administrator"},
    {T::RunBadArguments, "无法启动：启动参数无法解析 %1", "Cannot start: the arguments cannot be read: %1"},

    {T::ImportNoFile, "无法导入：没有文件", "Cannot import: there is no file"},
    {T::ImportNotFound, "无法导入：找不到 %1", "Cannot import: not found: %1"},
    {T::ImportBadShortcut, "无法导入：快捷方式无法读取 %1", "Cannot import: the shortcut cannot be read: %1"},
    {T::ImportNoName, "无法导入：没有名称 %1", "Cannot import: it has no name: %1"},

    {T::HotkeyTaken, "快捷键 %1 已被其他程序占用", "The hotkey %1 is taken by another program"},
    {T::HotkeyRefused, "桌面没有允许快捷键 %1", "The desktop did not allow the hotkey %1"},
    {T::HotkeyNoKey, "键盘上没有 %1 键", "The keyboard has no %1 key"},
    {T::HotkeyUnreadable, "设置中的快捷键“%1”无法识别，已改用 %2",
     "The hotkey \"%1\" in the settings cannot be read; %2 is used instead"},
    {T::HotkeyChooseAnother, "，可在设置中另选一个", "; choose another one in the settings"},
    {T::HotkeyRetryOrChooseAnother, "，可在设置中重试或另选一个", "; try again or choose another one in the settings"},
    {T::HotkeyStillInUse, "，仍使用 %1", "; %1 is still in use"},
    {T::HotkeyInvalid, "无法识别的快捷键“%1”，请写成 Ctrl+Alt+Space 这样的组合（Ctrl、Alt 或 Win 加一个键）",
     "Unknown hotkey \"%1\": write a combination such as Ctrl+Alt+Space (Ctrl, Alt or Win and one key)"},
    {T::HotkeyDescription, "显示或隐藏 Vantrell 窗口", "Show or hide the Vantrell window"},
    {T::NoticeSeparator, "；", "; "},
    {T::AutostartNotOn, "无法设置开机启动", "Starting with the system could not be turned on"},
    {T::AutostartNotOff, "无法取消开机启动", "Starting with the system could not be turned off"},
    {T::SettingsNotSaved, "无法保存设置", "The settings could not be saved"},

    {T::ChooseProgramsTitle, "添加程序", "Add programs"},
    {T::ExportBackupTitle, "导出备份", "Export a backup"},
    {T::ImportBackupTitle, "导入备份", "Import a backup"},
    {T::BackupFileKind, "Vantrell 备份", "Vantrell backup"},
    {T::ChooserOpen, "打开", "Open"},
    {T::ChooserSave, "保存", "Save"},
    {T::ChooserAdd, "添加", "Add"},
    {T::ChooserCancel, "取消", "Cancel"},
    {T::ChooserAllFiles, "所有文件", "All files"},
    {T::ChooserPrograms, "程序和快捷方式", "Programs and shortcuts"},
};
// A missing or extra row changes the count and stops the build; this check alone cannot catch two
// rows that are swapped.
static_assert(sizeof table / sizeof table[0] == rowCount, "one row per text");

// The row of each key is the key's place: checked once for the whole table at compile time.
constexpr bool inOrder() {
  // Runs as a constant expression, so a row out of place is a compile error, not a wrong text at
  // run time; for example, rows 4 and 5 swapped fail at i = 4.
  for (size_t i = 0; i < rowCount; ++i)
    if (size_t(table[i].key) != i) return false;
  return true;
}
static_assert(inOrder(), "the rows follow the order of Text");

// The user's choice, read by a backup job's thread as well: 0 none (the system's), 1 Chinese,
// 2 English.
std::atomic<int> chosen{0};

}  // namespace

// The table has static storage, so the pointer stays valid for the program's life, with rowCount
// rows behind it.
const Row* rows() { return table; }

// The comparison is exact: "zh" gives 1, "en" gives 2, and any other text, "ZH" and the empty
// string included, gives 0, so the system's language decides.
void choose(const std::string& choice) { chosen = choice == "zh" ? 1 : choice == "en" ? 2 : 0; }

// Reads chosen afresh on each call; with nothing chosen, it asks the system each time rather than
// keeping its answer.
Language language() {
  if (chosen == 1) return Language::Chinese;
  if (chosen == 2) return Language::English;
  // The system's language counts only when nothing is chosen; a system that systemIsChinese does
  // not report as Chinese gets English.
  return language::systemIsChinese() ? Language::Chinese : Language::English;
}

// Returns literals of static storage, so the caller may keep the pointer. It follows language(),
// not the raw choice, so with nothing chosen it still names one of the two.
const char* languageCode() { return language() == Language::Chinese ? "zh" : "en"; }

std::string tr(Language which, Text key, std::initializer_list<std::string> arguments) {
  // A key past the table (Count itself, or a value cast from outside the enum) falls back to row
  // 0, the message caption, rather than reading past the end.
  const Row& row = table[size_t(key) < rowCount ? size_t(key) : 0];
  // Any Language but Chinese reads the English column.
  const std::string pattern = which == Language::Chinese ? row.zh : row.en;
  std::string out;
  // This is only a first guess: arguments can make the result longer, and dropped placeholders can
  // make it shorter.
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // n is the argument index: '1'..'9' give 0..8, and any other byte gives 9 or more, since a
    // byte below '1' wraps to a huge size_t. At the last byte, with nothing after it, n is 9. For
    // example, "%0" gives size_t(-1), so it is copied as it stands.
    const size_t n = i + 1 < pattern.size() ? size_t(pattern[i + 1] - '1') : 9;
    // A '%' not followed by 1..9, including one at the very end, falls through and is copied as
    // text.
    if (pattern[i] == '%' && n < 9) {
      // A placeholder with no argument for it is dropped, both bytes: tr on "%1 and %2" with {"a"}
      // gives "a and ".
      if (n < arguments.size()) out += arguments.begin()[n];
      // Skips the digit, which the loop's own ++i would otherwise copy next.
      ++i;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

// The language is looked up at each call, so texts built after a choose follow it at once.
std::string tr(Text key, std::initializer_list<std::string> arguments) { return tr(language(), key, arguments); }

}  // namespace texts
