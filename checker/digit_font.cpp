/*
 * Draws numbers into a surface from a table of seven row bytes per digit. DigitsWidth must keep to
 * the same glyph size and gap as DrawDigits, and both pass over characters that are not digits.
 */
#include "checker/digit_font.h"

#include <array>

namespace zm::checker {

namespace {

// One row per byte, the leftmost pixel in bit 4.
constexpr std::array<std::array<uint8_t, kGlyphHeight>, 10> kDigits = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int32_t DigitsWidth(std::string_view digits, int32_t scale) {
  int32_t count = 0;
  for (char c : digits) count += IsDigit(c) ? 1 : 0;
  // Each digit takes six font pixels, less the gap after the last: "12" at scale 2 is (2 * 6 - 1)
  // * 2 = 22. Without digits the formula would turn negative.
  return count == 0 ? 0 : (count * (kGlyphWidth + 1) - 1) * scale;
}

void DrawDigits(Surface& surface, int32_t x, int32_t y, std::string_view digits, int32_t scale,
                Pixel colour) {
  for (char c : digits) {
    if (!IsDigit(c)) continue;
    const auto& glyph = kDigits[static_cast<size_t>(c - '0')];
    for (int32_t row = 0; row < kGlyphHeight * scale; ++row) {
      const int32_t py = y + row;
      if (py < 0 || py >= surface.Height()) continue;
      const uint8_t bits = glyph[static_cast<size_t>(row / scale)];
      for (int32_t col = 0; col < kGlyphWidth * scale; ++col) {
        const int32_t px = x + col;
        if (px < 0 || px >= surface.Width()) continue;
        // Dividing by scale repeats each font pixel: at scale 2, columns 0 and 1 test bit 4,
        // columns 8 and 9 bit 0.
        if ((bits >> (kGlyphWidth - 1 - col / scale)) & 1) surface.Set(px, py, colour);
      }
    }
    x += (kGlyphWidth + 1) * scale;
  }
}

}  // namespace zm::checker
