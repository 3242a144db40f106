// The event handler's method table. All arguments are 32-bit values on win32 (object
// arguments are wrapper references); every entry declares exactly as many as the host passes,
// since a __stdcall callee removes its own arguments. Entries that define no result return 0.
#include "shell/browser_events.h"

#include "dropimport/navigation.h"
#include "host/page.h"
#include "host/wrappers.h"

namespace {

using A = intptr_t;  // one argument the handler does not look at
using Self = BrowserEvents*;

void ELIB_CALL destroy(Self) {}
void ELIB_CALL copy(Self self, Self target) { target->table = self->table; }

void ELIB_CALL commandLine(Self, CefCommandLine* line) {
  if (line) line->appendSwitchWithValue("--disable-web-security", "enabled");
}

int32_t ELIB_CALL beforeNavigation(Self, A, A, CefRequest* request, A, A) {
  return filterNavigation(request ? request->url() : std::string());
}

void ELIB_CALL browserCreated(Self, CefBrowser* browser) {
  host::setBrowserWindow(browser ? browser->windowHandle() : 0);
}

int32_t ELIB_CALL zero0(Self) { return 0; }
int32_t ELIB_CALL zero1(Self, A) { return 0; }
int32_t ELIB_CALL zero2(Self, A, A) { return 0; }
int32_t ELIB_CALL zero3(Self, A, A, A) { return 0; }
int32_t ELIB_CALL zero4(Self, A, A, A, A) { return 0; }
int32_t ELIB_CALL zero5(Self, A, A, A, A, A) { return 0; }
int32_t ELIB_CALL zero6(Self, A, A, A, A, A, A) { return 0; }
int32_t ELIB_CALL zero7(Self, A, A, A, A, A, A, A) { return 0; }
int32_t ELIB_CALL one2(Self, A, A) { return 1; }

template <class F>
const void* e(F f) {
  return reinterpret_cast<const void*>(f);
}

// One row a line, as the host numbers the operations.
// clang-format off
const void* const table[] = {
    e(destroy), e(copy),
    e(commandLine),       // 1 host::CommandLineOperation
    e(zero0),             // 2
    e(beforeNavigation),  // 3 host::BeforeNavigationOperation
    e(zero3), e(zero3),   // 4, 5
    e(zero2), e(zero2),   // 6, 7
    e(zero4),             // 8
    e(zero5),             // 9
    e(browserCreated),    // 10 host::BrowserCreatedOperation
    e(zero1), e(zero1),   // 11, 12
    e(zero4),             // 13
    e(zero2),             // 14
    e(zero4), e(zero4),   // 15, 16
    e(zero3),             // 17
    e(one2),              // 18
    e(zero5),             // 19
    e(zero6),             // 20
    e(zero2),             // 21
    e(zero7),             // 22
    e(zero4),             // 23
};
// clang-format on

static_assert(sizeof table / sizeof table[0] == host::EventTableSize, "destroy, copy and the operations");

}  // namespace

BrowserEvents browserEvents{table};
