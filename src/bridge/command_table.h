// What every command class is: a table of (command name, handler), looked up by the class's own
// function. A class adds a command with one row; the answer of each is written beside its class's
// declaration, in the class's header.
#pragma once
#include <cstddef>
#include <string>

#include "common/json_map.h"
#include "common/trace.h"

struct Command {
  const char* name;
  std::string (*handler)(const JsonMap& params);
};

// The answer of the command named `fn` in `table`; for a name the table does not hold,
// "[Native] Undefined CLASS::FN" goes to the error trace and `unknown` is the answer.
template <size_t N>
std::string runCommand(const char* className, const Command (&table)[N], const std::string& fn, const JsonMap& p,
                       const char* unknown) {
  for (const Command& c : table)
    if (fn == c.name) return c.handler(p);
  traceError(std::string("[Native] Undefined ") + className + "::" + fn);
  return unknown;
}
