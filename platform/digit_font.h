#pragma once
// The small digit font the drawing context writes numbers in: 5 x 7 pixel
// glyphs, legible at one pixel per pixel over any picture, needing no font
// of the system (every backend draws the same pixels).

#include <array>
#include <cstdint>

namespace platform {

constexpr int32_t kDigitWidth = 5;
constexpr int32_t kDigitHeight = 7;
constexpr int32_t kDigitSpacing = 1;  // background between two digits
constexpr int32_t kNumberMargin = 1;  // background around the number

// One row a byte, top row first; bit 4 is the leftmost pixel.
constexpr std::array<std::array<uint8_t, kDigitHeight>, 10> kDigitGlyphs{{
    {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110},  // 0
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},  // 1
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},  // 2
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},  // 3
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},  // 4
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},  // 5
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},  // 6
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},  // 7
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},  // 8
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},  // 9
}};

}  // namespace platform
