// Drag commands (see drag_command.h).
#include "bridge/drag_command.h"

#include "bridge/command_table.h"
#include "common/trace.h"
#include "dropimport/import.h"

namespace {

std::string registerCallback(const JsonMap& p) {
  dropimport::setCallbackName(p.get("callback"));
  return "绑定成功";
}

const Command commands[] = {
    {"registerCallback", registerCallback},
};

}  // namespace

std::string dragCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Drag::" + fn);
  return runCommand("Drag", commands, fn, p, "");
}
