// End-to-end run of the WebKitGTK host library, as the program drives it: a GTK window with a
// GtkOverlay, the library opened with dlopen and every export resolved by name, five wrapper
// classes and an event handler registered, "$call" bound, then a small page created in the
// overlay. The page calls $call on load, shows the reply as its title and times 1000 more
// calls; the harness then sends the navigations of a table into the page, each of which the
// handler's operation 3 must see and cancel, and finally has the page report its address's
// fragment and its title through a call the harness injects. Meanwhile the window shrinks and
// the view must keep covering the overlay. Usage: webkit_harness path/to/libtransfer.so (under Xvfb: xvfb-run -a).
// Prints each failure and the measured figures; exit status 0 when everything held.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/host_abi.h"
#include "host/host_api.h"

using host::Handle;
using Clock = std::chrono::steady_clock;

namespace {

using Wrapper = host::Object;

// The harness's own method tables: the host only copies their addresses into the objects it
// hands out, so distinct arrays are enough to tell the classes apart.
const void* const classTables[5][1] = {};
const int32_t classIds[5] = {host::CommandLineClass, host::BrowserClass, host::FrameClass, host::RequestClass,
                             host::ScriptResultClass};
const void* const* tableOf(int32_t classId) {
  for (int i = 0; i < 5; ++i)
    if (classIds[i] == classId) return classTables[i];
  return nullptr;
}

const char* const helloText = "{\"step\":\"hello\",\"text\":\"中文 ✓ 😀\"}";
const int benchCalls = 1000;
const int width = 640, height = 480, smallWidth = 400, smallHeight = 300;

// Navigations sent into the page once it is running; each must be cancelled. An address
// starting with '#' is relative to the page: a move within the page happens before the page
// runs the harness's next script if it is let through, so it shows a lost verdict for certain,
// where a load elsewhere might still be on its way when the page reports.
struct NavigationCase {
  const char* url;
  const char* what;
};
const NavigationCase navigationCases[] = {
    {"https://example.invalid/", "an address on the network"},
    {"file:///tmp/dropped%20file.txt", "a file dropped on the view"},
    {"#moved", "a move within the page"},
};
const size_t caseCount = sizeof navigationCases / sizeof navigationCases[0];

struct Run {
  host::Api api{};
  std::vector<std::string> failures;
  std::string pageUrl;
  Clock::time_point mainStart;
  double msSinceProcessStart = 0;  // at main()
  Clock::time_point loaded;
  bool helloSeen = false;
  Handle commandLine = 0;
  int commandLineCalls = 0;
  Handle browser = 0;
  int browserCalls = 0;
  std::vector<std::pair<std::string, int32_t>> navigations;  // address, verdict
  size_t nextCase = 0;
  std::vector<Clock::time_point> benchArrivals;
  double pageMeanMs = 0;
  std::string reply;
  std::string hashSeen, titleSeen;  // reported by the page at the end
  bool finalCallSeen = false;
  std::vector<int> unexpectedOperations;
  Wrapper frame{tableOf(host::FrameClass), 0};
  GtkWidget* window = nullptr;
  GtkWidget* overlay = nullptr;
  GtkWidget* view = nullptr;  // the browser's window handle is its widget
  bool filled = false;        // the view covered the overlay when the page had loaded
  bool shrunk = false;        // ... and again after the window shrank
};
Run run;

void check(bool ok, const std::string& what) {
  if (!ok) run.failures.push_back(what);
}

std::string readText(Handle h, int32_t (*fn)(Handle, char*, int32_t)) {
  return host::readText([&](char* b, int32_t c) { return fn(h, b, c); });
}

// The value of a string member of a flat JSON text the page sent ("" when absent).
std::string member(const std::string& json, const std::string& name) {
  std::string key = "\"" + name + "\":\"";
  size_t at = json.find(key);
  if (at == std::string::npos) return {};
  at += key.size();
  return json.substr(at, json.find('"', at) - at);
}

double processAgeMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Field 22 (start time in clock ticks since boot) is the 20th after the command name.
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  for (int i = 0; i < 20 && rest >> field;) ++i;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double startMs = std::strtod(field.c_str(), nullptr) * 1000.0 / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void quit() { run.api.elibQuit(); }

bool viewCoversOverlay(int w, int h) {
  return gtk_widget_get_allocated_width(run.view) == w && gtk_widget_get_allocated_height(run.view) == h &&
         gtk_widget_get_allocated_width(run.overlay) == w && gtk_widget_get_allocated_height(run.overlay) == h;
}

// The run ends when the page has reported and the view has followed the window's shrinking.
void quitWhenDone() {
  if (run.finalCallSeen && run.shrunk) quit();
}

void onViewAllocated(GtkWidget*, GdkRectangle*, gpointer) {
  if (!run.shrunk && viewCoversOverlay(smallWidth, smallHeight)) {
    run.shrunk = true;
    quitWhenDone();
  }
}

// --- the event handler ---

void ELIB_CALL destroyEntry(void*) {}
void ELIB_CALL copyEntry(void*, void*) {}

void ELIB_CALL commandLineOperation(void*, Wrapper* line) {
  ++run.commandLineCalls;
  check(line && line->table == tableOf(host::CommandLineClass), "operation 1: command line object of our class");
  if (!line) return;
  run.commandLine = line->handle;
  run.api.elibAddCmdAppendSwitchWithValue(line->handle, "--disable-web-security", "enabled");
}

void sendNextCase();

std::string caseAddress(size_t i) {
  std::string url = navigationCases[i].url;
  return url[0] == '#' ? run.pageUrl + url : url;
}

int32_t ELIB_CALL beforeNavigationOperation(void*, intptr_t browser, intptr_t frame, Wrapper* request, intptr_t,
                                            intptr_t) {
  check(request && request->table == tableOf(host::RequestClass), "operation 3: request object of our class");
  if (!request) return 0;
  auto* b = reinterpret_cast<Wrapper*>(browser);
  check(b && b->handle == run.browser, "operation 3: the browser comes first");
  check(frame && reinterpret_cast<Wrapper*>(frame)->table == tableOf(host::FrameClass), "operation 3: a frame second");
  std::string url = readText(request->handle, run.api.elibGetRequestURL);
  // Like the program's filter: the page itself loads, everything else is cancelled.
  int32_t verdict = url == run.pageUrl ? 0 : 1;
  run.navigations.emplace_back(url, verdict);
  if (run.nextCase > 0 && run.nextCase <= caseCount && url == caseAddress(run.nextCase - 1))
    g_idle_add([](gpointer) -> gboolean { return sendNextCase(), G_SOURCE_REMOVE; }, nullptr);
  return verdict;
}

void ELIB_CALL browserCreatedOperation(void*, Wrapper* browser) {
  ++run.browserCalls;
  check(browser && browser->table == tableOf(host::BrowserClass), "operation 10: browser object of our class");
  if (browser) run.browser = browser->handle;
}

template <int N>
int32_t ELIB_CALL unexpectedOperation(void*) {
  run.unexpectedOperations.push_back(N);
  return 0;
}

template <int... N>
auto operationTable(std::integer_sequence<int, N...>) {
  return std::array<const void*, host::EventTableSize>{
      reinterpret_cast<const void*>(&destroyEntry), reinterpret_cast<const void*>(&copyEntry),
      (N + 1 == host::CommandLineOperation ? reinterpret_cast<const void*>(host::CommandLineOp(&commandLineOperation))
       : N + 1 == host::BeforeNavigationOperation
           ? reinterpret_cast<const void*>(host::BeforeNavigationOp(&beforeNavigationOperation))
       : N + 1 == host::BrowserCreatedOperation
           ? reinterpret_cast<const void*>(host::BrowserCreatedOp(&browserCreatedOperation))
           : reinterpret_cast<const void*>(&unexpectedOperation<N + 1>))...};
}
const auto eventTable = operationTable(std::make_integer_sequence<int, host::EventOperationCount>{});
host::EventHandler events{eventTable.data()};

// --- the page's calls ---

// Navigations go in one at a time: the next when operation 3 has seen the previous one. After
// the last, the page reports its address's fragment and its title, which are still empty and
// the first reply if no navigation went through.
void sendNextCase() {
  if (run.nextCase < caseCount) {
    std::string url = navigationCases[run.nextCase++].url;
    run.api.elibExecuteJavaScript(run.frame.handle, ("location.href = '" + url + "';").c_str());
  } else if (run.nextCase++ == caseCount) {
    run.api.elibExecuteJavaScript(run.frame.handle, "$call('final:' + location.hash + '|' + document.title);");
  }
}

void ELIB_CALL callNative(Handle args, Handle ret) {
  check(run.api.elibGetJsArgc(args) == 1, "a page call has one argument");
  std::string argument =
      readText(args, [](Handle h, char* b, int32_t c) { return run.api.elibGetJsArgvString(h, 0, b, c); });
  std::string step = argument.starts_with("final:") ? "final" : member(argument, "step");
  if (step == "bench") {
    run.benchArrivals.push_back(Clock::now());
    run.api.elibSetJsRetValString(ret, "{}");
  } else if (step == "hello") {
    run.loaded = Clock::now();
    run.helloSeen = true;
    run.filled = viewCoversOverlay(width, height);
    check(argument == helloText, "the first call's text arrives unchanged (UTF-8): " + argument);
    // A short buffer gets the first bytes and a terminator after them.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    check(run.api.elibGetJsArgvString(args, 0, buffer, 3) == 3 && std::string(buffer) == argument.substr(0, 3),
          "a read with capacity 3 gives 3 bytes and a terminator");
    run.reply = "{\"echo\":" + argument + "}";
    run.api.elibSetJsRetValString(ret, run.reply.c_str());
  } else if (step == "benchdone") {
    run.pageMeanMs = std::strtod(member(argument, "ms").c_str(), nullptr) / benchCalls;
    run.api.elibSetJsRetValString(ret, "{}");
    g_idle_add([](gpointer) -> gboolean { return sendNextCase(), G_SOURCE_REMOVE; }, nullptr);
    gtk_window_resize(GTK_WINDOW(run.window), smallWidth, smallHeight);
  } else if (step == "final") {
    run.finalCallSeen = true;
    size_t bar = argument.find('|');
    run.hashSeen = argument.substr(6, bar - 6);
    run.titleSeen = argument.substr(bar + 1);
    run.api.elibSetJsRetValString(ret, "{}");
    quitWhenDone();
  } else {
    check(false, "unexpected page call: " + argument);
    run.api.elibSetJsRetValString(ret, "{}");
  }
}

std::string pageSource() {
  return std::string(R"(<!doctype html>
<meta charset="utf-8"><title>start</title>
<script>
addEventListener('load', function () {
  document.title = $call(')") +
         helloText + R"(');
  var n = )" + std::to_string(benchCalls) +
         R"(, t = performance.now();
  for (var i = 0; i < n; i++) $call('{"step":"bench"}');
  var ms = performance.now() - t;
  $call('{"step":"benchdone","ms":"' + ms + '"}');
});
</script>
)";
}

bool resolveExports(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    check(false, std::string("dlopen: ") + dlerror());
    return false;
  }
#define RESOLVE(name, result, params)                                      \
  run.api.name = reinterpret_cast<decltype(run.api.name)>(dlsym(library, #name)); \
  check(run.api.name != nullptr, "export " #name " resolves");
  VANTRELL_HOST_EXPORTS(RESOLVE)
#undef RESOLVE
  return run.failures.empty();
}

void report() {
  std::vector<double> deltas;
  for (size_t i = 1; i < run.benchArrivals.size(); ++i)
    deltas.push_back(msBetween(run.benchArrivals[i - 1], run.benchArrivals[i]) * 1000.0);
  std::sort(deltas.begin(), deltas.end());
  if (!deltas.empty())
    std::printf("$call round trip: median %.0f us between arrivals, page-side mean %.0f us (%zu calls)\n",
                deltas[deltas.size() / 2], run.pageMeanMs * 1000.0, run.benchArrivals.size());
  if (run.helloSeen)
    std::printf("page loaded (first call): %.0f ms after process start, %.0f ms after main()\n",
                run.msSinceProcessStart + msBetween(run.mainStart, run.loaded), msBetween(run.mainStart, run.loaded));
}

}  // namespace

int main(int argc, char** argv) {
  run.mainStart = Clock::now();
  run.msSinceProcessStart = processAgeMs();
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s path/to/libtransfer.so\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  if (!resolveExports(argv[1])) {
    for (auto& f : run.failures) std::printf("FAIL: %s\n", f.c_str());
    return 1;
  }
  const host::Api& api = run.api;

  // The program's working directory is its folder; the settings name folders relative to it.
  g_autofree char* dir = g_dir_make_tmp("webkit_harness_XXXXXX", nullptr);
  std::filesystem::path root = dir;
  std::error_code error;
  std::filesystem::current_path(root, error);
  std::ofstream(root / "page.html", std::ios::binary) << pageSource();
  g_autofree char* uri = g_filename_to_uri((root / "page.html").c_str(), nullptr, nullptr);
  run.pageUrl = uri;

  run.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(run.window), width, height);
  run.overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(run.window), run.overlay);
  gtk_widget_show_all(run.window);

  for (int i = 0; i < 5; ++i) {
    Wrapper prototype{classTables[i], 0};
    api.elibNewClass(&prototype, classIds[i]);
  }
  host::Settings settings{{"Cef3-Library/Data", "Cef3-Library/Cache", nullptr, nullptr, "zh-CN", nullptr, "zh-CN,zh",
                           nullptr}};
  api.elibBasisInterface(api.elibVersion(), &settings, &events, 0);
  check(run.commandLineCalls == 1, "operation 1 runs once during elibBasisInterface");
  check(readText(run.commandLine,
                 [](Handle h, char* b, int32_t c) {
                   return run.api.elibGetCmdSwitchValue(h, "disable-web-security", b, c);
                 }) == "enabled",
        "the appended switch reads back");
  check(api.elibAddJavaScriptFunctions("$call", &callNative) == 1, "$call registers");

  check(api.elibCreateBrowser(run.pageUrl.c_str(), reinterpret_cast<intptr_t>(run.overlay), 0, 0, 0, 0, width,
                              height) == 1,
        "elibCreateBrowser succeeds");
  check(run.browserCalls == 1 && run.browser != 0, "operation 10 reports one browser");
  host::WindowHandle browserWindow = api.elibGetWindowHandle(run.browser);
  run.view = reinterpret_cast<GtkWidget*>(browserWindow);
  check(run.view && gtk_widget_get_parent(run.view) == run.overlay, "the browser's window is a child of the overlay");
  if (!run.view) run.view = run.overlay;  // keeps the allocation checks harmless
  g_signal_connect(run.view, "size-allocate", G_CALLBACK(onViewAllocated), nullptr);
  Wrapper found{tableOf(host::BrowserClass), 0};
  api.elibGetBrowserObject(browserWindow, &found);
  check(found.handle == run.browser, "elibGetBrowserObject finds the browser by its window");
  api.elibGetMainFrame(run.browser, &run.frame);
  check(run.frame.handle != 0, "the browser has a main frame");
  api.elibRelease(found.handle, host::BrowserClass);

  g_timeout_add_seconds(20, [](gpointer) -> gboolean {
    check(false, "timed out after 20 s");
    return quit(), G_SOURCE_REMOVE;
  }, nullptr);
  gtk_main();

  check(run.helloSeen, "the page's first call arrived");
  check(run.filled, "the view covers the overlay once the page has loaded");
  check(run.shrunk, "the view follows the window as it shrinks");
  check(run.finalCallSeen && run.titleSeen == run.reply, "the reply reached the page: " + run.titleSeen);
  check(run.finalCallSeen && run.hashSeen.empty(), "the page did not move: " + run.hashSeen);
  check(int(run.benchArrivals.size()) == benchCalls, "all timed calls arrived");
  check(!run.navigations.empty() && run.navigations[0] == std::make_pair(run.pageUrl, 0),
        "operation 3 saw the page's own load first and let it go on");
  for (size_t i = 0; i < caseCount; ++i)
    check(std::count(run.navigations.begin(), run.navigations.end(), std::make_pair(caseAddress(i), 1)) == 1,
          std::string("operation 3 saw and cancelled ") + navigationCases[i].what + ": " + caseAddress(i));
  for (int n : run.unexpectedOperations) check(false, "unexpected operation " + std::to_string(n));

  report();
  api.elibRelease(run.frame.handle, host::FrameClass);
  std::filesystem::current_path("/", error);
  std::filesystem::remove_all(root, error);
  for (auto& f : run.failures) std::printf("FAIL: %s\n", f.c_str());
  std::printf("%s\n", run.failures.empty() ? "webkit host: all checks passed" : "webkit host: FAILED");
  return run.failures.empty() ? 0 : 1;
}
