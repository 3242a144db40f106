// Icons on win32: the shell's system image list of the kind gives the file's icon, drawn on
// an all-transparent 32-bit GDI+ surface and encoded as PNG with the alpha bytes the drawing
// left. No step stops the sequence: a missing piece leaves the picture blank, not empty.
//
// An icon of any other size (extractIconPngAt) is drawn from the list at or above it, at the
// list's own size (no GDI stretching), then resampled here: reduced by averaging the pixels
// each output pixel covers, enlarged by interpolating, always with premultiplied alpha.
#include "platform/icons.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/win32/gdiplus.h"
#include "platform/win32/resample.h"

namespace icons {
namespace {

constexpr int extraLargeList = 2, jumboList = 4;  // SHIL_EXTRALARGE (48), SHIL_JUMBO (256)

// BGRA pixels, rows top-down, `stride` bytes apart.
struct Pixels {
  int size = 0, stride = 0;
  std::vector<unsigned char> bytes;
};

// The file's icon of the list `kind`, drawn at `size`.
Pixels drawIcon(const std::string& path, int kind, int size) {
  SHFILEINFOA info = {};
  SHGetFileInfoA(path.c_str(), 0xFFFFFFFF, &info, sizeof info, SHGFI_ICON | SHGFI_SYSICONINDEX);
  if (info.hIcon) DestroyIcon(info.hIcon);  // only the index is used

  GUID iid;
  guidFromText("{46EB5926-582E-4017-9FDF-E8998DAA0950}", &iid);  // IID_IImageList
  IUnknown* list = nullptr;
  SHGetImageList(kind, iid, reinterpret_cast<void**>(&list));
  HICON icon = list ? ImageList_GetIcon(reinterpret_cast<HIMAGELIST>(list), info.iIcon, ILD_TRANSPARENT) : nullptr;
  // The system's own list: let go of our reference, never destroy the list itself.
  if (list) list->Release();

  GdipGraphics surface;
  surface.create(size, size, nullptr);
  if (icon) {
    DrawIconEx(static_cast<HDC>(surface.getDc()), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
  }

  HBITMAP dib = static_cast<HBITMAP>(surface.bitmap());
  LONG n = dib ? GetBitmapBits(dib, 0, nullptr) : 0;
  Pixels out;
  out.size = size;
  out.stride = int(std::lround(double(n) / size));
  // A surface that could not be made reads as nothing: a blank picture of the size.
  if (out.stride < size * 4) {
    out.stride = size * 4;
    n = 0;
  }
  out.bytes.assign(size_t(out.stride) * size, 0);
  if (n > 0) GetBitmapBits(dib, LONG(out.bytes.size()), out.bytes.data());
  surface.release();
  return out;
}

std::string encode(Pixels& p) {
  GdipBitmap bitmap;
  bitmap.createFromPixels(p.size, p.size, p.stride, pixelFormat32bppArgb, p.bytes.data());
  std::string format = imageFormatPng;
  std::string bytes = bitmap.saveToBytes(format, true, {}, false);
  bitmap.release();
  return bytes;
}

// How far into the picture anything is drawn: a jumbo list holds a small icon, for a file
// that has no large picture, in its top left corner.
int drawnExtent(const Pixels& p) {
  int extent = 0;
  for (int y = 0; y < p.size; ++y)
    for (int x = 0; x < p.size; ++x)
      if (p.bytes[size_t(y) * p.stride + size_t(x) * 4 + 3]) extent = std::max(extent, std::max(x, y) + 1);
  return extent;
}

// The picture at `size`: each output pixel the mean of samples spread over the area it covers
// (one sample, interpolated, when enlarging).
Pixels resampled(const Pixels& p, int size) {
  if (p.size == size) return p;
  Pixels out;
  out.size = size;
  out.stride = size * 4;
  out.bytes.assign(size_t(out.stride) * size, 0);
  const double step = double(p.size) / size;
  const int taps = step > 1 ? int(std::ceil(step)) * 2 : 1;
  const PixelView view = {p.bytes.data(), p.size, p.size, size_t(p.stride)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double mean[4];
      meanOver(view, x, y, step, taps, mean);
      unsigned char* q = &out.bytes[size_t(y) * out.stride + size_t(x) * 4];
      const double alpha = mean[3];
      for (int c = 0; c < 3; ++c)
        q[c] = alpha > 0 ? (unsigned char)std::clamp(std::lround(mean[c] / alpha), 0L, 255L) : 0;
      q[3] = (unsigned char)std::clamp(std::lround(alpha * 255), 0L, 255L);
    }
  return out;
}

}  // namespace

std::string extractIconPng(const std::string& path, int kind) {
  const int size = sizeOfKind(kind);
  if (size == 48) kind = extraLargeList;  // for kind 1 and any kind outside the table
  Pixels p = drawIcon(path, kind, size);
  return encode(p);
}

std::string extractIconPngAt(const std::string& path, int size) {
  if (size <= 0) size = 48;
  Pixels p = drawIcon(path, size > 48 ? jumboList : extraLargeList, size > 48 ? 256 : 48);
  // A jumbo picture that is a small icon in a corner: the extra-large one, enlarged, is sharper.
  if (p.size == 256 && drawnExtent(p) <= 48) p = drawIcon(path, extraLargeList, 48);
  p = resampled(p, size);
  return encode(p);
}

}  // namespace icons
