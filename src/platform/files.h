// Files and folders by path (system code page). Results are truth values; nothing throws.
#pragma once
#include <string>
#include <vector>

namespace files {

bool exists(const std::string& path);
bool makeDirectory(const std::string& path);  // one level
bool writeFile(const std::string& path, const void* data, size_t size);  // create or truncate
// Creates `path` with exactly these bytes, or fails when it exists. Nobody ever finds the
// file half written, even when this process dies on the way: the bytes go to a name of this
// process's own beside it, which is then moved into place.
bool createWhole(const std::string& path, const void* data, size_t size);
// Writes beside `path` and renames over it, so a reader sees the old file or the new one,
// never part of it. The file beside it is removed when anything fails.
bool replaceFile(const std::string& path, const void* data, size_t size);
bool moveFile(const std::string& from, const std::string& to);  // fails when `to` exists
// Moves `from` over `to` in one step, replacing it when it exists: a reader of `to` finds the
// old file or the new one.
bool renameOver(const std::string& from, const std::string& to);
bool deleteFile(const std::string& path);
// The names (not paths) of the files directly in a folder, in no order; empty when none or
// when the folder cannot be read.
std::vector<std::string> listFiles(const std::string& folder);

// The path made absolute against the current directory (unchanged when that fails).
std::string absolutePath(const std::string& path);

// The file-name part of a path as the shell finds it: the text after the last separator;
// for a path ending in a separator, the last name with that separator.
std::string fileNamePart(const std::string& path);

}  // namespace files
