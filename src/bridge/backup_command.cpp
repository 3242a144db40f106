// Backup commands (see backup_command.h). Paths come from the page as the user chose them;
// the file of a backup is never trusted (store/backup.cpp reads it). A replace also restores the
// backup's hotkey, as the settings dialog would set it.
#include "bridge/backup_command.h"

#include <ctime>

#include "bridge/command_table.h"
#include "bridge/settings.h"
#include "common/texts.h"
#include "common/trace.h"
#include "platform/file_chooser.h"
#include "store/backup.h"
#include "store/item_store.h"

namespace {

using texts::Text;
using texts::tr;

std::string quoted(const std::string& text) { return "\"" + escapeUnicode(text) + "\""; }

std::string summaryJson(const backup::Summary& s) {
  return "\"version\":" + std::to_string(s.version) + ",\"time\":" + std::to_string(s.time) +
         ",\"categories\":" + std::to_string(s.categories) + ",\"items\":" + std::to_string(s.items) +
         ",\"icons\":" + std::to_string(s.icons);
}

std::string readReply(const JsonMap& p) {
  backup::Summary summary;
  const std::string why = backup::read(p.get("path"), summary);
  return why.empty() ? "{" + summaryJson(summary) + "}" : why;
}

// The backup's hotkey, when it has one this program knows and it differs from the one in use.
void restoreHotkey(const std::string& settings) {
  JsonMap saved;
  if (settings.empty() || !saved.parse(settings) || saved.get("hotkey").empty()) return;
  JsonMap wanted;
  wanted.put("hotkey", saved.get("hotkey"));
  setSettingsReply(wanted);
}

std::string importReply(const JsonMap& p) {
  const std::string path = p.get("path"), modeName = p.get("mode");
  if (modeName != "merge" && modeName != "replace") return tr(Text::BackupBadMode, {modeName});
  const backup::Mode mode = modeName == "merge" ? backup::Mode::Merge : backup::Mode::Replace;
  backup::Summary summary;
  if (std::string why = backup::read(path, summary); !why.empty()) return why;
  std::string why;
  if (backup::beforeChange(itemStore, settingsText(), "import", why).empty())
    return tr(Text::BackupBeforeFailed, {why});
  backup::Outcome outcome;
  if (std::string failed = backup::import(itemStore, path, mode, outcome); !failed.empty()) return failed;
  if (mode == backup::Mode::Replace) restoreHotkey(outcome.settings);
  std::string notes;
  for (const std::string& note : outcome.notes) notes += (notes.empty() ? "" : ",") + quoted(note);
  return "{\"categories\":" + std::to_string(outcome.categories) + ",\"items\":" + std::to_string(outcome.items) +
         ",\"skipped\":" + std::to_string(outcome.skipped) + ",\"notes\":[" + notes + "]}";
}

std::string suggestedName() {
  const std::time_t now = std::time(nullptr);
  char date[16] = "";
  if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%Y%m%d", local);
  return std::string("Vantrell-") + date + backup::extension;
}

std::string newestReply(const JsonMap&) {
  backup::Summary summary;
  const std::string path = backup::newestSound(itemStore.directory(), summary);
  return "{\"path\":" + quoted(path) + "," + summaryJson(summary) + "}";
}

std::string exportReply(const JsonMap& p) {
  const std::string why = backup::exportTo(itemStore, p.get("path"), settingsText());
  return why.empty() ? "ok" : why;
}

std::string chooseExport(const JsonMap&) {
  return "{\"path\":" +
         quoted(chooser::chooseSaveFile(tr(Text::ExportBackupTitle), suggestedName(), tr(Text::BackupFileKind),
                                        backup::extension, chooserWords(Text::ChooserSave))) +
         "}";
}

std::string chooseImport(const JsonMap&) {
  return "{\"path\":" +
         quoted(chooser::chooseFile(tr(Text::ImportBackupTitle), tr(Text::BackupFileKind), backup::extension,
                                    chooserWords(Text::ChooserOpen))) +
         "}";
}

const Command commands[] = {
    {"export", exportReply},        {"read", readReply},     {"import", importReply}, {"chooseExport", chooseExport},
    {"chooseImport", chooseImport}, {"newest", newestReply},
};

}  // namespace

std::string backupCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Backup::" + fn);
  return runCommand("Backup", commands, fn, p, "");
}

void keepDailyBackup() {
  if (itemStore.healed()) return;
  backup::keepDaily(itemStore, settingsText(), std::time(nullptr));
}

bool backupBeforeChange(const std::string& change) {
  std::string why;
  if (!backup::beforeChange(itemStore, settingsText(), change, why).empty()) return true;
  traceError("删除前的备份失败 : " + why);
  return false;
}
