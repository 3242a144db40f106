// The main window: its splash layout (logical pixels, converted for the monitor's scale) and
// its handlers, which tie it to the browser host (created: the browser; size changed: the
// browser follows; destroying: the host quits; scale changed: the splash is laid out anew),
// and the system-wide hotkey that hides it when it is in front and else brings it forward.
#include "bridge/backup_command.h"
#include "bridge/settings.h"
#include "bridge/window_place.h"
#include "common/globals.h"
#include "common/paths.h"
#include "common/texts.h"
#include "common/trace.h"
#include "host/host_api.h"
#include "host/page.h"
#include "platform/main_window.h"
#include "platform/png.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "platform/text.h"
#include "shell/shell.h"
#include "store/item_store.h"

namespace {

constexpr uint32_t splashBackground = 0x404868;
bool browserCreated = false;  // sizes before the browser exists concern nobody

mainwindow::Rect scaled(const mainwindow::Rect& r, int dpi) {
  return {physicalPixels(r.x, dpi), physicalPixels(r.y, dpi), physicalPixels(r.width, dpi),
          physicalPixels(r.height, dpi)};
}

// The splash in logical pixels, converted for `dpi`; the window's place is a screen position
// and stays as it is.
mainwindow::Layout layout(int dpi) {
  mainwindow::Layout l;
  l.dpi = dpi;
  l.window = {50, 50, physicalPixels(480, dpi), physicalPixels(320, dpi)};
  l.caption = "Vantrell";
  l.logo = scaled({167, 18, 144, 152}, dpi);
  l.background = splashBackground;
  l.fontName = "微软雅黑";
  l.title = {scaled({-1, 147, 480, 128}, dpi), physicalPixels(48, dpi), 0xFF9326, "Vantrell"};
  l.status = {scaled({-1, 261, 480, 56}, dpi), physicalPixels(16, dpi), 0xC0C0C0, texts::tr(texts::Text::SplashLoading)};
  return l;
}

// The page's function for a window the hotkey brought forward: it focuses the search box.
// A page without it is left alone.
constexpr const char* hotkeyScript = "if (typeof window.vantrellHotkey === 'function') window.vantrellHotkey();";

// Brought forward for the user to type, on the monitor the user works on: the page focuses its
// search box.
void showForTyping(const std::string& activationToken) {
  placeAtPointer();
  mainwindow::bringForward(activationToken);
  host::runInPage(hotkeyScript);
}

void toggle(const std::string& activationToken) {
  if (mainwindow::inFront())
    mainwindow::hide();
  else
    showForTyping(activationToken);
}

void onHotkey() { toggle({}); }

// What a later start asked of this instance: a plain start or --show, --hide, --toggle.
void onRequest(instance::Request request, const std::string& activationToken) {
  switch (request) {
    case instance::Request::Show:
      showForTyping(activationToken);
      break;
    case instance::Request::Hide:
      mainwindow::hide();
      break;
    case instance::Request::Toggle:
      toggle(activationToken);
      break;
    case instance::Request::StartHidden:  // made only by a start of its own
      break;
  }
}

void onCreated() {
  if (!instance::registerRunning("Vantrell", mainwindow::handle()))
    instance::showMessage(texts::tr(texts::Text::NoInstanceMark), texts::tr(texts::Text::MessageCaption));
  const bool connected = itemStore.connect();
  traceInfo(std::string("连接数据库 ") + (connected ? "成功" : "失败"));
  png::Pixels logo = png::decodeFile(paths::join(runDirectory, "App/img/logo.png"));
  mainwindow::setLogo({logo.width, logo.height, std::move(logo.rgba)});
  // The host takes the page address as UTF-8.
  const std::string url = text::convert(pageUrl, text::CodePage::Program, text::CodePage::Utf8);
  const mainwindow::Rect frame = mainwindow::bounds();
  host::api().elibCreateBrowser(url.empty() ? nullptr : url.c_str(), mainwindow::browserParent(), 0, 0, 0, 0,
                                frame.width, frame.height);
  browserCreated = true;
  startHotkey(onHotkey);
  instance::onRequest(onRequest);
  // The day's first start makes the day's backup, once the browser is on its way.
  if (connected) keepDailyBackup();
  process::trimWorkingSet();
}

void onSizeChanged(int clientWidth, int clientHeight) {
  if (!browserCreated) return;
  host::api().elibNotifyMoveOrResizeStarted(0, 0, clientWidth, clientHeight);
}

// Moved to a monitor of another scale: the system has resized the window (and so the
// browser); the splash follows.
void onDpiChanged(int dpi) { mainwindow::setLayout(layout(dpi)); }

void onDestroying() {
  const mainwindow::Rect r = mainwindow::bounds();
  if (r.width > 0 && r.height > 0) saveWindowPlace(r.x, r.y);  // the next start opens there
  host::api().elibQuit();
}

}  // namespace

bool openMainWindow(bool hidden) {
  mainwindow::Handlers handlers;
  handlers.created = onCreated;
  handlers.sizeChanged = onSizeChanged;
  handlers.destroying = onDestroying;
  handlers.dpiChanged = onDpiChanged;
  mainwindow::Layout l = layout(coordinateDpiAt(50, 50));
  l.hidden = hidden;
  return mainwindow::create(l, handlers);
}
