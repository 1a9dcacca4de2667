#pragma once
// The bitmap header at the start of a DIB, read by the one parser that both
// the header queries of a loaded picture and the painter use.

#include <array>
#include <cstdint>
#include <span>

namespace zm {

// The two header layouts, told apart by the header-size field alone.
enum class DibLayout {
  kCore,  // 16-bit width and height, three-byte colour entries
  kInfo,  // 32-bit width and height, colours-used, four-byte colour entries
};

inline constexpr uint32_t kCoreHeaderSize = 12;
inline constexpr uint32_t kInfoHeaderSize = 40;

// Compression values of the info layout.
inline constexpr uint32_t kDibRgb = 0, kDibRle8 = 1, kDibRle4 = 2, kDibBitFields = 3, kDibJpeg = 4,
                          kDibPng = 5, kDibAlphaBitFields = 6;

// Every field as stored, or 0 where the bytes end before it.
struct DibHeader {
  uint32_t size = 0;  // the header-size field
  DibLayout layout = DibLayout::kCore;
  bool whole = false;  // the bytes hold every field of the layout
  int32_t width = 0;
  int32_t height = 0;  // negative for a picture whose rows run top-down
  uint16_t bitsPerPixel = 0;
  uint32_t compression = kDibRgb;
  uint32_t coloursUsed = 0;
  // Red, green and blue masks of bit-field pictures: inside headers larger
  // than 40 bytes, right behind a 40-byte one.
  std::array<uint32_t, 3> masks{};
  bool masksHeld = false;
  // Behind the header and behind the masks that follow a 40-byte header.
  uint64_t colourTableOffset = 0;
  uint32_t colourEntryBytes = 3;

  bool TopDown() const { return height < 0; }

  // Where the loader's answers and the painter's reading of one header part
  // ways, and why; nowhere else.
  //
  // Layout: the loader reads every header size under 40 by the core layout
  // and answers every question of any header. The painter, like Windows,
  // paints only the 12-byte core header and info headers of 40 bytes and
  // more, and only when the bytes hold every field.
  bool Paintable() const {
    return whole && (size == kCoreHeaderSize || layout == DibLayout::kInfo);
  }
  // Colours: the colour table has ColourCount() entries, the palette's size
  // and what the pixel data follows: the low 16 bits of colours-used where
  // the info layout gives it, otherwise the depth's full table (2, 16 or 256
  // entries for 1, 4 or 8 bits per pixel, none for other depths).
  uint16_t ColourCount() const;
  uint32_t ColourTableBytes() const { return uint32_t{ColourCount()} * colourEntryBytes; }
  // The painter looks up pixels in the same table but takes no more entries
  // than the depth can index; none for pictures without indices.
  uint32_t IndexedColourCount() const;

  // Both take the table's entries only as far as `byteCount` bytes from the
  // header's start hold their blue, green and red bytes.
  uint32_t ColourEntriesHeld(uint64_t byteCount) const;
};

DibHeader ParseDibHeader(std::span<const uint8_t> bytes);

}  // namespace zm
