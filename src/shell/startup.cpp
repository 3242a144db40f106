// Start-up, in the order the browser host expects: COM and the working directory, the global
// objects, the host library made loadable, the wrapper classes registered, GDI+, then the
// single-instance check, the paths, the host's initialisation, $call and the main window.
// No step checks the result of its calls; only a running instance, or a main window that
// cannot be made, ends the start. A browser host that cannot show the page ends the message
// loop itself, and its code is the program's.
#include "shell/shell.h"

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "host/host_api.h"
#include "host/wrappers.h"
#include "platform/main_window.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "shell/browser_events.h"
#include "store/item_store.h"

namespace {
constexpr const char* instanceGuardName = "Vantrell";

// The request a start makes: the last of --show, --hide, --toggle; other arguments (a file
// a desktop passes along) do not change it. The session's start at login (--autostart) is a
// start in the background whatever else it says.
instance::Request requestOf(int argc, char** argv) {
  instance::Request request = instance::Request::Show;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--autostart") return instance::Request::StartHidden;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--hide") request = instance::Request::Hide;
    if (a == "--toggle") request = instance::Request::Toggle;
    if (a == "--show") request = instance::Request::Show;
  }
  return request;
}
}  // namespace

int runProgram(int argc, char** argv) {
  const std::string directory = process::programDirectory();
  process::initialiseCom();
  process::setWorkingDirectory(directory);
  itemStore = ItemStore(directory);
  host::openInstaller(directory);
  registerWrapperClasses();
  process::startGraphics();

  const instance::Request request = requestOf(argc, argv);
  if (instance::findRunning(instanceGuardName, request)) return 0;
  setRunDirectory(directory);
  const host::Settings settings = host::defaultSettings();
  const host::Api& api = host::api();
  api.elibBasisInterface(api.elibVersion(), &settings, &browserEvents, 0);
  api.elibAddJavaScriptFunctions("$call", callNative);
  // Without a window the loop would wait for ever with nothing on screen.
  if (!openMainWindow(request == instance::Request::StartHidden)) {
    instance::showMessage("无法创建主窗口，程序将退出。", "提示");
    return 1;
  }
  // A host that cannot show the page ends the loop with a code of its own (after telling the
  // user why): the program ends with it rather than showing its splash for ever.
  return mainwindow::runLoop();
}
