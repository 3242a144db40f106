#include "host/page.h"

#include "host/wrappers.h"

namespace host {
namespace {
intptr_t window = 0;
void (*scriptSink)(const std::string&) = nullptr;
}  // namespace

intptr_t browserWindow() { return window; }
void setBrowserWindow(intptr_t w) { window = w; }

void setScriptSink(void (*sink)(const std::string&)) { scriptSink = sink; }

bool pageShown() { return window > 0 || scriptSink; }

bool runInPage(const std::string& script) {
  if (scriptSink) {
    scriptSink(script);
    return true;
  }
  if (window <= 0) return false;
  CefBrowser browser;
  browser.fromWindow(window);
  browser.mainFrame().executeJavaScript(script);
  return true;
}

}  // namespace host
