// PNG through GDI+: bytes from RGBA pixels with its PNG encoder, pixels from a file with its
// decoder (locked as 32-bit ARGB, which GDI+ stores as BGRA bytes).
#include "platform/png.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include "platform/win32/gdiplus.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace png {

// Returns empty Pixels on any failure. The path is widened from the system code page for GDI+; the
// count n includes the terminator, so n <= 1 means an empty path.
Pixels decodeFile(const std::string& path) {
  Pixels pixels;
  const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  if (n <= 1) return pixels;
  std::wstring wide(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromFile(wide.c_str(), &bitmap) != Ok || !bitmap) return pixels;
  GUID format = {};
  UINT width = 0, height = 0;
  // Only a file whose raw format is PNG and whose width and height are both nonzero is locked; any
  // other image gives no pixels.
  const bool isPng = GdipGetImageRawFormat(bitmap, &format) == Ok && guidText(&format) == imageFormatPng &&
                     GdipGetImageWidth(bitmap, &width) == Ok && GdipGetImageHeight(bitmap, &height) == Ok &&
                     width > 0 && height > 0;
  BitmapData data = {};
  GpRect all(0, 0, INT(width), INT(height));
  // Locking as 32-bit ARGB converts any PNG pixel format to four bytes per pixel. Rows are reached
  // through the stride, which may be wider than width * 4.
  if (isPng && GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) == Ok) {
    pixels.width = int(width);
    pixels.height = int(height);
    pixels.rgba.resize(size_t(width) * height * 4);
    for (UINT y = 0; y < height; ++y) {
      const auto* row = static_cast<const uint8_t*>(data.Scan0) + ptrdiff_t(y) * data.Stride;
      uint8_t* out = pixels.rgba.data() + size_t(y) * width * 4;
      for (UINT x = 0; x < width; ++x) {
        // Bytes 0 and 2 swap from GDI+'s B,G,R,A to R,G,B,A. An opaque red pixel, 00 00 FF FF in
        // memory, becomes FF 00 00 FF.
        out[x * 4] = row[x * 4 + 2];
        out[x * 4 + 1] = row[x * 4 + 1];
        out[x * 4 + 2] = row[x * 4];
        out[x * 4 + 3] = row[x * 4 + 3];
      }
    }
    // The lock is released before the image is disposed.
    GdipBitmapUnlockBits(bitmap, &data);
  }
  GdipDisposeImage(bitmap);
  return pixels;
}

// Reads width * height * 4 tightly packed RGBA bytes. It returns an empty string for a nonpositive
// size, null pixels or a failed encode.
std::string encodeRgba(int width, int height, const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  std::vector<unsigned char> bgra(size_t(width) * height * 4);
  // This is the reverse swap, from RGBA to the BGRA order GDI+ expects.
  for (size_t i = 0; i < bgra.size(); i += 4) {
    bgra[i] = rgba[i + 2];
    bgra[i + 1] = rgba[i + 1];
    bgra[i + 2] = rgba[i];
    bgra[i + 3] = rgba[i + 3];
  }
  GdipBitmap bitmap;
  if (!bitmap.createFromPixels(width, height, width * 4, pixelFormat32bppArgb, bgra.data())) return {};
  std::string format = imageFormatPng;
  std::string bytes = bitmap.saveToBytes(format, true, {}, false);
  bitmap.release();
  return bytes;
}

}  // namespace png
