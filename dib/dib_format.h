#pragma once
// What the painter needs to know of a DIB, read once from its header with
// every field checked against the bytes that hold it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dib/dib_header.h"
#include "dib/row_order.h"
#include "dib/surface.h"

namespace zm {

enum class DibEncoding { kRows, kRle8, kRle4 };

// How one row of uncompressed pixels turns into surface pixels.
enum class RowKind { kIndexed1, kIndexed4, kIndexed8, kMasked16, kBgr24, kXrgb32, kMasked32 };
inline constexpr size_t kRowKindCount = 7;

// One colour channel of a 16- or 32-bit pixel, scaled to eight bits.
struct ChannelMask {
  uint32_t mask = 0;
  int low = 0;   // position of the mask's lowest bit
  int bits = 0;  // width of the mask from its lowest bit to its highest
  // For masks of fewer than eight bits; only the first 1 << bits entries are
  // filled, and no masked value reaches past them.
  std::array<uint8_t, 128> scale;

  void Set(uint32_t mask);
  uint8_t Of(uint32_t pixel) const {
    const uint32_t v = (pixel & mask) >> low;
    return bits >= 8 ? static_cast<uint8_t>(v >> (bits - 8)) : scale[v];
  }
};

// ParseDibFormat sets every field a format of its kind uses; the tables are
// left alone where the kind needs none, so that a paint clears no kilobytes.
struct DibFormat {
  int32_t width = 0;
  int64_t height = 0;  // rows, always positive
  bool topDown = false;
  uint16_t bitsPerPixel = 0;
  DibEncoding encoding = DibEncoding::kRows;
  RowKind rowKind = RowKind::kBgr24;
  uint64_t stride = 0;  // bytes per stored row, padded to four
  // Indexed pictures only: entries the DIB does not hold are black.
  std::array<Pixel, 256> colours;
  ChannelMask red, green, blue;

  RowOrder Order() const { return {height, topDown}; }
};

// Why the painter refuses a header.
enum class DibRefusal {
  kAccepted,
  kTooShort,        // the bytes end inside the header or its colour masks
  kHeaderSize,      // neither a 12-byte core header nor one of 40 bytes or more
  kWidth,           // below 0
  kHeight,          // 0
  kBitsPerPixel,    // not 1, 4, 8, 16, 24 or 32 (16 and 32 not in a core header)
  kJpeg,            // JPEG data
  kPng,             // PNG data
  kCompression,     // an unknown compression
  kCompressedKind,  // RLE at other than its depth or top-down, bit fields at 1 to 24 bits
};

// kAccepted, with every field of `format` set, when the painter takes the
// header; otherwise the first reason it does not.
DibRefusal ReadDibFormat(std::span<const uint8_t> info, DibFormat& format);
// The same for a header already parsed from `info`.
DibRefusal ReadDibFormat(const DibHeader& header, std::span<const uint8_t> info, DibFormat& format);
// The bytes of pixel data the format declares: its rows, or for RLE data the
// most its runs take when each pixel is a run of its own (two bytes), each
// row ends with its escape and the picture with its own; saturated at
// UINT64_MAX.
uint64_t DeclaredPixelBytes(const DibFormat& format);

inline bool ParseDibFormat(std::span<const uint8_t> info, DibFormat& format) {
  return ReadDibFormat(info, format) == DibRefusal::kAccepted;
}

}  // namespace zm
