// Start-up, in the order the browser host expects: COM and the working directory, the global
// objects, the host library made loadable, the wrapper classes registered, GDI+, then the
// single-instance check, the paths (the user's data beside the program or, for a system
// install, in the user's own folder), the language of the program's words (the setting's, else
// the system's), the host's initialisation, $call and the main window.
// No step checks the result of its calls; only a running instance, or a main window that
// cannot be made, ends the start. A browser host that cannot show the page ends the message
// loop itself, and its code is the program's.
#include "shell/shell.h"

#include "bridge/dispatch.h"
#include "bridge/settings.h"
#include "common/globals.h"
#include "common/texts.h"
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
  const std::string data = process::dataDirectory();
  process::initialiseCom();
  process::setWorkingDirectory(directory);
  itemStore = ItemStore(data);
  host::openInstaller(directory);
  registerWrapperClasses();
  process::startGraphics();

  const instance::Request request = requestOf(argc, argv);
  if (instance::findRunning(instanceGuardName, request)) return 0;
  setRunDirectory(directory, data, process::pageDirectory());
  applyLanguageSetting();  // the words from here on, the host's page language and the store's defaults
  const host::Settings settings = host::defaultSettings(data == directory ? std::string() : data);
  const host::Api& api = host::api();
  api.elibBasisInterface(api.elibVersion(), &settings, &browserEvents, 0);
  api.elibAddJavaScriptFunctions("$call", callNative);
  // Without a window the loop would wait for ever with nothing on screen.
  if (!openMainWindow(request == instance::Request::StartHidden)) {
    instance::showMessage(texts::tr(texts::Text::NoMainWindow), texts::tr(texts::Text::MessageCaption));
    return 1;
  }
  // A host that cannot show the page ends the loop with a code of its own (after telling the
  // user why): the program ends with it rather than showing its splash for ever.
  return mainwindow::runLoop();
}
