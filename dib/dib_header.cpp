/*
 * Reads header fields from raw bytes without failing: a field the bytes do not hold becomes 0, and
 * the whole and masksHeld flags tell a stored 0 from an absent one. The size field picks the
 * layout, which fixes the field offsets and the colour entry size. The colour counts are worked
 * out later from the parsed fields, so they need no bytes.
 */
#include "dib/dib_header.h"

#include <algorithm>

namespace zm {

namespace {

// Little-endian fields; 0 for a field that does not lie wholly in the bytes.
uint32_t U16(std::span<const uint8_t> b, size_t at) {
  // Comparing before subtracting keeps the unsigned difference from wrapping.
  if (at > b.size() || b.size() - at < 2) return 0;
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8;
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  // Checked for all four bytes here, or a field cut in half would return its low half instead of
  // 0.
  if (at > b.size() || b.size() - at < 4) return 0;
  return U16(b, at) | U16(b, at + 2) << 16;
}

bool Holds(std::span<const uint8_t> b, uint64_t at, uint64_t count) {
  return at <= b.size() && b.size() - at >= count;
}

bool IsBitFields(uint32_t compression) {
  return compression == kDibBitFields || compression == kDibAlphaBitFields;
}

}  // namespace

DibHeader ParseDibHeader(std::span<const uint8_t> bytes) {
  DibHeader h;
  h.size = U32(bytes, 0);
  if (h.size >= kInfoHeaderSize) {
    h.layout = DibLayout::kInfo;
    h.whole = Holds(bytes, 0, kInfoHeaderSize);
    h.width = static_cast<int32_t>(U32(bytes, 4));
    h.height = static_cast<int32_t>(U32(bytes, 8));
    h.bitsPerPixel = static_cast<uint16_t>(U16(bytes, 14));
    h.compression = U32(bytes, 16);
    h.coloursUsed = U32(bytes, 32);
    h.colourEntryBytes = 4;
  } else {
    h.whole = Holds(bytes, 0, kCoreHeaderSize);
    h.width = static_cast<int32_t>(U16(bytes, 4));
    h.height = static_cast<int32_t>(U16(bytes, 6));
    h.bitsPerPixel = static_cast<uint16_t>(U16(bytes, 10));
  }
  h.colourTableOffset = h.size;
  if (h.layout == DibLayout::kInfo && IsBitFields(h.compression)) {
    h.masksHeld = Holds(bytes, kInfoHeaderSize, 12);
    for (size_t i = 0; i < h.masks.size(); ++i) h.masks[i] = U32(bytes, kInfoHeaderSize + 4 * i);
    // Masks behind a 40-byte header push the table to offset 52, or 56 with the alpha mask; larger
    // headers keep it at their own size.
    if (h.size == kInfoHeaderSize) h.colourTableOffset += h.compression == kDibBitFields ? 12 : 16;
  }
  return h;
}

namespace {

// The entries a table of the depth holds; 0 for depths without indices.
uint32_t FullTable(uint16_t bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? 1u << bitsPerPixel : 0;
}

}  // namespace

uint16_t DibHeader::ColourCount() const {
  // The zero test sees all 32 bits but the result keeps 16: 0x10006 gives 6, and 0x10000 gives 0
  // rather than the full table.
  if (layout == DibLayout::kInfo && coloursUsed != 0) return static_cast<uint16_t>(coloursUsed);
  return static_cast<uint16_t>(FullTable(bitsPerPixel));
}

uint32_t DibHeader::ColourEntriesHeld(uint64_t byteCount) const {
  if (colourTableOffset >= byteCount) return 0;
  const uint64_t room = byteCount - colourTableOffset;
  // An entry's fourth byte is not a colour.
  const uint64_t held = room / colourEntryBytes + (room % colourEntryBytes >= 3 ? 1 : 0);
  return static_cast<uint32_t>(std::min<uint64_t>(held, UINT32_MAX));
}

uint32_t DibHeader::IndexedColourCount() const {
  // At 4 bits, 20 colours used are cut to 16; at 24 bits the result is 0 whatever the header
  // gives.
  return std::min<uint32_t>(ColourCount(), FullTable(bitsPerPixel));
}

}  // namespace zm
