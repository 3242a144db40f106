// Icons on win32: the shell's system image list of the kind gives the file's icon, drawn on
// an all-transparent 32-bit GDI+ surface and encoded as PNG with the alpha bytes the drawing
// left. No step stops the sequence: a missing piece leaves the picture blank, not empty.
#include "platform/icons.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cmath>
#include <vector>

#include "platform/win32/gdiplus.h"

namespace icons {

std::string extractIconPng(const std::string& path, int kind) {
  const int size = sizeOfKind(kind);
  if (size == 48) kind = 2;  // SHIL_EXTRALARGE, for kind 1 and any kind outside the table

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
  int stride = int(std::lround(double(n) / size));
  // A surface that could not be made reads as nothing: encode a blank picture of the size.
  if (stride < size * 4) {
    stride = size * 4;
    n = 0;
  }
  std::vector<unsigned char> pixels(size_t(stride) * size, 0);
  if (n > 0) GetBitmapBits(dib, LONG(pixels.size()), pixels.data());

  GdipBitmap bitmap;
  bitmap.createFromPixels(size, size, stride, pixelFormat32bppArgb, pixels.data());
  std::string format = imageFormatPng;
  std::string bytes = bitmap.saveToBytes(format, true, {}, false);
  surface.release();
  bitmap.release();
  return bytes;
}

}  // namespace icons
