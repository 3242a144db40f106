// Icons commands (see icons_command.h). Only names an icon of the store can have are told:
// "icon-", decimal digits, ".png", so nothing else of the folder reaches the page.
#include "bridge/icons_command.h"

#include "bridge/command_table.h"
#include "common/globals.h"
#include "platform/files.h"

namespace {

// N of "icon-N.png", or empty for any other name.
std::string iconNumber(const std::string& file) {
  static const std::string head = "icon-", tail = ".png";
  if (file.size() <= head.size() + tail.size() || file.compare(0, head.size(), head) != 0 ||
      file.compare(file.size() - tail.size(), tail.size(), tail) != 0)
    return "";
  std::string n = file.substr(head.size(), file.size() - head.size() - tail.size());
  for (char c : n)
    if (c < '0' || c > '9') return "";
  return n;
}

std::string present(const JsonMap&) {
  std::string out = "{\"icons\":[";
  bool first = true;
  for (const std::string& file : files::listFiles(iconsDirectory)) {
    const std::string n = iconNumber(file);
    if (n.empty()) continue;
    out += (first ? "\"" : ",\"") + n + "\"";
    first = false;
  }
  return out + "]}";
}

const Command commands[] = {
    {"present", present},
};

}  // namespace

std::string iconsCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Icons::" + fn);
  return runCommand("Icons", commands, fn, p, "");
}
