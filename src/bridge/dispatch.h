// The page's one native function: callNative hands each call of $call to dispatchCall,
// which reads the request envelope, runs the command class's handler and answers with the
// reply envelope {"data":...,"code":"0","msg":"成功"} (strings escaped as \uXXXX).
#pragma once
#include <string>

#include "common/json_map.h"
#include "host/host_api.h"

// A command class handler: (command name, parameters) -> the reply's data text.
using CommandHandler = std::string (*)(const std::string& fnName, const JsonMap& params);

// The request text (system code page) in, the reply envelope text out.
std::string dispatchRequest(const std::string& requestText);

void dispatchCall(host::Handle args, host::Handle ret);
void ELIB_CALL callNative(host::Handle args, host::Handle ret);
