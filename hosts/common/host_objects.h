// The handle table of a browser host library over a real browser, and the raising of the
// program's event operations (the call log, class tables, handler and page calls:
// host_common.h). host_objects.cpp also defines the exports that need no browser:
// references, the command line, requests and script results. Each host keeps its own
// elibBasisInterface and the exports that act on its view.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/host_abi.h"
#include "host_common.h"

namespace hostlib {

using host::Handle;
using host::WindowHandle;

// The layout the program gives its wrappers and expects of the objects the host hands out.
using Wrapper = host::Object;

// One object behind a handle. Which fields matter depends on the class id.
struct Object {
  int32_t classId = 0;
  int32_t refs = 1;
  void* view = nullptr;  // browser and frame: the host's view; null once the view is gone
  std::string url;       // request: the navigation's address
  std::string method;    // request
  std::string referer;   // request
  std::vector<std::pair<std::string, std::string>> switches;  // command line, in order
};

// A new handle holding `object`, with one reference.
Handle newObject(Object object);
// The object of a handle if it is of the class, else null. Valid until the next release.
Object* object(Handle h, int32_t classId);
void addRef(Handle h);
void release(Handle h);
// Writes a handle into a wrapper the program passed; the wrapper owns the new reference.
void fill(void* target, Handle h);

// Object for the event handler: the program's table for the class and the handle.
Wrapper wrapper(int32_t classId, Handle h);

// Event handler operations the host raises (host::EventOperation numbers).
// Operation 1 runs once, as soon as both the handler and the command line's class are known.
void raiseCommandLineOnce();  // operation 1
int32_t raiseBeforeNavigation(Handle browser, Handle frame, Handle request, bool userGesture,
                              bool redirect);  // operation 3
void raiseBrowserCreated(Handle browser);      // operation 10

// Asks operation 3 about a navigation to `url` (UTF-8) of the browser and frame: true when
// the program cancels it.
bool navigationCancelled(Handle browser, Handle frame, const std::string& url, bool userGesture, bool redirect);

// The command line the host keeps for the whole run; made on first use.
Handle commandLine();
// Whether the command line holds a switch (leading dashes ignored), and its switches.
bool hasSwitch(const std::string& name);
const std::vector<std::pair<std::string, std::string>>& switches();

// A fresh handle for an object or a page call.
Handle newObjectHandle();

}  // namespace hostlib
