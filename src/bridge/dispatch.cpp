// Request envelope -> command class handler -> reply envelope.
//
// The class names are matched byte for byte, in a fixed order. A known class whose
// handler is not in the table answers empty data like an unknown one, but is not reported.
#include "bridge/dispatch.h"

#include "bridge/backup_command.h"
#include "bridge/db_command.h"
#include "bridge/drag_command.h"
#include "bridge/find_command.h"
#include "bridge/icons_command.h"
#include "bridge/js_call.h"
#include "bridge/network_command.h"
#include "bridge/programs_command.h"
#include "bridge/runtime_command.h"
#include "bridge/settings.h"
#include "bridge/window_command.h"
#include "common/trace.h"

namespace {

struct CommandClass {
  const char* name;
  CommandHandler handler;
};

const CommandClass commandClasses[] = {
    {"Network", networkCommand},
    {"Window", windowCommand},
    {"DB", dbCommand},
    {"Drag", dragCommand},
    {"Runtime", runtimeCommand},
    // Beyond the five: the program's settings, programs added without dragging, what find by
    // typing keeps in the store.
    {"Settings", settingsCommand},
    {"Programs", programsCommand},
    {"Find", findCommand},
    // The launcher saved to one file and restored from it.
    {"Backup", backupCommand},
    // Which item icon files exist.
    {"Icons", iconsCommand},
};

std::string runHandler(const std::string& className, const std::string& fnName, const JsonMap& params) {
  for (const CommandClass& c : commandClasses)
    if (className == c.name) return c.handler ? c.handler(fnName, params) : std::string();
  traceError("未声明 Native 方法 - " + className);
  return {};
}

std::string reply(const JsonMap& request) {
  JsonMap params;
  std::string param = request.get("param");
  if (!param.empty()) params.parse(param);
  JsonMap answer;
  answer.put("data", runHandler(request.get("className"), request.get("fnName"), params));
  answer.put("code", "0");
  answer.put("msg", "成功");
  return answer.stringify();
}

}  // namespace

std::string dispatchRequest(const std::string& requestText) {
  JsonMap request;
  if (!requestText.empty()) request.parse(requestText);
  return reply(request);
}

void dispatchCall(host::Handle args, host::Handle ret) {
  JsArgs in(args);
  JsReturn out(ret);
  out.setString(reply(in.getMap(0)));
}

void ELIB_CALL callNative(host::Handle args, host::Handle ret) { dispatchCall(args, ret); }
