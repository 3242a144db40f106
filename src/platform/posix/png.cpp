// PNG on linux, through libpng's simplified reading and writing interfaces.
#include "platform/png.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace png {

// Reads the whole file and returns empty Pixels when it cannot be read, is empty, or libpng
// rejects its header or data.
Pixels decodeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pixels pixels;
  if (bytes.empty()) return pixels;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return pixels;
  // Set after the header is read, this makes libpng convert any stored format to 8-bit RGBA, so
  // the buffer is width*height*4 bytes (10x2 gives 80).
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return pixels;
  }
  pixels.width = int(image.width);
  pixels.height = int(image.height);
  pixels.rgba = std::move(rgba);
  return pixels;
}

std::string encodeRgba(int width, int height, const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;  // 8 bits per channel, straight alpha
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only measures the encoded size; the second fills a buffer of
  // that size, and resize keeps the bytes actually written.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) || size == 0) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace png
