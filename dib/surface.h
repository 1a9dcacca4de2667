#pragma once
// The pixels of a window's client area: 32-bit 0x00RRGGBB, rows top-down.
// Every backend keeps one per window; painting goes here first and the
// backend shows the changed rectangle.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/geometry.h"
#include "base/prefault.h"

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
  // A size that fits in the memory already held reuses it: a window is
  // usually made and then sized to its picture at once, and the first touch
  // of fresh memory is what costs (a page fault for every 4 KiB).
  void Resize(int32_t width, int32_t height, Pixel fill = 0) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const int32_t keepRows = std::min(height, height_);
    const size_t keep = static_cast<size_t>(std::min(width, width_));
    if (count > pixels_.capacity()) {
      std::vector<Pixel> next;
      next.reserve(count);
      PrefaultForWriting(next.data(), count * sizeof(Pixel));
      next.assign(count, fill);
      for (int32_t y = 0; y < keepRows; ++y)
        std::copy_n(pixels_.data() + RowStart(y, width_), keep, next.data() + RowStart(y, width));
      pixels_.swap(next);
    } else {
      if (count > pixels_.size()) pixels_.resize(count);
      // Rows move towards the start when they narrow and towards the end
      // when they widen, so each moves before anything lands on it.
      auto moveRow = [&](int32_t y) {
        Pixel* row = pixels_.data() + RowStart(y, width);
        std::memmove(row, pixels_.data() + RowStart(y, width_), keep * sizeof(Pixel));
        std::fill(row + keep, row + width, fill);
      };
      if (width <= width_) {
        for (int32_t y = 0; y < keepRows; ++y) moveRow(y);
      } else {
        for (int32_t y = keepRows - 1; y >= 0; --y) moveRow(y);
      }
      std::fill(pixels_.data() + RowStart(keepRows, width), pixels_.data() + count, fill);
      pixels_.resize(count);
    }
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
  static size_t RowStart(int32_t y, int32_t width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width);
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace zm
