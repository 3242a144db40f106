// GDI+ and COM pieces that turn pixels drawn by GDI into image-file bytes in memory, and
// image files into pixels: a GDI+ drawing surface, a GDI+ bitmap over a caller's buffer with
// its encoder lookup, a COM stream over global memory. Used by the PNG and icon code of this
// target. Their handles are kept as untyped pointers so that no system header leaks from here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Status of the latest GDI+ call made by the classes below (0 is Ok). Shared, unguarded:
// the program encodes from one thread at a time.
extern int32_t lastGdipStatus;

// The GDI+ image format of PNG, as a GUID text.
inline constexpr const char* imageFormatPng = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr int32_t pixelFormat32bppArgb = 0x0026200A;

// GUID <-> text of the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex). A text
// that does not parse gives 16 zero bytes.
std::string guidText(const void* guid16);
void guidFromText(const std::string& text, void* guid16);

// One installed GDI+ image encoder, every field of its record.
struct ImageEncoder {
  std::string classId, formatId;  // GUID texts
  std::string codecName, dllName, formatDescription, extensions, mimeType;
  uint32_t flags = 0, version = 0, signatureCount = 0, signatureSize = 0;
  std::string signaturePatterns, signatureMasks;  // bytes
};
std::vector<ImageEncoder> imageEncoders();  // empty when GDI+ is not running

// Optional input of GdipBitmap::saveToBytes.
struct EncoderParameter {
  std::string guid;    // GUID text of the parameter
  uint32_t count = 0;  // number of values
  uint32_t type = 0;   // GDI+ value type
  std::string value;   // the value bytes
};
using EncoderParameterSet = std::vector<EncoderParameter>;

class HGlobalStream {
public:
  HGlobalStream() = default;
  HGlobalStream(const HGlobalStream&) = delete;
  HGlobalStream& operator=(const HGlobalStream&) = delete;
  ~HGlobalStream() { close(); }

  // A stream over a fresh movable block holding the first `size` bytes (or all of them).
  void* openOnBytes(const std::string& bytes, size_t size, bool sizeGiven);
  void close();
  size_t size() const;
  void* stream() const { return stream_; }
  void* memory() const { return memory_; }
  bool attach(void* stream);  // takes over a stream made on global memory
  std::string readAll();

private:
  void* memory_ = nullptr;  // HGLOBAL
  void* locked_ = nullptr;  // between lock and unlock only
  void* stream_ = nullptr;  // IStream*
};

class GdipGraphics {
public:
  GdipGraphics() = default;
  GdipGraphics(const GdipGraphics&) = delete;
  GdipGraphics& operator=(const GdipGraphics&) = delete;
  ~GdipGraphics() { release(); }

  bool release();  // false when there is nothing to release
  // A 32-bit top-down-addressed, bottom-up-stored DIB surface, all bytes 0, compatible with
  // `referenceDc` (0: the screen).
  bool create(int width, int height, void* referenceDc);
  void* bitmap() const { return dib_; }
  void* getDc();  // 0 when GDI+ gives none

private:
  void* graphics_ = nullptr;   // GpGraphics*
  void* dc_ = nullptr;         // HDC
  void* oldBitmap_ = nullptr;  // HBITMAP selected before the DIB section
  void* dib_ = nullptr;        // HBITMAP
  void* takenDc_ = nullptr;    // from getDc, handed back before the graphics goes
};

class GdipBitmap {
public:
  GdipBitmap() = default;
  GdipBitmap(const GdipBitmap&) = delete;
  GdipBitmap& operator=(const GdipBitmap&) = delete;
  ~GdipBitmap() { release(); }

  bool release();  // false when there is no image
  // Wraps `pixels` in place: they must outlive the bitmap.
  bool createFromPixels(int width, int height, int stride, int32_t pixelFormat, void* pixels);
  // The image encoded with the encoder of `format` (a GUID text; overwritten with the raw
  // format unless `formatGiven`). Empty when no encoder matches exactly or the save fails.
  std::string saveToBytes(std::string& format, bool formatGiven, const EncoderParameterSet& parameters,
                          bool useParameters);
  std::string rawFormat();

private:
  void* bitmap_ = nullptr;  // GpBitmap*
  HGlobalStream stream_;
  void* image_ = nullptr;  // GpImage*, the same object as bitmap_
};
