// PNG bytes from pixels and back, and on win32 the GDI+ surface, bitmap and stream classes
// the encoder is made of.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/png.h"
#ifdef _WIN32
#include "platform/win32/gdiplus.h"
#endif
#include "test_support.h"

namespace {
class PngCoding : public GraphicsTest {};
}  // namespace

TEST_F(PngCoding, EncodedRgbaReadsBackUnchanged) {
  std::vector<unsigned char> rgba(3 * 2 * 4);
  for (size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = (i % 4 == 3) ? 255 : (unsigned char)(i * 9);  // opaque: no premultiplying doubt
  rgba[3] = 0;                                              // one transparent pixel
  rgba[0] = rgba[1] = rgba[2] = 0;
  Png png = decode(png::encodeRgba(3, 2, rgba.data()));
  EXPECT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(3, 2, 8, 6));
  EXPECT_EQ(png.rgba, rgba);
  EXPECT_EQ(png::encodeRgba(0, 5, rgba.data()), "");
}

#ifdef _WIN32

TEST_F(PngCoding, AllZeroPixelsSaveAsATransparentPng) {
  std::vector<unsigned char> pixels(16 * 8 * 4, 0);
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.createFromPixels(16, 8, 16 * 4, pixelFormat32bppArgb, pixels.data()));
  std::string format = imageFormatPng;
  std::string bytes = bitmap.saveToBytes(format, true, {}, false);
  EXPECT_EQ(lastGdipStatus, 0);
  ASSERT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  Png png = decode(bytes);
  ASSERT_EQ(std::tie(png.width, png.height), std::make_tuple(16, 8));
  for (size_t i = 3; i < png.rgba.size(); i += 4) ASSERT_EQ(png.rgba[i], 0) << "pixel " << i / 4;
}

TEST_F(PngCoding, FormatTextsMatchExactly) {
  std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.createFromPixels(4, 4, 16, pixelFormat32bppArgb, pixels.data()));
  std::string lower = "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}";
  EXPECT_EQ(bitmap.saveToBytes(lower, true, {}, false), "");
  // Without a given format the image's own (memory bitmap) format is used: no encoder has it.
  std::string own = "ignored";
  EXPECT_EQ(bitmap.saveToBytes(own, false, {}, false), "");
  EXPECT_EQ(own, bitmap.rawFormat());
  EXPECT_NE(own, "ignored");
  // The encoder list knows PNG by its published format identifier.
  bool png = false;
  for (const ImageEncoder& e : imageEncoders())
    png = png || (e.formatId == imageFormatPng && e.mimeType == "image/png");
  EXPECT_TRUE(png);
  // An empty parameter set given explicitly saves as well.
  std::string format = imageFormatPng;
  EXPECT_EQ(bitmap.saveToBytes(format, true, {}, true).compare(0, 4, "\x89PNG"), 0);
}

TEST_F(PngCoding, EachHandleIsReleasedOnce) {
  GdipGraphics never;
  EXPECT_FALSE(never.release());
  GdipGraphics failed;
  EXPECT_FALSE(failed.create(0, 0, nullptr));  // no DIB section of no pixels
  EXPECT_FALSE(failed.release());

  GdipGraphics surface;
  ASSERT_TRUE(surface.create(8, 8, nullptr));
  EXPECT_NE(surface.bitmap(), nullptr);
  EXPECT_NE(surface.getDc(), nullptr);
  EXPECT_TRUE(surface.release());
  EXPECT_FALSE(surface.release());
  EXPECT_EQ(surface.bitmap(), nullptr);

  std::vector<unsigned char> pixels(8 * 8 * 4, 0);
  GdipBitmap bitmap;
  EXPECT_FALSE(bitmap.release());
  ASSERT_TRUE(bitmap.createFromPixels(8, 8, 32, pixelFormat32bppArgb, pixels.data()));
  EXPECT_TRUE(bitmap.release());
  EXPECT_FALSE(bitmap.release());
  EXPECT_EQ(bitmap.rawFormat(), "");
}  // destruction after the explicit releases frees nothing again

TEST_F(PngCoding, StreamsOverGlobalMemory) {
  HGlobalStream stream;
  ASSERT_NE(stream.openOnBytes("abcdef", 4, true), nullptr);
  EXPECT_EQ(stream.size(), 4u);
  EXPECT_EQ(stream.readAll(), "abcd");
  ASSERT_NE(stream.openOnBytes("xy", 0, false), nullptr);  // reopening closes the old block
  EXPECT_EQ(stream.readAll(), "xy");
  ASSERT_NE(stream.openOnBytes("ab", 5, true), nullptr);  // a size beyond the bytes: zero-filled
  EXPECT_EQ(stream.readAll(), std::string("ab\0\0\0", 5));
  stream.close();
  EXPECT_EQ(stream.stream(), nullptr);
  EXPECT_EQ(stream.readAll(), "");
  stream.close();
}

TEST_F(PngCoding, GuidTexts) {
  unsigned char guid[16];
  guidFromText(imageFormatPng, guid);
  EXPECT_EQ(guidText(guid), imageFormatPng);
  guidFromText("not a guid", guid);
  EXPECT_EQ(std::vector<unsigned char>(guid, guid + 16), std::vector<unsigned char>(16, 0));
}

#endif
