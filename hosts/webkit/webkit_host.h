// Shared state of the WebKitGTK host library. The handle table, the raising of the program's
// event operations and the exports that need no browser are ../common/host_objects.cpp;
// webkit_host.cpp keeps the start-up export and the data folders; webkit_view.cpp owns the
// WebKit side (view, custom scheme, navigation policy) and the exports that act on a view.
// Everything runs on the GTK main thread: WebKit delivers scheme requests and policy
// decisions there, call_server.cpp takes the page's direct calls there, and the program
// calls the exports from its GTK window handlers.
#pragma once
#include <cstdint>
#include <string>

#include "../common/host_common.h"
#include "../common/host_objects.h"
#include "host/host_abi.h"

// WebKit's own type names, declared here as its headers declare them.
typedef struct _WebKitWebView WebKitWebView;        // NOLINT(bugprone-reserved-identifier)
typedef struct _WebKitWebContext WebKitWebContext;  // NOLINT(bugprone-reserved-identifier)

namespace wk {

using namespace hostlib;  // the host's shared handle table and event raising

// Data and cache folders from the settings record (absolute, or empty for WebKit's defaults).
const std::string& dataDirectory();
const std::string& cacheDirectory();

// Starts a web process ahead of the first view (once GTK can start), so that it gets ready
// while the program builds its window.
void startWebProcess();
// Whether a web page id (the extension's view of a page) is one of the views this host made.
bool isOwnPage(uint64_t pageId);
// Opens the direct channel for the context's web processes (call_server.cpp); false when it
// cannot, and the page's functions then go through the custom scheme alone.
bool startCallChannel(WebKitWebContext* context);

}  // namespace wk
