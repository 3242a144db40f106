// GDI+ drawing surface, bitmap and encoder lookup, and COM streams over global memory. GDI+
// is started by the program and never stopped here. Each object frees each of its handles
// once; a second release finds them 0.
#include "platform/win32/gdiplus.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Set by track() after each GDI+ call made through it, so a caller can learn why the latest call
// returned false.
int32_t lastGdipStatus = 0;

namespace {

std::string narrow(const wchar_t* w, UINT codePage) {
  // The first call only measures; n counts the terminating zero, so 1 (empty text) or 0 (failure)
  // gives an empty string, and the terminator is cut after converting.
  int n = WideCharToMultiByte(codePage, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(codePage, 0, w, -1, out.data(), n, nullptr, nullptr);
  out.resize(size_t(n - 1));
  return out;
}

std::string bytesAt(const BYTE* p, size_t n) {
  // A null pointer gives an empty string even when n is not zero.
  return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
}

bool track(GpStatus status) {
  lastGdipStatus = int32_t(status);
  return status == Ok;
}

}  // namespace

std::string guidText(const void* guid16) {
  wchar_t w[64] = {};
  // StringFromGUID2 returns 0 when the buffer is too small; 64 wide characters hold the 39 of a
  // GUID text.
  if (StringFromGUID2(*static_cast<const GUID*>(guid16), w, 64) == 0) return {};
  return narrow(w, CP_OEMCP);
}

void guidFromText(const std::string& text, void* guid16) {
  // Cleared first, so every failure below leaves 16 zero bytes.
  std::memset(guid16, 0, sizeof(GUID));
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return;
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, w.data(), n);
  GUID g;
  if (SUCCEEDED(CLSIDFromString(w.data(), &g))) std::memcpy(guid16, &g, sizeof g);
}

std::vector<ImageEncoder> imageEncoders() {
  std::vector<ImageEncoder> list;
  UINT count = 0, size = 0;
  // A failed size query, or zero encoders, gives an empty list.
  if (!track(GdipGetImageEncodersSize(&count, &size)) || count == 0 || size == 0) return list;
  // The records are followed by the texts and bytes they point at: one buffer holds both.
  std::vector<unsigned char> buffer(size);
  // GDI+ fills the records and, after them, the strings and signature bytes they point at, all
  // inside this buffer; everything is copied out before the buffer goes.
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  if (!track(GdipGetImageEncoders(count, size, codecs))) return list;
  for (UINT i = 0; i < count; ++i) {
    const ImageCodecInfo& c = codecs[i];
    ImageEncoder e;
    e.classId = guidText(&c.Clsid);
    e.formatId = guidText(&c.FormatID);
    e.codecName = c.CodecName ? narrow(c.CodecName, CP_ACP) : "";
    e.dllName = c.DllName ? narrow(c.DllName, CP_ACP) : "";
    e.formatDescription = c.FormatDescription ? narrow(c.FormatDescription, CP_ACP) : "";
    e.extensions = c.FilenameExtension ? narrow(c.FilenameExtension, CP_ACP) : "";
    e.mimeType = c.MimeType ? narrow(c.MimeType, CP_ACP) : "";
    e.flags = c.Flags;
    e.version = c.Version;
    e.signatureCount = c.SigCount;
    e.signatureSize = c.SigSize;
    // Each of SigCount signatures has SigSize bytes: 2 signatures of 8 bytes give 16 bytes of
    // patterns and 16 of masks.
    e.signaturePatterns = bytesAt(c.SigPattern, size_t(c.SigCount) * c.SigSize);
    e.signatureMasks = bytesAt(c.SigMask, size_t(c.SigCount) * c.SigSize);
    list.push_back(std::move(e));
  }
  return list;
}

// --- HGlobalStream ---

void* HGlobalStream::openOnBytes(const std::string& bytes, size_t size, bool sizeGiven) {
  // Any stream and block already held are freed first.
  close();
  if (!sizeGiven) size = bytes.size();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!memory) return nullptr;
  IStream* stream = nullptr;
  // FALSE means releasing the stream leaves the block alone, so close() frees it itself; on
  // failure the block is freed here.
  if (FAILED(CreateStreamOnHGlobal(memory, FALSE, &stream)) || !stream) {
    GlobalFree(memory);
    return nullptr;
  }
  // The object owns the pair only once both exist.
  memory_ = memory;
  stream_ = stream;
  if (size > 0) {
    locked_ = GlobalLock(memory);
    // A size beyond the bytes given leaves the rest of the block zero: nothing is read past them.
    if (locked_) std::memcpy(locked_, bytes.data(), size < bytes.size() ? size : bytes.size());
    GlobalUnlock(memory);
    locked_ = nullptr;
  }
  return stream_;
}

void HGlobalStream::close() {
  // Without a stream there is nothing to free: a block is only ever held together with a stream.
  // The stream is released before its block.
  if (!stream_) return;
  static_cast<IStream*>(stream_)->Release();
  if (memory_) GlobalFree(static_cast<HGLOBAL>(memory_));
  stream_ = nullptr;
  memory_ = nullptr;
}

size_t HGlobalStream::size() const { return memory_ ? GlobalSize(static_cast<HGLOBAL>(memory_)) : 0; }

bool HGlobalStream::attach(void* stream) {
  // The caller's reference passes to this object. When the stream's block cannot be found, the
  // stream is still kept and false returned; close() then releases only the stream.
  close();
  if (!stream) return false;
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(static_cast<IStream*>(stream), &memory);
  stream_ = stream;
  memory_ = memory;
  return memory != nullptr;
}

std::string HGlobalStream::readAll() {
  if (!memory_) return {};
  HGLOBAL memory = static_cast<HGLOBAL>(memory_);
  locked_ = GlobalLock(memory);
  // A lock that fails gives an empty string.
  if (!locked_) return {};
  // The block may be larger than what was written to it: the stream knows its own end.
  size_t n = GlobalSize(memory);
  STATSTG st = {};
  // Reads the smaller of the stream's size and the block's: a 4096-byte block holding a 3000-byte
  // stream yields 3000 bytes.
  if (stream_ && SUCCEEDED(static_cast<IStream*>(stream_)->Stat(&st, STATFLAG_NONAME)) && st.cbSize.QuadPart < n)
    n = size_t(st.cbSize.QuadPart);
  std::string out(static_cast<const char*>(locked_), n);
  GlobalUnlock(memory);
  locked_ = nullptr;
  return out;
}

// --- GdipGraphics ---

bool GdipGraphics::create(int width, int height, void* referenceDc) {
  release();
  // A null referenceDc gives a context compatible with the screen.
  HDC dc = CreateCompatibleDC(static_cast<HDC>(referenceDc));
  if (!dc) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: rows stored bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  if (!dib) {
    DeleteDC(dc);
    return false;
  }
  // The DIB must be selected before GDI+ wraps the context, so drawing lands in it; the previous
  // bitmap is kept to be selected back before deletion.
  HGDIOBJ old = SelectObject(dc, dib);
  GpGraphics* graphics = nullptr;
  // A failure undoes each step in reverse order.
  if (!track(GdipCreateFromHDC(dc, &graphics)) || !graphics) {
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return false;
  }
  graphics_ = graphics;
  dc_ = dc;
  oldBitmap_ = old;
  dib_ = dib;
  return true;
}

bool GdipGraphics::release() {
  if (!graphics_) return false;
  // The graphics object goes before the device context it draws on.
  auto* graphics = static_cast<GpGraphics*>(graphics_);
  // A context still lent by getDc must be handed back before the graphics object is deleted.
  if (takenDc_) GdipReleaseDC(graphics, static_cast<HDC>(takenDc_));
  bool ok = track(GdipDeleteGraphics(graphics));
  HDC dc = static_cast<HDC>(dc_);
  // Selecting the old bitmap back frees the DIB from the context so it can be deleted.
  SelectObject(dc, static_cast<HGDIOBJ>(oldBitmap_));
  DeleteObject(static_cast<HGDIOBJ>(dib_));
  DeleteDC(dc);
  // All cleared, so a second release returns false and touches nothing.
  graphics_ = dc_ = oldBitmap_ = dib_ = takenDc_ = nullptr;
  return ok;
}

void* GdipGraphics::getDc() {
  if (!graphics_) return nullptr;
  if (takenDc_) return takenDc_;  // GDI+ lends one device context at a time
  HDC dc = nullptr;
  // Remembered so later calls return the same context and release() gives it back.
  if (!track(GdipGetDC(static_cast<GpGraphics*>(graphics_), &dc))) return nullptr;
  takenDc_ = dc;
  return dc;
}

// --- GdipBitmap ---

bool GdipBitmap::createFromPixels(int width, int height, int stride, int32_t pixelFormat, void* pixels) {
  release();
  GpBitmap* bitmap = nullptr;
  bool ok = track(
      GdipCreateBitmapFromScan0(width, height, stride, PixelFormat(pixelFormat), static_cast<BYTE*>(pixels), &bitmap));
  bitmap_ = ok ? bitmap : nullptr;
  // image_ aliases bitmap_, so image calls and release go through one pointer.
  image_ = bitmap_;
  return ok && bitmap_;
}

bool GdipBitmap::release() {
  if (!image_) return false;
  stream_.close();
  // Disposing frees the GDI+ object, not the caller's pixels.
  bool ok = track(GdipDisposeImage(static_cast<GpImage*>(image_)));
  bitmap_ = image_ = nullptr;
  return ok;
}

std::string GdipBitmap::rawFormat() {
  if (!image_) return {};
  GUID format = {};
  if (!track(GdipGetImageRawFormat(static_cast<GpImage*>(image_), &format))) return {};
  return guidText(&format);
}

std::string GdipBitmap::saveToBytes(std::string& format, bool formatGiven, const EncoderParameterSet& parameters,
                                    bool useParameters) {
  // Without formatGiven the caller's format is overwritten with the image's own raw format.
  if (!formatGiven) format = rawFormat();
  std::string encoderText;
  for (const ImageEncoder& e : imageEncoders())
    if (e.formatId == format) {  // exact text: a lower-case GUID text matches nothing
      encoderText = e.classId;
      break;
    }
  CLSID encoder;
  guidFromText(encoderText, &encoder);

  HGlobalStream out;
  // An empty stream that grows as the encoder writes; with no image the result is empty.
  if (!out.openOnBytes({}, 0, true) || !image_) return {};

  // The parameter block as this process's GDI+ lays out EncoderParameters: on 32 bits a
  // 32-bit count, then per parameter its GUID, value count, type and a 32-bit value address.
  std::vector<unsigned char> block;
  if (useParameters) {
    // The offset of the first parameter, after the count and any padding, so the block follows the
    // struct's real layout.
    const size_t head = offsetof(Gdiplus::EncoderParameters, Parameter);
    // Two parameters, say, take head plus two parameter records, all zeroed.
    block.assign(head + parameters.size() * sizeof(Gdiplus::EncoderParameter), 0);
    auto* set = reinterpret_cast<Gdiplus::EncoderParameters*>(block.data());
    set->Count = UINT(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
      auto* p =
          reinterpret_cast<Gdiplus::EncoderParameter*>(block.data() + head + i * sizeof(Gdiplus::EncoderParameter));
      guidFromText(parameters[i].guid, &p->Guid);
      p->NumberOfValues = parameters[i].count;
      p->Type = parameters[i].type;
      // Value points into the caller's strings, so `parameters` must outlive the save below.
      p->Value = const_cast<char*>(parameters[i].value.data());
    }
  }
  // The status is recorded in lastGdipStatus but not checked here.
  track(GdipSaveImageToStream(static_cast<GpImage*>(image_), static_cast<IStream*>(out.stream()), &encoder,
                              useParameters ? reinterpret_cast<Gdiplus::EncoderParameters*>(block.data()) : nullptr));
  // Trimmed to the stream's own size, not the block's.
  return out.readAll();
}
