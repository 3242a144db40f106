// Programs commands (see programs_command.h).
#include "bridge/programs_command.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "bridge/command_table.h"
#include "bridge/settings.h"
#include "common/texts.h"
#include "common/trace.h"
#include "dropimport/import.h"
#include "launcher/item_launcher.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/installed.h"
#include "platform/shortcuts.h"
#include "store/item_store.h"

namespace {

using texts::Text;
using texts::tr;

std::string chooseFiles(const JsonMap&) {
  const std::vector<std::string> chosen =
      chooser::chooseFiles(tr(Text::ChooseProgramsTitle), chooserWords(Text::ChooserAdd));
  std::string list;
  // Each path is escaped and quoted, with a comma only before the second and later ones: paths a
  // and b give ["a","b"] with count 2, and a cancelled dialog gives count 0 and an empty array.
  for (const std::string& path : chosen) list += (list.empty() ? "\"" : ",\"") + escapeUnicode(path) + "\"";
  return "{\"count\":" + std::to_string(chosen.size()) + ",\"paths\":[" + list + "]}";
}

std::string listInstalled(const JsonMap&) {
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  std::string list;
  std::vector<installed::Program> programs = installed::list();
  // Ordered by name, then by path, so two programs with the same name keep one order between
  // calls.
  std::sort(programs.begin(), programs.end(), [](const installed::Program& a, const installed::Program& b) {
    return std::tie(a.name, a.path) < std::tie(b.name, b.path);
  });
  for (const installed::Program& program : programs) {
    shortcuts::Shortcut link;
    shortcuts::read(program.path, link);
    std::string route, exec;
    splitTarget(link.target, route, exec);
    // A program counts as stored when any stored item that is not a web page has its shortcut's
    // route, exec and arguments; the items are loaded once above, not once per program.
    const bool stored = std::any_of(items.begin(), items.end(), [&](const ItemRecord& r) {
      return !r.webpage && r.route == route && r.exec == exec && r.param == link.arguments;
    });
    JsonMap entry;
    entry.put("path", program.path);
    entry.put("name", program.name);
    entry.put("group", program.group);
    entry.put("target", link.target);
    entry.put("arguments", link.arguments);
    entry.put("stored", stored ? "1" : "0");
    // A comma goes only between entries, and every program is written, so count matches the
    // array's length.
    if (!list.empty()) list += ',';
    list += entry.stringify();
  }
  return "{\"count\":" + std::to_string(programs.size()) + ",\"programs\":[" + list + "]}";
}

std::string importFile(const JsonMap& p) {
  const std::string path = p.get("path");
  if (path.empty()) return tr(Text::ImportNoFile);
  if (!files::exists(path)) return tr(Text::ImportNotFound, {path});
  std::string description = describeFile(path, p.get("name"));
  if (!description.empty()) return description;
  // When describeFile found no description, a shortcut's failure is reported as a bad shortcut and
  // any other file's as having no name.
  return tr(shortcuts::isShortcut(path) ? Text::ImportBadShortcut : Text::ImportNoName, {path});
}

// Plain text for the reply envelope.
std::string programIcon(const JsonMap& p) {
  static const char digits[] = "0123456789abcdef";
  const std::string bytes = fileIconPng(p.get("path"), 0);
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // High nibble first, in lowercase: byte 0x8A becomes "8a", so the text is twice the PNG's
  // length, and an empty PNG gives "".
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

std::string commandLine(const JsonMap& p) {
  ItemLauncher launcher;
  // Only prepare is called here, never start; the reply is the launcher's command text.
  launcher.prepare(p.get("route"), p.get("exec"), p.get("param"), p.get("webpage"));
  return launcher.commandText();
}

const Command commands[] = {
    {"chooseFiles", chooseFiles}, {"commandLine", commandLine}, {"listInstalled", listInstalled},
    {"programIcon", programIcon}, {"importFile", importFile},
};

}  // namespace

std::string programsCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Programs::" + fn);
  return runCommand("Programs", commands, fn, p, "");
}
