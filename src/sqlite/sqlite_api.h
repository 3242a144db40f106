// SQLite, loaded at run time: sqlite3.dll beside the program on win32, libsqlite3.so.0 on
// linux. Each entry point is looked up by name when it is first called; a missing library or
// entry point makes the call fail as SQLite would refuse it (SQLITE_MISUSE, null, 0).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sqlite {

struct Db;    // sqlite3
struct Stmt;  // sqlite3_stmt

constexpr int OK = 0, NOMEM = 7, CORRUPT = 11, MISUSE = 21, NOTADB = 26, ROW = 100, DONE = 101;
constexpr int OPEN_READONLY = 0x1, OPEN_READWRITE = 0x2, OPEN_CREATE = 0x4;
using Destructor = void (*)(void*);
inline const Destructor TRANSIENT = reinterpret_cast<Destructor>(-1);

bool hasEntry(const char* name);  // whether the loaded library exports it

int open_v2(const char* fileName, Db** db, int flags, const char* vfs);
int close(Db* db);
int key(Db* db, const void* key, int length);
int rekey(Db* db, const void* key, int length);
int exec(Db* db, const char* sql, char** errorMessage);
void free(void* p);
int errcode(Db* db);
const char* errmsg(Db* db);
int changes(Db* db);
int64_t last_insert_rowid(Db* db);
void interrupt(Db* db);
int busy_timeout(Db* db, int milliseconds);
const char* libversion();
int prepare_v2(Db* db, const char* sql, int bytes, Stmt** stmt, const char** tail);
int step(Stmt* stmt);
int reset(Stmt* stmt);
int finalize(Stmt* stmt);
int clear_bindings(Stmt* stmt);
int bind_parameter_count(Stmt* stmt);
const char* bind_parameter_name(Stmt* stmt, int index);
int bind_parameter_index(Stmt* stmt, const char* name);
int bind_int(Stmt* stmt, int index, int value);
int bind_int64(Stmt* stmt, int index, int64_t value);
int bind_double(Stmt* stmt, int index, double value);
int bind_text(Stmt* stmt, int index, const char* text, int bytes, Destructor d);
int bind_blob(Stmt* stmt, int index, const void* data, int bytes, Destructor d);
int bind_null(Stmt* stmt, int index);
int column_count(Stmt* stmt);
const char* column_name(Stmt* stmt, int index);
const unsigned char* column_text(Stmt* stmt, int index);
const void* column_blob(Stmt* stmt, int index);
int column_bytes(Stmt* stmt, int index);
int column_int(Stmt* stmt, int index);
int64_t column_int64(Stmt* stmt, int index);
double column_double(Stmt* stmt, int index);
const char* sql(Stmt* stmt);

// Program code page text <-> the UTF-8 bytes SQLite takes and gives.
std::string toUtf8(const std::string& text);
std::string fromUtf8(const char* bytes, size_t length);
std::string fromUtf8(const char* zeroTerminated);

}  // namespace sqlite
