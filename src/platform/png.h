// PNG files and bytes: decoded to RGBA pixels and encoded from them. libpng on linux, GDI+
// on win32 (the GDI+ pieces themselves are in win32/gdiplus.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace png {

// 8-bit RGBA pixels (red, green, blue, alpha, not premultiplied), rows top to bottom
// without padding.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The image of a PNG file; empty when the file is missing or not a PNG.
Pixels decodeFile(const std::string& path);

// width x height pixels as above. Empty bytes when encoding fails.
std::string encodeRgba(int width, int height, const unsigned char* rgba);

}  // namespace png
