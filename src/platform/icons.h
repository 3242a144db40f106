// The icon the desktop shows for a file or folder, as PNG bytes: the shell's system image
// lists on win32; on linux the icon a file manager shows (GIO content type, GTK icon theme).
#pragma once
#include <string>

namespace icons {

// Image-list kinds and the sizes drawn for them; any other kind is taken as kind 2.
inline int sizeOfKind(int kind) {
  switch (kind) {
    case 0: return 32;
    case 3: return 16;
    case 4: return 256;
    default: return 48;
  }
}

// A size x size PNG with straight alpha; what the icon does not cover is transparent. A
// path that names nothing still gives a picture (the generic one). Empty bytes only when
// encoding fails.
std::string extractIconPng(const std::string& path, int kind);

// The same at any size in pixels: the picture the system has at or above it, reduced with
// good filtering (an item's icon on a screen scaled to 200 % is taken at 96 for its 48 logical
// pixels). A size that is not positive is 48.
std::string extractIconPngAt(const std::string& path, int size);

}  // namespace icons
