// Drag commands. The callback name is stored as given: the page owns its own names.
#include "bridge/drag_command.h"

#include "common/trace.h"
#include "dropimport/import.h"

std::string dragCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Drag::" + fn);
  if (fn == "registerCallback") {
    dropimport::setCallbackName(p.get("callback"));
    return "绑定成功";
  }
  traceError("[Native] Undefined Drag::" + fn);
  return {};
}
