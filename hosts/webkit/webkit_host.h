// Shared state of the WebKitGTK host library: the handle table and the raising of the
// program's event operations (the call log, class tables, handler and page calls:
// ../common). webkit_host.cpp owns this state and the exports that need no browser;
// webkit_view.cpp owns the WebKit side (view, custom scheme, navigation policy) and the
// exports that act on a view. Everything runs on the GTK main thread: WebKit delivers scheme
// requests and policy decisions there, call_server.cpp takes the page's direct calls there,
// and the program calls the exports from its GTK window handlers.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../common/host_common.h"
#include "host/host_abi.h"

// WebKit's own type names, declared here as its headers declare them.
typedef struct _WebKitWebView WebKitWebView;        // NOLINT(bugprone-reserved-identifier)
typedef struct _WebKitWebContext WebKitWebContext;  // NOLINT(bugprone-reserved-identifier)

namespace wk {

using host::Handle;

// The layout the program gives its wrappers and expects of the objects the host hands out.
using Wrapper = host::Object;

// One object behind a handle. Which fields matter depends on the class id.
struct Object {
  int32_t classId = 0;
  int32_t refs = 1;
  WebKitWebView* view = nullptr;  // browser and frame; null once the view is gone
  std::string url;                // request: the navigation's address
  std::string method;             // request
  std::string referer;            // request
  std::vector<std::pair<std::string, std::string>> switches;  // command line, in order
};

// A new handle holding `object`, with one reference.
Handle newObject(Object object);
// The object of a handle if it is of the class, else null. Valid until the next release.
Object* object(Handle h, int32_t classId);
void addRef(Handle h);
void release(Handle h);

// Object for the event handler: the program's table for the class and the handle.
Wrapper wrapper(int32_t classId, Handle h);

// Event handler operations the host raises (host::EventOperation numbers).
// Operation 1 runs once, as soon as both the handler and the command line's class are known.
void raiseCommandLineOnce();                                     // operation 1
int32_t raiseBeforeNavigation(Handle browser, Handle frame, Handle request, bool userGesture,
                              bool redirect);                    // operation 3
void raiseBrowserCreated(Handle browser);                        // operation 10

// The command line the host keeps for the whole run; made on first use.
Handle commandLine();
// Whether the command line holds a switch (leading dashes ignored).
bool hasSwitch(const std::string& name);

// Data and cache folders from the settings record (absolute, or empty for WebKit's defaults).
const std::string& dataDirectory();
const std::string& cacheDirectory();

// A fresh handle for an object or a page call.
Handle newObjectHandle();

// Starts a web process ahead of the first view (once GTK can start), so that it gets ready
// while the program builds its window.
void startWebProcess();
// Whether a web page id (the extension's view of a page) is one of the views this host made.
bool isOwnPage(uint64_t pageId);
// Opens the direct channel for the context's web processes (call_server.cpp); false when it
// cannot, and the page's functions then go through the custom scheme alone.
bool startCallChannel(WebKitWebContext* context);

}  // namespace wk
