// PNG decoding through libpng's simplified reading interface.
#include "shell/png_image.h"

#include <png.h>

#include <fstream>
#include <iterator>

mainwindow::Image readPngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read into memory first; a missing or empty file leaves `bytes` empty and a
  // default image is returned.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  mainwindow::Image image;
  if (bytes.empty()) return image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
  // Set after the header is read, so libpng converts any PNG to 8-bit RGBA, and PNG_IMAGE_SIZE
  // gives width × height × 4 bytes (10 × 10 gives 400); stride 0 means packed rows.
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return image;
  }
  image.width = int(png.width);
  image.height = int(png.height);
  image.rgba = std::move(pixels);
  return image;
}
