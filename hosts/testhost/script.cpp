// Script steps of the test host, one per line of a UTF-8 file:
//   call TEXT       page call of $call with TEXT (converted to the system code page)
//   callhex HEX     page call with the bytes given in hexadecimal (spaces allowed), untouched
//   callfile PATH   page call with the bytes of a file, untouched
// Each page call logs "reply " and the returned text in UTF-8. Empty lines and lines
// starting with '#' are skipped; an unknown step is logged as an error.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "testhost.h"

static std::string fromHex(std::string hex) {
  std::erase(hex, ' ');
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

static void runStep(const std::string& step, const std::string& arg) {
  std::string argument;
  if (step == "call") {
    argument = utf8ToSystem(arg);
  } else if (step == "callhex") {
    argument = fromHex(arg);
  } else if (step == "callfile") {
    std::ifstream in(arg, std::ios::binary);
    argument.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    logLine("error: unknown step " + step);
    return;
  }
  logLine("reply " + systemToUtf8(pageCall("$call", argument)));
}

bool runScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    runStep(line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1));
  }
  return true;
}
