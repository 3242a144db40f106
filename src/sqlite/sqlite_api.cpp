// Run-time binding of the SQLite library: each wrapper resolves its entry point on its first
// call and keeps it. Without the library every call fails the way SQLite fails a misuse.
// Also the conversion of program texts to and from the UTF-8 that SQLite takes and gives.
#include "sqlite/sqlite_api.h"

#include <cstring>

#include "platform/dynlib.h"
#include "platform/text.h"

namespace sqlite {
namespace {

void* entry(const char* name) {
  // A function-local static: the library is opened on the first lookup of any entry and that one
  // handle serves every later lookup.
  static dynlib::Handle library = dynlib::open(dynlib::sqliteLibrary);
  return dynlib::symbol(library, name);
}

template <class F>
F resolve(const char* name) {
  // Turns the found address into the function pointer type the caller names; a name not found
  // gives a null pointer, which the wrappers test before calling.
  return reinterpret_cast<F>(entry(name));
}

}  // namespace

bool hasEntry(const char* name) { return entry(name) != nullptr; }

// One wrapper per entry point: NAME, result, parameters, arguments, result when missing.
#define SQLITE_ENTRY(name, result, params, args, missing)                          \
  result name params {                                                             \
    static const auto fn = resolve<result(*) params>("sqlite3_" #name);            \
    return fn ? fn args : missing;                                                 \
  }

// Each line defines a function such as `int close(Db* db)` that looks up "sqlite3_close" once,
// keeps it in a static, and calls it; when it is absent the last value is returned instead: MISUSE
// for most calls, OK for finalize, NOMEM for errcode, and null, zero or "" for the getters.
SQLITE_ENTRY(open_v2, int, (const char* f, Db** db, int flags, const char* vfs), (f, db, flags, vfs), MISUSE)
SQLITE_ENTRY(close, int, (Db* db), (db), MISUSE)
SQLITE_ENTRY(key, int, (Db* db, const void* k, int n), (db, k, n), MISUSE)
SQLITE_ENTRY(rekey, int, (Db* db, const void* k, int n), (db, k, n), MISUSE)
SQLITE_ENTRY(errcode, int, (Db* db), (db), NOMEM)
SQLITE_ENTRY(errmsg, const char*, (Db* db), (db), nullptr)
SQLITE_ENTRY(changes, int, (Db* db), (db), 0)
SQLITE_ENTRY(last_insert_rowid, int64_t, (Db* db), (db), 0)
SQLITE_ENTRY(busy_timeout, int, (Db* db, int ms), (db, ms), MISUSE)
SQLITE_ENTRY(libversion, const char*, (), (), "")
SQLITE_ENTRY(prepare_v2, int, (Db* db, const char* s, int n, Stmt** st, const char** t), (db, s, n, st, t), MISUSE)
SQLITE_ENTRY(step, int, (Stmt* s), (s), MISUSE)
SQLITE_ENTRY(reset, int, (Stmt* s), (s), MISUSE)
SQLITE_ENTRY(finalize, int, (Stmt* s), (s), OK)
SQLITE_ENTRY(clear_bindings, int, (Stmt* s), (s), MISUSE)
SQLITE_ENTRY(bind_parameter_count, int, (Stmt* s), (s), 0)
SQLITE_ENTRY(bind_parameter_name, const char*, (Stmt* s, int i), (s, i), nullptr)
SQLITE_ENTRY(bind_parameter_index, int, (Stmt* s, const char* n), (s, n), 0)
SQLITE_ENTRY(bind_int, int, (Stmt* s, int i, int v), (s, i, v), MISUSE)
SQLITE_ENTRY(bind_int64, int, (Stmt* s, int i, int64_t v), (s, i, v), MISUSE)
SQLITE_ENTRY(bind_double, int, (Stmt* s, int i, double v), (s, i, v), MISUSE)
SQLITE_ENTRY(bind_text, int, (Stmt* s, int i, const char* t, int n, Destructor d), (s, i, t, n, d), MISUSE)
SQLITE_ENTRY(bind_blob, int, (Stmt* s, int i, const void* b, int n, Destructor d), (s, i, b, n, d), MISUSE)
SQLITE_ENTRY(bind_null, int, (Stmt* s, int i), (s, i), MISUSE)
SQLITE_ENTRY(column_count, int, (Stmt* s), (s), 0)
SQLITE_ENTRY(column_name, const char*, (Stmt* s, int i), (s, i), nullptr)
SQLITE_ENTRY(column_text, const unsigned char*, (Stmt* s, int i), (s, i), nullptr)
SQLITE_ENTRY(column_blob, const void*, (Stmt* s, int i), (s, i), nullptr)
SQLITE_ENTRY(column_bytes, int, (Stmt* s, int i), (s, i), 0)
SQLITE_ENTRY(column_int, int, (Stmt* s, int i), (s, i), 0)
SQLITE_ENTRY(column_int64, int64_t, (Stmt* s, int i), (s, i), 0)
SQLITE_ENTRY(column_double, double, (Stmt* s, int i), (s, i), 0.0)
SQLITE_ENTRY(sql, const char*, (Stmt* s), (s), nullptr)
#undef SQLITE_ENTRY

int exec(Db* db, const char* sql, char** errorMessage) {
  using Callback = int (*)(void*, int, char**, char**);
  // No row callback is passed, so rows a statement yields are dropped; an error message SQLite
  // stores in `errorMessage` is released with `free` below.
  static const auto fn = resolve<int (*)(Db*, const char*, Callback, void*, char**)>("sqlite3_exec");
  return fn ? fn(db, sql, nullptr, nullptr, errorMessage) : MISUSE;
}

// Inside namespace sqlite an unqualified `free` names this function, not the C library's; when the
// entry is absent nothing is released.
void free(void* p) {
  static const auto fn = resolve<void (*)(void*)>("sqlite3_free");
  if (fn) fn(p);
}

void interrupt(Db* db) {
  // Without the library this does nothing.
  static const auto fn = resolve<void (*)(Db*)>("sqlite3_interrupt");
  if (fn) fn(db);
}

std::string toUtf8(const std::string& text) {
  // Program texts are in code page 936; the conversion goes through UTF-16.
  return text::convert(text, text::CodePage::Program, text::CodePage::Utf8);
}

std::string fromUtf8(const char* bytes, size_t length) {
  // A null pointer or zero length gives an empty string without any conversion; the length lets a
  // caller pass text that is not zero-terminated.
  if (!bytes || length == 0) return {};
  return text::convert(std::string_view(bytes, length), text::CodePage::Utf8, text::CodePage::Program);
}

std::string fromUtf8(const char* zeroTerminated) {
  // Measures the text up to its first zero byte; null gives an empty string.
  return zeroTerminated ? fromUtf8(zeroTerminated, std::strlen(zeroTerminated)) : std::string();
}

}  // namespace sqlite
