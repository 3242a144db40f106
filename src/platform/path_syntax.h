// Path syntax of the platform: what an absolute local path looks like, and how a local path
// and a "file:" address map onto each other. Paths are system code page texts; addresses
// here are already decoded (no percent escapes).
#pragma once
#include <string>

namespace path_syntax {

// Whether the path names a place on a local drive from its root: "C:\..." or "C:/..." on
// win32, "/..." on linux. Network paths and relative paths are not.
bool isAbsoluteLocal(const std::string& path);

// The "file:" address of a folder, without a trailing "/": "C:\a\b" -> "file:///C:/a/b",
// "/a/b" -> "file:///a/b".
std::string folderAddress(const std::string& folder);

// The local path a "file:///" address names: "file:///C:/a/b" -> "C:\a\b",
// "file:///a/b" -> "/a/b". Every "file:///" and "/" in the text is turned, as the
// navigation filter has always done.
std::string pathOfFileAddress(const std::string& address);

}  // namespace path_syntax
