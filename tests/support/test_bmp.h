#pragma once
// Small BMP files built byte by byte for tests.

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/little_endian.h"

namespace zm::testing {

// Colours are 0x00RRGGBB, as the painter's pixels.
using PixelFn = std::function<uint32_t(int32_t x, int32_t y)>;  // y from the top

// A whole file of zeros but for its file header and 40-byte info header;
// `height` as stored (negative for rows running top-down). The colour table
// follows at 54, the pixel data behind it. Sized once and written in place:
// GCC 12 at -O3 misreads growing a vector behind a copied prefix.
inline Bytes BmpHeaders(int32_t width, int32_t height, uint16_t bpp, uint32_t colours,
                        size_t pixelBytes) {
  Bytes b(54 + colours * 4 + pixelBytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(54 + colours * 4));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 34, static_cast<uint32_t>(pixelBytes));
  return b;
}

inline size_t Stride(int32_t width, uint16_t bpp) {
  return (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
}

// A 24-bit picture; `pixel` gives each pixel by its row from the top.
inline Bytes MakeBmp24(int32_t width, int32_t height, const PixelFn& pixel, bool topDown = false) {
  const size_t stride = Stride(width, 24);
  Bytes b = BmpHeaders(width, topDown ? -height : height, 24, 0, stride * height);
  const size_t bits = b.size() - stride * height;
  for (int32_t row = 0; row < height; ++row) {
    const int32_t y = topDown ? row : height - 1 - row;  // stored order
    uint8_t* line = b.data() + bits + stride * row;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      line[3 * x] = static_cast<uint8_t>(p);
      line[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      line[3 * x + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  return b;
}

// A one-colour 24-bit picture.
inline Bytes MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour) {
  return MakeBmp24(width, height, [colour](int32_t, int32_t) { return colour; });
}

// An 8-bit picture with a 256-entry colour table (unused entries black);
// `index` gives each pixel's entry by its row from the top.
inline Bytes MakeBmp8(int32_t width, int32_t height, const std::vector<uint32_t>& colours,
                      const std::function<uint8_t(int32_t, int32_t)>& index) {
  const size_t stride = Stride(width, 8);
  Bytes b = BmpHeaders(width, height, 8, 256, stride * height);
  for (size_t i = 0; i < colours.size() && i < 256; ++i) {
    b[54 + 4 * i] = static_cast<uint8_t>(colours[i]);
    b[54 + 4 * i + 1] = static_cast<uint8_t>(colours[i] >> 8);
    b[54 + 4 * i + 2] = static_cast<uint8_t>(colours[i] >> 16);
  }
  const size_t bits = b.size() - stride * height;
  for (int32_t row = 0; row < height; ++row)
    for (int32_t x = 0; x < width; ++x) b[bits + stride * row + x] = index(x, height - 1 - row);
  return b;
}

}  // namespace zm::testing
