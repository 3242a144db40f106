// Paths of the program folder. The only place that knows the separator: "\" on win32,
// "/" on linux. Paths are system code page texts.
#pragma once
#include <string>

namespace paths {

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

// a + separator + b, for a relative b written with '/' (turned into the separator).
std::string join(const std::string& a, const std::string& b);

// Whether the path ends in a separator (a double-byte character's trail byte is none).
bool endsWithSeparator(const std::string& path);

// Position of the last separator, or npos. On win32 a DBCS trail byte equal to '\' is no
// separator, so the scan is lead-byte aware there.
size_t lastSeparator(const std::string& path);

}  // namespace paths
