// The page's Runtime commands: an item started, or its file shown in the file manager.
//   findFile {"name"}                          shows the named item's file selected in the file
//                                              manager: "ok" whatever happens
//   runItem {"route","exec","param","webpage","mode"}  starts the item ("mode" "new": always a
//       new start; "runas": as administrator; otherwise a program with a window already is
//       brought back, unless the settings say no): "ok" when something was started or brought
//       back, "cancelled" when the user refused a start as administrator, else the reason as the
//       page shows it ("无法启动：…")
// Any other command: "ok", nothing done.
#pragma once
#include <string>

#include "common/json_map.h"

std::string runtimeCommand(const std::string& fnName, const JsonMap& params);
