// The browser the host made, as the rest of the program reaches it: its window, which the
// program's event handler records when the host reports the browser, and script run in the
// page's main frame.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// The browser's window: 0 until the host has reported its browser.
intptr_t browserWindow();
void setBrowserWindow(intptr_t window);

// Runs script in the page's main frame; false when there is no browser yet.
bool runInPage(const std::string& script);
// Whether there is a page to run script in.
bool pageShown();

// Where script for the page goes when the page is shown by something else than a host library
// (vantrell-call --lines serving a page in a browser of its own). None by default.
void setScriptSink(void (*sink)(const std::string& script));

}  // namespace host
