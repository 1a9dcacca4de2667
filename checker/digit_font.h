#pragma once
// A tiny bitmap font of our own for the hotspot numbers on rendered menus:
// the ten digits, five pixels wide and seven high.

#include <cstdint>
#include <string_view>

#include "dib/surface.h"

namespace zm::checker {

inline constexpr int32_t kGlyphWidth = 5;
inline constexpr int32_t kGlyphHeight = 7;

// The width `DrawDigits` covers: glyphs `scale` pixels per font pixel, one
// font pixel apart.
int32_t DigitsWidth(std::string_view digits, int32_t scale);

// Draws the digits with their top-left corner at (x, y); pixels outside the
// surface are left out, and characters other than digits are skipped.
void DrawDigits(Surface& surface, int32_t x, int32_t y, std::string_view digits, int32_t scale,
                Pixel colour);

}  // namespace zm::checker
