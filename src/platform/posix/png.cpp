// PNG bytes from RGBA pixels on linux, through libpng's simplified writing interface.
#include "platform/png.h"

#include <png.h>

namespace png {

std::string encodeRgba(int width, int height, const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;  // 8 bits per channel, straight alpha
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) || size == 0) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace png
