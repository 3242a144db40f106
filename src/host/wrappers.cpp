// Wrapper classes and their method tables.
//
// The tables hold __stdcall entries that take the object first; they are what the library
// sees. Entries are generated from the member functions; text results follow the library's
// two-call pattern (length for capacity 0, then the text), and the frame getters fill a frame
// wrapper the caller passes last.
#include "host/wrappers.h"


#include <cstddef>
#include <cstdlib>
#include <new>

#include "common/globals.h"

namespace {

const host::Api& lib() { return host::api(); }

// Makes sure the library is loadable before the first wrapper exists.
void ensureInstaller() {
  if (!host::installerOpened()) host::openInstaller(runDirectory);
}

std::string readText(host::Handle h, int32_t (ELIB_CALL* fn)(host::Handle, char*, int32_t)) {
  if (!h) return {};
  return host::readText([&](char* b, int32_t c) { return fn(h, b, c); });
}

// --- table entries ---

template <auto Method>
struct Entry;

template <class C, class R, class... A, R (C::*M)(A...)>
struct Entry<M> {
  static R ELIB_CALL call(C* self, A... args) { return (self->*M)(args...); }
};

// Text results cross the table with the two-call pattern.
using host::writeText;

template <auto Method>
struct TextEntry;

template <class C, std::string (C::*M)()>
struct TextEntry<M> {
  static int32_t ELIB_CALL call(C* self, char* buffer, int32_t capacity) {
    return writeText((self->*M)(), buffer, capacity);
  }
};

template <auto Method>
const void* entry() {
  if constexpr (requires { &TextEntry<Method>::call; })
    return reinterpret_cast<const void*>(&TextEntry<Method>::call);
  else
    return reinterpret_cast<const void*>(&Entry<Method>::call);
}

template <class C>
void ELIB_CALL destroyEntry(C* self) {
  self->~C();
}

template <class C>
void ELIB_CALL copyEntry(C* self, C* target) {
  new (target) C(*self);
}

template <class C>
void ELIB_CALL addRefEntry(C* self, int32_t ignored) {
  self->addRef(ignored);
}

template <class C>
int32_t ELIB_CALL isEmptyEntry(C* self) {
  return self->isEmpty();
}

#define COMMON_ENTRIES(C)                                                                      \
  reinterpret_cast<const void*>(&destroyEntry<C>), reinterpret_cast<const void*>(&copyEntry<C>), \
      reinterpret_cast<const void*>(&addRefEntry<C>), reinterpret_cast<const void*>(&isEmptyEntry<C>)

// Browser methods 14 to 16 fill the frame wrapper given last.
void ELIB_CALL mainFrameEntry(CefBrowser* self, CefFrame* out) {
  CefFrame f = self->mainFrame();
  new (out) CefFrame(f);
}
void ELIB_CALL frameEntry(CefBrowser* self, const char* name, CefFrame* out) {
  CefFrame f = self->frame(name ? name : "");
  new (out) CefFrame(f);
}
void ELIB_CALL frameAtEntry(CefBrowser* self, int32_t index, CefFrame* out) {
  CefFrame f = self->frameAt(index);
  new (out) CefFrame(f);
}

// Texts arrive as pointers; the members take std::string.
void ELIB_CALL appendSwitchEntry(CefCommandLine* self, const char* name) { self->appendSwitch(name ? name : ""); }
void ELIB_CALL appendSwitchWithValueEntry(CefCommandLine* self, const char* name, const char* value) {
  self->appendSwitchWithValue(name ? name : "", value ? value : "");
}
int32_t ELIB_CALL hasSwitchEntry(CefCommandLine* self, const char* name) { return self->hasSwitch(name ? name : ""); }
void ELIB_CALL loadUrlEntry(CefFrame* self, const char* url) { self->loadURL(url ? url : ""); }
void ELIB_CALL loadStringEntry(CefFrame* self, const char* a, const char* b) {
  self->loadString(a ? a : "", b ? b : "");
}
void ELIB_CALL executeJavaScriptEntry(CefFrame* self, const char* s) { self->executeJavaScript(s ? s : ""); }
void ELIB_CALL executeJavaScriptExEntry(CefFrame* self, const char* s, int32_t a, int32_t b, int32_t c) {
  self->executeJavaScriptEx(s ? s : "", a, b, c);
}
void ELIB_CALL setHeaderEntry(CefRequest* self, const char* a, const char* b) {
  self->setHeader(a ? a : "", b ? b : "");
}
void ELIB_CALL setRefererEntry(CefRequest* self, const char* s) { self->setReferer(s ? s : ""); }
void ELIB_CALL setAddressEntry(CefRequest* self, const char* s) { self->setAddress(s ? s : ""); }
void ELIB_CALL setPostDataEntry(CefRequest* self, const unsigned char* bytes, int32_t length) {
  self->setPostData(bytes && length > 0 ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : "");
}
int32_t ELIB_CALL createEntry(CefRequest* self, const char* a, const char* b, const char* c, const char* d,
                              const unsigned char* bytes) {
  return self->create(a ? a : "", b ? b : "", c ? c : "", d ? d : "",
                      bytes ? reinterpret_cast<const char*>(bytes) : "");
}
int32_t ELIB_CALL switchValueEntry(CefCommandLine* self, const char* name, char* buffer, int32_t capacity) {
  return writeText(self->switchValue(name ? name : ""), buffer, capacity);
}
// The slot of the table entry has a C layout: a number for kind 0; texts stay with the
// member function, which takes a std::string.
int32_t ELIB_CALL executeEntry(CefScriptResult* self, const char* script, int32_t kind, intptr_t* slot,
                               int32_t ignored) {
  std::string text;
  bool ok = self->execute(script ? script : "", kind, text, ignored);
  if (ok && kind == 0 && slot) *slot = intptr_t(std::strtoll(text.c_str(), nullptr, 10));
  return ok;
}

const void* const commandLineTable[] = {
    COMMON_ENTRIES(CefCommandLine),
    entry<&CefCommandLine::getString>(),                             // 5
    entry<&CefCommandLine::hasSwitches>(),                           // 6
    reinterpret_cast<const void*>(&hasSwitchEntry),                  // 7
    reinterpret_cast<const void*>(&switchValueEntry),                // 8
    reinterpret_cast<const void*>(&appendSwitchEntry),               // 9
    reinterpret_cast<const void*>(&appendSwitchWithValueEntry),      // 10
};

const void* const browserTable[] = {
    COMMON_ENTRIES(CefBrowser),
    entry<&CefBrowser::canGoBack>(),          // 5
    entry<&CefBrowser::goBack>(),             // 6
    entry<&CefBrowser::canGoForward>(),       // 7
    entry<&CefBrowser::goForward>(),          // 8
    entry<&CefBrowser::isLoading>(),          // 9
    entry<&CefBrowser::reload>(),             // 10
    entry<&CefBrowser::reloadIgnoreCache>(),  // 11
    entry<&CefBrowser::stopLoad>(),           // 12
    entry<&CefBrowser::hasDocument>(),        // 13
    reinterpret_cast<const void*>(&mainFrameEntry),  // 14
    reinterpret_cast<const void*>(&frameEntry),      // 15
    reinterpret_cast<const void*>(&frameAtEntry),    // 16
    entry<&CefBrowser::frameCount>(),         // 17
    entry<&CefBrowser::closeBrowser>(),       // 18
    entry<&CefBrowser::windowHandle>(),       // 19
    entry<&CefBrowser::zoomLevel>(),          // 20
    entry<&CefBrowser::setZoomLevel>(),       // 21
    entry<&CefBrowser::noOperation>(),        // 22
    entry<&CefBrowser::print>(),              // 23
    entry<&CefBrowser::moveTo>(),             // 24
    entry<&CefBrowser::leftClick>(),          // 25
    entry<&CefBrowser::rightClick>(),         // 26
    entry<&CefBrowser::leftDown>(),           // 27
    entry<&CefBrowser::leftUp>(),             // 28
    entry<&CefBrowser::rightDown>(),          // 29
    entry<&CefBrowser::rightUp>(),            // 30
    entry<&CefBrowser::openDevTools>(),       // 31
};

const void* const frameTable[] = {
    COMMON_ENTRIES(CefFrame),
    entry<&CefFrame::executeCmd>(),                               // 5
    entry<&CefFrame::viewSource>(),                               // 6
    entry<&CefFrame::getSource>(),                                // 7
    entry<&CefFrame::getText>(),                                  // 8
    entry<&CefFrame::loadRequest>(),                              // 9
    reinterpret_cast<const void*>(&loadUrlEntry),                 // 10
    reinterpret_cast<const void*>(&loadStringEntry),              // 11
    reinterpret_cast<const void*>(&executeJavaScriptEntry),       // 12
    entry<&CefFrame::isMain>(),                                   // 13
    entry<&CefFrame::name>(),                                     // 14
    entry<&CefFrame::url>(),                                      // 15
    reinterpret_cast<const void*>(&executeJavaScriptExEntry),     // 16
};

const void* const requestTable[] = {
    COMMON_ENTRIES(CefRequest),
    entry<&CefRequest::url>(),                            // 5
    entry<&CefRequest::method>(),                         // 6
    entry<&CefRequest::refererUrl>(),                     // 7
    entry<&CefRequest::resourceType>(),                   // 8
    entry<&CefRequest::header>(),                         // 9
    reinterpret_cast<const void*>(&setHeaderEntry),       // 10
    entry<&CefRequest::postData>(),                       // 11
    reinterpret_cast<const void*>(&createEntry),          // 12
    reinterpret_cast<const void*>(&setRefererEntry),      // 13
    reinterpret_cast<const void*>(&setAddressEntry),      // 14
    reinterpret_cast<const void*>(&setPostDataEntry),     // 15
};

const void* const scriptResultTable[] = {
    COMMON_ENTRIES(CefScriptResult),
    reinterpret_cast<const void*>(&executeEntry),  // 5
};

}  // namespace

// --- CefObject ---

CefObject::CefObject(const void* const* table, int32_t id) : table_(table) {
  static_assert(offsetof(CefObject, table_) == offsetof(host::Object, table) &&
                    offsetof(CefObject, handle_) == offsetof(host::Object, handle) &&
                    sizeof(CefObject) == sizeof(host::Object),
                "a wrapper is exactly the object the library reads");
  ensureInstaller();
  lib().elibNewClass(this, id);
}

CefObject::CefObject(const CefObject& other, int32_t id) : table_(other.table_), handle_(other.handle_) {
  if (handle_) lib().elibAddRef(handle_, id);
}

void CefObject::release(int32_t id) {
  if (handle_) lib().elibRelease(handle_, id);
}

int32_t CefObject::classId() const {
  if (table_ == commandLineTable) return host::CommandLineClass;
  if (table_ == browserTable) return host::BrowserClass;
  if (table_ == frameTable) return host::FrameClass;
  if (table_ == requestTable) return host::RequestClass;
  return host::ScriptResultClass;
}

void CefObject::addRef(int32_t) {
  if (handle_) lib().elibAddRef(handle_, classId());
}

#define WRAPPER_LIFETIME(C, TABLE, ID)                     \
  C::C() : CefObject(TABLE, ID) {}                         \
  C::C(const C& other) : CefObject(other, ID) {}           \
  C::~C() { release(ID); }

WRAPPER_LIFETIME(CefCommandLine, commandLineTable, host::CommandLineClass)
WRAPPER_LIFETIME(CefBrowser, browserTable, host::BrowserClass)
WRAPPER_LIFETIME(CefFrame, frameTable, host::FrameClass)
WRAPPER_LIFETIME(CefRequest, requestTable, host::RequestClass)
WRAPPER_LIFETIME(CefScriptResult, scriptResultTable, host::ScriptResultClass)
#undef WRAPPER_LIFETIME

// --- CefCommandLine ---

std::string CefCommandLine::getString() { return readText(handle_, lib().elibGetCmdString); }
int32_t CefCommandLine::hasSwitches() { return handle_ ? lib().elibHasCmdSwitchs(handle_) : 0; }
int32_t CefCommandLine::hasSwitch(const std::string& name) {
  return handle_ ? lib().elibHasCmdSwitch(handle_, name.c_str()) : 0;
}
std::string CefCommandLine::switchValue(const std::string& name) {
  if (!handle_) return {};
  return host::readText([&](char* b, int32_t c) { return lib().elibGetCmdSwitchValue(handle_, name.c_str(), b, c); });
}
void CefCommandLine::appendSwitch(const std::string& name) {
  if (handle_) lib().elibAddCmdAppendSwitch(handle_, name.c_str());
}
void CefCommandLine::appendSwitchWithValue(const std::string& name, const std::string& value) {
  if (handle_) lib().elibAddCmdAppendSwitchWithValue(handle_, name.c_str(), value.c_str());
}

// --- CefBrowser ---

#define BROWSER_CALL(expr) \
  if (handle_) expr
int32_t CefBrowser::canGoBack() { return handle_ ? lib().elibCanGoBack(handle_) : 0; }
void CefBrowser::goBack() { BROWSER_CALL(lib().elibGoBack(handle_)); }
int32_t CefBrowser::canGoForward() { return handle_ ? lib().elibCanGoForward(handle_) : 0; }
void CefBrowser::goForward() { BROWSER_CALL(lib().elibGoForward(handle_)); }
int32_t CefBrowser::isLoading() { return handle_ ? lib().elibIsLoading(handle_) : 0; }
void CefBrowser::reload() { BROWSER_CALL(lib().elibReload(handle_)); }
void CefBrowser::reloadIgnoreCache() { BROWSER_CALL(lib().elibReloadIgnoreCache(handle_)); }
void CefBrowser::stopLoad() { BROWSER_CALL(lib().elibStopLoad(handle_)); }
int32_t CefBrowser::hasDocument(int32_t) { return handle_ ? lib().elibHasDocument(handle_) : 0; }
CefFrame CefBrowser::mainFrame() {
  CefFrame f;
  if (handle_) lib().elibGetMainFrame(handle_, &f);
  return f;
}
CefFrame CefBrowser::frame(const std::string& name) {
  CefFrame f;
  if (handle_) lib().elibGetFrame(handle_, name.c_str(), &f);
  return f;
}
CefFrame CefBrowser::frameAt(int32_t index) {
  CefFrame f;
  if (handle_) lib().elibGetFrameIndex(handle_, index, &f);
  return f;
}
int32_t CefBrowser::frameCount() { return handle_ ? lib().elibGetFrameCount(handle_) : 0; }
void CefBrowser::closeBrowser() { BROWSER_CALL(lib().elibCloseBrowser(handle_)); }
host::WindowHandle CefBrowser::windowHandle() { return handle_ ? lib().elibGetWindowHandle(handle_) : 0; }
double CefBrowser::zoomLevel() { return handle_ ? lib().elibGetZoomLevel(handle_) : 0.0; }
void CefBrowser::setZoomLevel(double level) { BROWSER_CALL(lib().elibSetZoomLevel(handle_, level)); }
void CefBrowser::noOperation(int32_t) {}
void CefBrowser::print() { BROWSER_CALL(lib().elibPrint(handle_)); }
void CefBrowser::moveTo(int32_t a, int32_t b) { BROWSER_CALL(lib().elibMoveTo(handle_, a, b)); }
void CefBrowser::leftClick(int32_t a, int32_t b, int32_t c) { BROWSER_CALL(lib().elibLeftClick(handle_, a, b, c)); }
void CefBrowser::rightClick(int32_t a, int32_t b, int32_t c) { BROWSER_CALL(lib().elibRightClick(handle_, a, b, c)); }
void CefBrowser::leftDown(int32_t a, int32_t b) { BROWSER_CALL(lib().elibLeftDown(handle_, a, b)); }
void CefBrowser::leftUp(int32_t a, int32_t b) { BROWSER_CALL(lib().elibLeftUp(handle_, a, b)); }
void CefBrowser::rightDown(int32_t a, int32_t b) { BROWSER_CALL(lib().elibRightDown(handle_, a, b)); }
void CefBrowser::rightUp(int32_t a, int32_t b) { BROWSER_CALL(lib().elibRightUp(handle_, a, b)); }
void CefBrowser::openDevTools(int32_t a, int32_t b) { BROWSER_CALL(lib().elibOpenDevTools(handle_, a, b)); }
void CefBrowser::fromWindow(host::WindowHandle window) { lib().elibGetBrowserObject(window, this); }
#undef BROWSER_CALL

// --- CefFrame ---

void CefFrame::executeCmd(int32_t command) {
  if (handle_) lib().elibExecuteCmd(handle_, command);
}
void CefFrame::viewSource() {
  if (handle_) lib().elibViewSource(handle_);
}
void CefFrame::getSource(int32_t a, int32_t b) {
  if (handle_) lib().elibGetSource(handle_, a, b);
}
void CefFrame::getText(int32_t a, int32_t b) {
  if (handle_) lib().elibGetText(handle_, a, b);
}
void CefFrame::loadRequest(intptr_t request) {
  if (handle_) lib().elibLoadRequest(handle_, request);
}
void CefFrame::loadURL(const std::string& url) {
  if (handle_) lib().elibLoadURL(handle_, url.c_str());
}
void CefFrame::loadString(const std::string& a, const std::string& b) {
  if (handle_) lib().elibLoadString(handle_, a.c_str(), b.c_str());
}
void CefFrame::executeJavaScript(const std::string& script) {
  if (handle_) lib().elibExecuteJavaScript(handle_, script.c_str());
}
int32_t CefFrame::isMain() { return handle_ ? lib().elibIsMain(handle_) : 0; }
std::string CefFrame::name() { return readText(handle_, lib().elibGetName); }
std::string CefFrame::url() { return readText(handle_, lib().elibGetURL); }
void CefFrame::executeJavaScriptEx(const std::string& script, int32_t a, int32_t b, int32_t c) {
  if (handle_) lib().elibExecuteJavaScriptEx(handle_, script.c_str(), a, b, c);
}

// --- CefRequest ---

std::string CefRequest::url() { return readText(handle_, lib().elibGetRequestURL); }
std::string CefRequest::method() { return readText(handle_, lib().elibGetRequestMethod); }
std::string CefRequest::refererUrl() { return readText(handle_, lib().elibGetRequestRefererUrl); }
int32_t CefRequest::resourceType() { return handle_ ? lib().elibGetRequestResourceType(handle_) : 0; }
std::string CefRequest::header() { return readText(handle_, lib().elibGetRequestHeader); }
void CefRequest::setHeader(const std::string& a, const std::string& b) {
  if (handle_) lib().elibSetRequestHeader(handle_, a.c_str(), b.c_str());
}
std::string CefRequest::postData() {
  if (!handle_) return {};
  int32_t n = lib().elibGetRequestPostData(handle_, nullptr, 0);
  if (n < 1) return {};
  std::string bytes(size_t(n), '\0');
  lib().elibGetRequestPostData(handle_, reinterpret_cast<unsigned char*>(bytes.data()), n);
  return bytes;
}
bool CefRequest::create(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                        const std::string& bytes) {
  release(host::RequestClass);  // the old handle goes first
  handle_ = lib().elibCreateRequest(a.c_str(), b.c_str(), c.c_str(), d.c_str(),
                                    reinterpret_cast<const unsigned char*>(bytes.data()));
  return handle_ != 0;
}
void CefRequest::setReferer(const std::string& referer) {
  if (handle_) lib().elibSetRequestReferer(handle_, referer.c_str());
}
void CefRequest::setAddress(const std::string& address) {
  if (handle_) lib().elibSetRequestAddress(handle_, address.c_str());
}
void CefRequest::setPostData(const std::string& bytes) {
  if (handle_)
    lib().elibSetRequestPostData(handle_, reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()));
}

// --- CefScriptResult ---

bool CefScriptResult::execute(const std::string& script, int32_t kind, std::string& slot, int32_t) {
  if (!handle_) return false;
  intptr_t r = lib().elibExecuteJavaScriptEx2(handle_, script.c_str(), kind);
  if (r == 0) return false;
  if (kind == 0) {
    slot = std::to_string(r);
  } else if (kind == 1) {
    std::string text = host::readText([&](char* b, int32_t c) { return lib().elibGetString(r, b, c); });
    if (!text.empty()) slot = text;
    lib().elibFreeString(r);
  }
  return true;
}

void registerWrapperClasses() {
  { CefCommandLine prototype; }
  { CefBrowser prototype; }
  { CefFrame prototype; }
  { CefRequest prototype; }
  { CefScriptResult prototype; }
}
