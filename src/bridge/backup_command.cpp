// Backup commands (see backup_command.h). Paths come from the page as the user chose them;
// the file of a backup is never trusted (store/backup.cpp reads it). A replace also restores the
// backup's hotkey, as the settings dialog would set it.
#include "bridge/backup_command.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>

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

// The page's own settings (its look, how pinyin is typed, learning, hiding after a start),
// which its browser keeps: an export takes them from the page into the backup's settings, and
// a replace gives them back to the page to keep again.
constexpr const char* pageSettings[] = {"pageLook", "pageLearnPicks", "pageHideAfterStart", "pageFuzzyPinyin",
                                        "pageDoublePinyin"};

std::string withPageSettings(const std::string& settings, const JsonMap& p) {
  JsonMap all;
  if (!settings.empty() && !all.parse(settings)) return settings;
  bool any = false;
  for (const char* key : pageSettings)
    if (p.find(key) > 0) {
      all.put(key, p.get(key));
      any = true;
    }
  return any ? all.stringify() : settings;
}

// The page's settings a backup's settings text holds, as members of a reply: ",KEY:TEXT...".
std::string pageSettingsOf(const std::string& settings) {
  JsonMap all;
  if (settings.empty() || !all.parse(settings)) return "";
  std::string members;
  for (const char* key : pageSettings)
    if (all.find(key) > 0) members += std::string(",\"") + key + "\":" + quoted(all.get(key));
  return members;
}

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

// An import into `store`: the reply, and the backup's settings text for a replace, whose
// hotkey is then restored on the window's thread.
std::string importInto(ItemStore& store, const std::string& settings, const JsonMap& p, std::string& restored) {
  const std::string path = p.get("path"), modeName = p.get("mode");
  if (modeName != "merge" && modeName != "replace") return tr(Text::BackupBadMode, {modeName});
  const backup::Mode mode = modeName == "merge" ? backup::Mode::Merge : backup::Mode::Replace;
  backup::Summary summary;
  if (std::string why = backup::read(path, summary); !why.empty()) return why;
  std::string why;
  if (backup::beforeChange(store, settings, "import", why).empty()) return tr(Text::BackupBeforeFailed, {why});
  backup::Outcome outcome;
  if (std::string failed = backup::import(store, path, mode, outcome); !failed.empty()) return failed;
  if (mode == backup::Mode::Replace) restored = outcome.settings;
  std::string notes;
  for (const std::string& note : outcome.notes) notes += (notes.empty() ? "" : ",") + quoted(note);
  return "{\"categories\":" + std::to_string(outcome.categories) + ",\"items\":" + std::to_string(outcome.items) +
         ",\"skipped\":" + std::to_string(outcome.skipped) + ",\"notes\":[" + notes + "]}";
}

// A replace's reply with the page's settings the backup held, its hotkey restored. On the
// window's thread: reading JSON takes the script engine, which on win32 is a COM object of
// that thread's.
std::string afterImport(std::string reply, const std::string& restored) {
  restoreHotkey(restored);
  const std::string members = pageSettingsOf(restored);
  if (members.empty() || reply.empty() || reply.front() != '{' || reply.back() != '}') return reply;
  reply.pop_back();
  return reply + members + "}";
}

std::string importReply(const JsonMap& p) {
  std::string restored;
  std::string reply = importInto(itemStore, settingsText(), p, restored);
  return afterImport(std::move(reply), restored);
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

std::string exportFrom(ItemStore& store, const std::string& settings, const JsonMap& p) {
  const std::string why = backup::exportTo(store, p.get("path"), settings);
  return why.empty() ? "ok" : why;
}

std::string exportReply(const JsonMap& p) { return exportFrom(itemStore, withPageSettings(settingsText(), p), p); }

// One export or import on a thread of its own, with a connection of its own to the store, so
// that the window answers the page meanwhile: thousands of items take a good part of a second.
// Only the job's thread touches its store; the rest is read once `done` says it has ended.
struct Job {
  std::thread thread;
  std::atomic<bool> done{false};
  std::string reply, restored;
  ~Job() {
    if (thread.joinable()) thread.join();  // an import is whole or nothing: let it end
  }
};
std::unique_ptr<Job> job;

// The job's reply once it has ended ({"running":false,"reply":REPLY}, the reply as export or
// import gives it), else {"running":true}; {"running":false} without a job.
std::string progressReply(const JsonMap&) {
  if (!job) return "{\"running\":false}";
  if (!job->done) return "{\"running\":true}";
  job->thread.join();
  const std::string reply = afterImport(job->reply, job->restored);
  job.reset();
  return "{\"running\":false,\"reply\":" + (!reply.empty() && reply[0] == '{' ? reply : quoted(reply)) + "}";
}

std::string beginReply(const JsonMap& p) {
  const std::string kind = p.get("job");
  if (kind != "export" && kind != "import") return tr(Text::BackupBadJob, {kind});
  if (job && job->done) progressReply(p);  // a page that went away never took its reply: the job is over
  if (job) return tr(Text::BackupJobRunning);
  job = std::make_unique<Job>();
  Job* running = job.get();
  // The settings are read here: the job's thread reads no JSON (see afterImport).
  const std::string settings = kind == "export" ? withPageSettings(settingsText(), p) : settingsText();
  running->thread = std::thread([running, kind, p, directory = itemStore.directory(), settings] {
    ItemStore store(directory);
    if (!store.openBeside())
      running->reply = tr(Text::BackupStoreUnopened);
    else
      running->reply =
          kind == "export" ? exportFrom(store, settings, p) : importInto(store, settings, p, running->restored);
    store.close();
    running->done = true;
  });
  return "ok";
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
    {"chooseImport", chooseImport}, {"newest", newestReply}, {"begin", beginReply},   {"progress", progressReply},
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
