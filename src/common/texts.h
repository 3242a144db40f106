// The words the program says to a person (message boxes, the settings' notices, the reasons
// of an import or a start that failed, the store's recovery notice, the file choosers), in
// Simplified Chinese and in English: one row per text, both languages side by side in
// texts.cpp, so that no text exists in one language only. Traces for developers, command
// names, the store's data and the reply envelope's "msg" are not among them.
//
// The language in force is the user's choice (the setting "language": "zh" or "en") where it
// names one, else the system's (platform/language.h).
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>

namespace texts {

enum class Language { Chinese, English };

// Every text, in the order of the table's rows.
enum class Text {
  // the program's start
  MessageCaption,
  NoMainWindow,
  NoInstanceMark,
  SplashLoading,
  // the store
  DefaultCategory1,
  DefaultCategory2,
  DefaultCategory3,
  DefaultCategory4,
  StoreDamagedNotKept,
  StoreDamagedKept,
  StoreRecovered,
  StoreNotRecovered,
  StoreNotWritten,
  // backups
  BackupNoneChosen,
  BackupNotFound,
  BackupTableMissing,
  BackupNotABackup,
  BackupDamaged,
  BackupViewOrTrigger,
  BackupStrangeTable,
  BackupComputedColumns,
  BackupNewerFormat,
  BackupTooLarge,
  BackupCountsDiffer,
  BackupNoPlaceChosen,
  BackupNotWritten,
  BackupUnreadable,
  BackupIconNotWritten,
  BackupStoreNotWritten,
  BackupBadMode,
  BackupBeforeFailed,
  BackupBadJob,
  BackupJobRunning,
  BackupStoreUnopened,
  SkippedBadCategoryName,
  SkippedSameCategoryName,
  SkippedBadItemName,
  SkippedCategoryMissing,
  SkippedBadItemRecord,
  SkippedSameItemName,
  SkippedItemExists,
  SkippedBadIcon,
  // starting items
  RunNoTarget,
  RunNotFound,
  RunNothingOpens,
  RunNoAdministrator,
  RunBadArguments,
  // importing files
  ImportNoFile,
  ImportNotFound,
  ImportBadShortcut,
  ImportNoName,
  // the settings and the hotkey
  HotkeyTaken,
  HotkeyRefused,
  HotkeyNoKey,
  HotkeyUnreadable,
  HotkeyChooseAnother,
  HotkeyRetryOrChooseAnother,
  HotkeyStillInUse,
  HotkeyInvalid,
  HotkeyDescription,
  NoticeSeparator,
  AutostartNotOn,
  AutostartNotOff,
  SettingsNotSaved,
  // the file choosers
  ChooseProgramsTitle,
  ExportBackupTitle,
  ImportBackupTitle,
  BackupFileKind,
  ChooserOpen,
  ChooserSave,
  ChooserAdd,
  ChooserCancel,
  ChooserAllFiles,
  ChooserPrograms,
  Count
};

struct Row {
  Text key;
  const char* zh;
  const char* en;
};

// The table: one row per Text, in its order.
const Row* rows();
constexpr size_t rowCount = size_t(Text::Count);

// The user's choice: "zh", "en", or anything else (nothing chosen) for the system's.
void choose(const std::string& choice);
Language language();
// "zh" or "en": the language in force, as the page is told it.
const char* languageCode();

// The text in the language in force, each "%1".."%9" in it replaced by that argument.
std::string tr(Text key, std::initializer_list<std::string> arguments = {});
// The same in a given language.
std::string tr(Language language, Text key, std::initializer_list<std::string> arguments = {});

}  // namespace texts
