#pragma once
// The probe's picture: a 24-bit bottom-up DIB (bitmap header onwards) of
// four quadrants, red top-left, green top-right, blue bottom-left, yellow
// bottom-right. The tests look for these colours on the screen.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint32_t kProbeTopLeft = 0xFF0000;
inline constexpr uint32_t kProbeTopRight = 0x00FF00;
inline constexpr uint32_t kProbeBottomLeft = 0x0000FF;
inline constexpr uint32_t kProbeBottomRight = 0xFFFF00;

inline uint32_t ProbeColourAt(int x, int y, int width, int height) {
  bool right = x >= width / 2, bottom = y >= height / 2;
  if (bottom) return right ? kProbeBottomRight : kProbeBottomLeft;
  return right ? kProbeTopRight : kProbeTopLeft;
}

inline std::vector<uint8_t> MakeProbePicture(int width, int height) {
  int stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> dib(40 + static_cast<size_t>(stride) * height, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(width));
  put32(8, static_cast<uint32_t>(height));
  dib[12] = 1;   // planes
  dib[14] = 24;  // bits per pixel
  put32(20, static_cast<uint32_t>(stride * height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = dib.data() + 40 + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      uint32_t c = ProbeColourAt(x, y, width, height);
      row[x * 3] = static_cast<uint8_t>(c);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return dib;
}
