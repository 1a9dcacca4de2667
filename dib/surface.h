#pragma once
// The pixels of a window's client area: 32-bit 0x00RRGGBB, rows top-down.
// Every backend keeps one per window; painting goes here first and the
// backend shows the changed rectangle.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace zm {

using Pixel = uint32_t;  // 0x00RRGGBB

constexpr Pixel Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

class Surface {
 public:
  Surface() = default;
  Surface(int32_t width, int32_t height, Pixel fill = 0) { Resize(width, height, fill); }

  // Keeps the pixels that stay inside the new size; new ones take `fill`.
  void Resize(int32_t width, int32_t height, Pixel fill = 0) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    std::vector<Pixel> next(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    const size_t keep = static_cast<size_t>(std::min(width, width_));
    for (int32_t y = 0; y < height && y < height_; ++y)
      std::copy_n(pixels_.data() + static_cast<size_t>(y) * width_, keep,
                  next.data() + static_cast<size_t>(y) * width);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  Pixel* Row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  Pixel At(int32_t x, int32_t y) const { return Row(y)[x]; }
  void Set(int32_t x, int32_t y, Pixel p) { Row(y)[x] = p; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace zm
