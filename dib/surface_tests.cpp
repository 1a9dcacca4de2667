#include "dib/surface.h"

#include <gtest/gtest.h>

#include <string>

namespace zm {
namespace {

// Every pixel of a surface named by its place, so that a kept pixel shows
// where it came from.
Pixel Mark(int32_t x, int32_t y) {
  return Rgb(static_cast<uint8_t>(x + 1), static_cast<uint8_t>(y + 1), 7);
}
constexpr Pixel kFill = Rgb(200, 0, 0);

// Resizing keeps the pixels inside both sizes, in their places, and fills
// the rest, whether the memory held is reused (narrower, shorter, or back
// within an earlier size) or not.
TEST(Surface, ResizeKeepsWhatStaysInsideAndFillsTheRest) {
  struct Step {
    int32_t width, height;
  };
  const Step steps[] = {{4, 3}, {2, 2}, {4, 3}, {6, 2}, {3, 4}, {7, 5}, {0, 0}, {5, 1}, {-2, 3}};
  Surface s;
  int32_t markedWidth = 0, markedHeight = 0;  // the marked corner that survives
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
    s.Resize(step.width, step.height, kFill);
    const int32_t w = std::max(step.width, 0), h = std::max(step.height, 0);
    ASSERT_EQ(s.Width(), w);
    ASSERT_EQ(s.Height(), h);
    ASSERT_EQ(s.Pixels().size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    markedWidth = std::min(markedWidth, w);
    markedHeight = std::min(markedHeight, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(s.At(x, y), x < markedWidth && y < markedHeight ? Mark(x, y) : kFill)
            << x << "," << y;
    // Marked anew for the next step.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) s.Set(x, y, Mark(x, y));
    markedWidth = w;
    markedHeight = h;
  }
}

}  // namespace
}  // namespace zm
