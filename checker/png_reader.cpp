/*
 * Loads a PNG file into a Surface through libpng's simplified interface, which opens the file,
 * converts it to packed RGB and reports failure by its return value.
 */
#include "checker/png_reader.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace zm::checker {

std::optional<Surface> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it: three bytes per
  // pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Surface surface(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
  for (int32_t y = 0; y < surface.Height(); ++y) {
    for (int32_t x = 0; x < surface.Width(); ++x) {
      const png_byte* p = bytes.data() + (static_cast<size_t>(y) * image.width + x) * 3;
      surface.Set(x, y, Rgb(p[0], p[1], p[2]));
    }
  }
  return surface;
}

}  // namespace zm::checker
