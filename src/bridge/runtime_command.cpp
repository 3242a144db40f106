// Runtime commands (see runtime_command.h): the item launcher and the file manager.
#include "bridge/runtime_command.h"

#include "bridge/command_table.h"
#include "bridge/settings.h"
#include "common/paths.h"
#include "common/texts.h"
#include "common/trace.h"
#include "launcher/item_launcher.h"
#include "platform/files.h"
#include "platform/launch.h"
#include "store/item_store.h"

namespace {

using texts::Text;
using texts::tr;

std::string findFile(const JsonMap& p) {
  const std::string name = p.get("name");
  std::string route = itemStore.getItemField(name, "route");
  if (route.empty()) return "ok";
  if (!paths::endsWithSeparator(route)) route += paths::separator;
  launch::showInFileManager(route + itemStore.getItemField(name, "exec"));
  return "ok";
}

// Why nothing started, as the user reads it: a file that is not there, or a target nothing
// would open (a web page with no browser, an unknown kind of file).
std::string failedStart(const std::string& target, const std::string& webpage) {
  if (target.find_first_not_of(' ') == std::string::npos) return tr(Text::RunNoTarget);
  if (webpage != "1" && !files::exists(target)) return tr(Text::RunNotFound, {target});
  return tr(Text::RunNothingOpens, {target});
}

// "mode": "new" always starts one; "runas" starts it as administrator; otherwise a program
// that has a window already is brought back, unless the setting says no.
std::string runItem(const JsonMap& p) {
  const std::string mode = p.get("mode");
  if (mode == "runas" && !launch::canElevate()) return tr(Text::RunNoAdministrator);
  ItemLauncher launcher;
  const ItemLauncher::Mode how = mode == "runas"                    ? ItemLauncher::Mode::AsAdministrator
                                 : mode == "new" || !bringingBack() ? ItemLauncher::Mode::New
                                                                    : ItemLauncher::Mode::BringBack;
  switch (launcher.start(p.get("route"), p.get("exec"), p.get("param"), p.get("webpage"), how)) {
    case ItemLauncher::Outcome::Started:
    case ItemLauncher::Outcome::BroughtBack:
      return "ok";
    case ItemLauncher::Outcome::Refused:
      return "cancelled";
    case ItemLauncher::Outcome::Failed:
      break;
  }
  return launcher.badArguments() ? tr(Text::RunBadArguments, {launcher.arguments()})
                                 : failedStart(launcher.command(), p.get("webpage"));
}

const Command commands[] = {
    {"findFile", findFile},
    {"runItem", runItem},
};

}  // namespace

std::string runtimeCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Runtime::" + fn);
  return runCommand("Runtime", commands, fn, p, "ok");
}
