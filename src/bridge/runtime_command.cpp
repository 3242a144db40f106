// Runtime commands. Starting an item and showing its file answer "ok" whatever happens:
// starting is the launcher's business and reports nothing. The settings commands answer
// their own reply (see settings.h).
#include "bridge/runtime_command.h"

#include "bridge/settings.h"
#include "common/paths.h"
#include "common/trace.h"
#include "launcher/item_launcher.h"
#include "platform/launch.h"
#include "store/item_store.h"

namespace {

void findFile(const std::string& name) {
  std::string route = itemStore.getItemField(name, "route");
  if (route.empty()) return;
  if (!paths::endsWithSeparator(route)) route += paths::separator;
  launch::showInFileManager(route + itemStore.getItemField(name, "exec"));
}

}  // namespace

std::string runtimeCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Runtime::" + fn);
  if (fn == "findFile") {
    findFile(p.get("name"));
  } else if (fn == "runItem") {
    ItemLauncher launcher;
    launcher.launch(p.get("route"), p.get("exec"), p.get("param"), p.get("webpage"));
  } else if (fn == "getSettings") {
    return getSettingsReply();
  } else if (fn == "setSettings") {
    return setSettingsReply(p);
  } else {
    traceError("[Native] Undefined Runtime::" + fn);
  }
  return "ok";
}
