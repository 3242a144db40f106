// Script steps of the test host, one per line of a UTF-8 file:
//   call TEXT         page call of $call with TEXT (converted to the system code page)
//   callhex HEX       page call with the bytes given in hexadecimal (spaces allowed), untouched
//   callfile PATH     page call with the bytes of a file, untouched
//   navigate URL      asks the event handler about a navigation; logs "verdict URL N"
//   drop PATH         a file dropped on the browser: navigates to PATH's file:/// address,
//                     percent-encoded in UTF-8 as a browser writes it; logs "verdict URL N"
//                     and "drop took US" (microseconds the program took to answer)
//   exists PATH       logs "exists PATH 1" or "exists PATH 0"
//   resize W H        resizes the program's top-level window
//   state             logs "state X Y W H visible|hidden iconic|normal" of that window
//   scale DPI X Y W H  tells that window it is on a monitor of DPI with the rectangle X Y W H
//                     suggested (win32); logs "scale DPI " and the splash's children's sizes
//   wait MS           waits before the next step
//   waitfile PATH     waits (up to a minute) until PATH exists
//   log TEXT          writes TEXT to the log, to mark a point
//   foreground        logs "foreground 1" when the program's window is the active one, else 0
//   keys COMBO        presses COMBO ("ctrl+alt+space") as keyboard input; logs "keys COMBO 1|0"
//   holdkey COMBO     holds COMBO as a hotkey of its own; logs "holdkey COMBO 1|0"
// Each page call logs "reply " and the returned text in UTF-8. Empty lines and lines
// starting with '#' are skipped; an unknown step is logged as an error. Started from the
// browser's creation, the steps run from the program's message loop, one timer tick apart.
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "testhost.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <glib.h>
#include <sys/stat.h>
#endif

namespace {

struct Step {
  std::string name, arg;
};

std::vector<Step> steps;
size_t nextStep = 0;
std::chrono::steady_clock::time_point waitStarted;

std::string fromHex(std::string hex) {
  std::erase(hex, ' ');
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

bool fileExists(const std::string& path) {
  std::ifstream f(path);
  return bool(f);
}

// The address a browser navigates to for a dropped file (PATH in UTF-8, "\\" or "/").
std::string fileAddress(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  if (path.empty() || path[0] != '/') out += '/';  // C:\x -> file:///C:/x
  for (unsigned char c : path) {
    if (c == '\\') c = '/';
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/:-._~", c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::vector<Step> readSteps(const std::string& path, bool& ok) {
  std::vector<Step> out;
  std::ifstream in(path, std::ios::binary);
  ok = bool(in);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    out.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
  }
  return out;
}

// Runs one step; returns the delay in milliseconds before the next (-1: run this step again
// after a short while).
int runStep(const Step& s) {
  std::string argument;
  if (s.name == "call") {
    argument = utf8ToSystem(s.arg);
  } else if (s.name == "callhex") {
    argument = fromHex(s.arg);
  } else if (s.name == "callfile") {
    std::ifstream in(s.arg, std::ios::binary);
    argument.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (s.name == "navigate") {
    logLine("verdict " + s.arg + " " + num(navigate(utf8ToSystem(s.arg))));
    return 20;
  } else if (s.name == "drop") {
    const std::string url = fileAddress(s.arg);
    const auto start = std::chrono::steady_clock::now();
    const int32_t verdict = navigate(url);
    const auto took = std::chrono::steady_clock::now() - start;
    logLine("verdict " + url + " " + num(verdict));
    logLine("drop took " + num(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    return 20;
  } else if (s.name == "exists") {
    logLine("exists " + s.arg + " " + (fileExists(utf8ToSystem(s.arg)) ? "1" : "0"));
    return 0;
  } else if (s.name == "resize") {
    int w = 0, h = 0;
    std::sscanf(s.arg.c_str(), "%d %d", &w, &h);
    resizeWindow(w, h);
    return 200;
  } else if (s.name == "scale") {
    int dpi = 0, x = 0, y = 0, w = 0, h = 0;
    std::sscanf(s.arg.c_str(), "%d %d %d %d %d", &dpi, &x, &y, &w, &h);
    logLine("scale " + num(dpi) + " " + changeScale(dpi, x, y, w, h));
    return 200;
  } else if (s.name == "state") {
    logLine("state " + windowState());
    return 20;
  } else if (s.name == "wait") {
    return std::atoi(s.arg.c_str());
  } else if (s.name == "waitfile") {
    if (fileExists(s.arg)) return 20;
    if (std::chrono::steady_clock::now() - waitStarted > std::chrono::seconds(60)) {
      logLine("error: no file " + s.arg);
      return 20;
    }
    return -1;
  } else if (s.name == "foreground") {
    logLine(std::string("foreground ") + (windowInFront() ? "1" : "0"));
    return 20;
  } else if (s.name == "keys") {
    logLine("keys " + s.arg + " " + (pressKeys(s.arg) ? "1" : "0"));
    return 200;
  } else if (s.name == "holdkey") {
    logLine("holdkey " + s.arg + " " + (holdKeys(s.arg) ? "1" : "0"));
    return 20;
  } else if (s.name == "log") {
    logLine(s.arg);
    return 0;
  } else {
    logLine("error: unknown step " + s.name);
    return 0;
  }
  logLine("reply " + systemToUtf8(pageCall("$call", argument)));
  return 20;
}

void schedule(int milliseconds);

void tick() {
  if (nextStep >= steps.size()) return;
  int delay = runStep(steps[nextStep]);
  if (delay < 0) {
    schedule(50);
    return;
  }
  ++nextStep;
  waitStarted = std::chrono::steady_clock::now();
  schedule(delay);
}

#ifdef _WIN32
void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  tick();
}
void schedule(int milliseconds) {
  if (nextStep < steps.size()) SetTimer(nullptr, 0, UINT(milliseconds > 0 ? milliseconds : 1), onTimer);
}
#else
void schedule(int milliseconds) {
  if (nextStep < steps.size())
    g_timeout_add(guint(milliseconds > 0 ? milliseconds : 1), [](gpointer) -> gboolean {
      tick();
      return G_SOURCE_REMOVE;
    }, nullptr);
}
#endif

}  // namespace

bool startScript(const std::string& path) {
  bool ok = false;
  steps = readSteps(path, ok);
  nextStep = 0;
  waitStarted = std::chrono::steady_clock::now();
  schedule(50);
  return ok;
}

bool runScript(const std::string& path) {
  bool ok = false;
  for (const Step& s : readSteps(path, ok)) runStep(s);
  return ok;
}
