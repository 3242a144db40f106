// The binary contract between the program and a browser host library, declared once for the
// program (host/), both host libraries (hosts/) and the tests.
//
// Divided into: the calling convention and value types; the {table, handle} object layout;
// the settings record and class ids; the event handler, its operation numbers and the
// signatures of the operations that act; the class-table lookup a host keeps; the two-call
// pattern for texts. Every entry of either side's tables is __stdcall on win32 and receives
// its object first. Handles are 32-bit ids; window handles and other pointers are
// pointer-sized.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#ifdef _WIN32
#define ELIB_CALL __stdcall
#else
#define ELIB_CALL
#endif

namespace host {

using Handle = int32_t;
using WindowHandle = intptr_t;
using JsFunction = void(ELIB_CALL*)(Handle args, Handle ret);

// Every object the program and the library hand each other: its method table, then its
// handle. The library reads and writes these two fields in place, so the layout is the
// contract at either pointer width (8 bytes on win32, 16 in the 64-bit test build).
struct Object {
  const void* const* table;
  Handle handle;
};
static_assert(offsetof(Object, table) == 0 && offsetof(Object, handle) == sizeof(void*) &&
                  sizeof(Object) == 2 * sizeof(void*),
              "{table, handle}: pointer-sized table, then the 32-bit handle");

// Eight fields, text pointers or null, handed to elibBasisInterface.
struct Settings {
  const char* field[8];
};

// Class ids of the wrapper classes.
enum ClassId : int32_t {
  CommandLineClass = 32001,
  BrowserClass = 32002,
  FrameClass = 32003,
  RequestClass = 32004,
  ScriptResultClass = 32007,
};

// --- the event handler ---

// The program's one event handler, handed to elibBasisInterface: an object whose only field
// is its table. Entries 0 and 1 are destroy and copy; operation N (1 to 23) is entry N + 1,
// and each takes the handler first.
struct EventHandler {
  const void* const* table;
};
static_assert(offsetof(EventHandler, table) == 0 && sizeof(EventHandler) == sizeof(void*),
              "the handler is its table pointer");

constexpr int EventOperationCount = 23;
constexpr int EventTableSize = 2 + EventOperationCount;

// The operations that act; the others answer fixed results.
enum EventOperation : int {
  CommandLineOperation = 1,       // a command line object to add switches to
  BeforeNavigationOperation = 3,  // a navigation; the result 1 cancels it, 0 lets it go on
  BrowserCreatedOperation = 10,   // the browser, once it exists
};
using CommandLineOp = void(ELIB_CALL*)(void* handler, Object* commandLine);
// Browser and frame arrive as object pointers in pointer-sized arguments (0 when unknown).
using BeforeNavigationOp = int32_t(ELIB_CALL*)(void* handler, intptr_t browser, intptr_t frame, Object* request,
                                               intptr_t userGesture, intptr_t redirect);
using BrowserCreatedOp = void(ELIB_CALL*)(void* handler, Object* browser);

// Operation `n` of a handler as a function of type F; null without a handler or table.
template <class F>
F eventOperation(const void* handler, int n) {
  if (!handler) return nullptr;
  const void* const* table = static_cast<const EventHandler*>(handler)->table;
  return table ? reinterpret_cast<F>(const_cast<void*>(table[n + 1])) : nullptr;
}

// --- the class tables a host keeps ---

// The method table the program registered for each class (elibNewClass hands a prototype
// object); objects the host hands to the program carry the table of their class.
class ClassTables {
public:
  // The first prototype of a class gives the class's table (the program registers the same
  // table with every wrapper it makes); a null prototype changes nothing.
  void remember(const void* prototype, int32_t classId) {
    if (prototype && !tables_.count(classId)) tables_[classId] = static_cast<const Object*>(prototype)->table;
  }
  bool known(int32_t classId) const { return tables_.count(classId) > 0; }
  // The class's table, or null when the program registered none.
  const void* const* table(int32_t classId) const {
    auto t = tables_.find(classId);
    return t == tables_.end() ? nullptr : t->second;
  }
  Object object(int32_t classId, Handle handle) const { return Object{table(classId), handle}; }

private:
  std::map<int32_t, const void* const*> tables_;
};

// --- texts: the two-call pattern ---

// Reads a text result: the length first, then the text.
template <class Call>
std::string readText(Call call) {
  char empty[1] = {0};  // a real buffer: a library may write its terminator even at capacity 0
  int32_t n = call(empty, 0);
  if (n < 1) return {};
  std::string buffer(size_t(n) + 1, '\0');
  call(buffer.data(), n);
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// Answers a text result: the length for a null buffer or capacity 0, else up to `capacity`
// bytes and a terminator after them.
inline int32_t writeText(const std::string& text, char* buffer, int32_t capacity) {
  if (!buffer || capacity <= 0) return int32_t(text.size());
  size_t n = text.size() < size_t(capacity) ? text.size() : size_t(capacity);
  for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
  buffer[n] = '\0';
  return int32_t(n);
}

}  // namespace host
