#include "host/page.h"

#include "host/wrappers.h"

namespace host {
namespace {
intptr_t window = 0;
}

intptr_t browserWindow() { return window; }
void setBrowserWindow(intptr_t w) { window = w; }

bool runInPage(const std::string& script) {
  if (window <= 0) return false;
  CefBrowser browser;
  browser.fromWindow(window);
  browser.mainFrame().executeJavaScript(script);
  return true;
}

}  // namespace host
