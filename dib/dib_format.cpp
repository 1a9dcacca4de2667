/*
 * Turns a parsed DIB header into the format a painter works from, or the first reason to refuse
 * it. The work runs in one direction: the header fields are checked, the compression picks the
 * encoding and channel masks, and then the colour table, stride and row kind are derived from what
 * was accepted. Channel masks must be in place before the row kind is chosen, since the 32-bit
 * kinds differ only by them.
 */
#include "dib/dib_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zm {

namespace {

bool ValidBitsPerPixel(uint32_t bpp, bool core) {
  switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
      return true;
    case 16:
    case 32:
      return !core;
    default:
      return false;
  }
}

// Fills the colour table with the entries the header's table gives and the
// bytes hold; the rest are black.
void ReadColours(std::span<const uint8_t> info, const DibHeader& h, DibFormat& f) {
  // At most 256, the full table of an 8-bit picture, so the writes below stay inside f.colours. A
  // count above 0 also means the table starts inside info.
  const size_t n = std::min(h.IndexedColourCount(), h.ColourEntriesHeld(info.size()));
  const uint64_t at = h.colourTableOffset;
  const uint32_t entryBytes = h.colourEntryBytes;
  const uint8_t* e = n == 0 ? nullptr : info.data() + at;
  size_t i = 0;
  if (entryBytes == 4 && n != 0) {
    // Whole four-byte loads while the bytes hold them, one plain loop the
    // compiler turns into vector code.
    const size_t whole = n * 4 <= info.size() - at ? n : n - 1;
    for (; i < whole; ++i) {
      uint32_t v;
      std::memcpy(&v, e + 4 * i, 4);
      f.colours[i] = v & 0xFFFFFF;
    }
  }
  // Takes three-byte core entries, and a last four-byte entry whose fourth byte is cut off.
  for (; i < n; ++i) {
    const uint8_t* c = e + entryBytes * i;
    f.colours[i] = Pixel{c[0]} | Pixel{c[1]} << 8 | Pixel{c[2]} << 16;
  }
  std::fill(f.colours.begin() + static_cast<std::ptrdiff_t>(n), f.colours.end(), Pixel{0});
}

void SetMasks(DibFormat& f, uint32_t r, uint32_t g, uint32_t b) {
  // The common 8-8-8 layout needs no per-channel tables.
  if (f.bitsPerPixel == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
    // Only the masks are set: low and bits keep the zeroes from ReadDibFormat, so Of must not be
    // called for this layout. RowKindOf recognises it by the same three masks.
    f.red.mask = r;
    f.green.mask = g;
    f.blue.mask = b;
    return;
  }
  f.red.Set(r);
  f.green.Set(g);
  f.blue.Set(b);
}

RowKind RowKindOf(const DibFormat& f) {
  switch (f.bitsPerPixel) {
    case 1:
      return RowKind::kIndexed1;
    case 4:
      return RowKind::kIndexed4;
    case 8:
      return RowKind::kIndexed8;
    case 16:
      return RowKind::kMasked16;
    case 24:
      return RowKind::kBgr24;
    default:
      return f.red.mask == 0xFF0000 && f.green.mask == 0xFF00 && f.blue.mask == 0xFF
                 ? RowKind::kXrgb32
                 : RowKind::kMasked32;
  }
}

}  // namespace

void ChannelMask::Set(uint32_t m) {
  ChannelMask& c = *this;
  c.mask = m;
  c.low = 0;
  c.bits = 0;
  // An empty mask yields 0 for every pixel; scale[0] says so.
  c.scale[0] = 0;
  if (m == 0) return;
  // For 0x07E0 the lowest bit is 5 and the shifted mask 0x3F, so bits is 6.
  c.low = std::countr_zero(m);
  c.bits = std::bit_width(m >> c.low);
  if (c.bits < 8) {
    // Repeat the value's bits to fill eight, so full scale stays full scale.
    for (uint32_t v = 0; v < (1u << c.bits); ++v) {
      uint32_t out = 0;
      for (int filled = 0; filled < 8; filled += c.bits) out = (out << c.bits) | v;
      // The repeats can overshoot eight bits, and the surplus low bits are dropped. With 5 bits,
      // two repeats make 10 and extra is 2: 31 becomes 1023 >> 2 = 255, and 16 becomes 528 >> 2 =
      // 132.
      const int extra = ((8 + c.bits - 1) / c.bits) * c.bits - 8;
      c.scale[v] = static_cast<uint8_t>(out >> extra);
    }
  }
}

DibRefusal ReadDibFormat(std::span<const uint8_t> info, DibFormat& f) {
  return ReadDibFormat(ParseDibHeader(info), info, f);
}

// Fields are written as the checks proceed, so after a refusal f is partly filled and must not be
// used.
DibRefusal ReadDibFormat(const DibHeader& h, std::span<const uint8_t> info, DibFormat& f) {
  // With fewer than four bytes the size field reads as 0, which is reported as too short rather
  // than as a bad size.
  if (info.size() >= 4 && h.size != kCoreHeaderSize && h.layout != DibLayout::kInfo)
    return DibRefusal::kHeaderSize;
  if (!h.Paintable()) return DibRefusal::kTooShort;
  const bool core = h.layout == DibLayout::kCore;

  // Everything but the tables, which are filled below as the kind needs.
  f.encoding = DibEncoding::kRows;
  f.red.mask = f.green.mask = f.blue.mask = 0;
  f.red.low = f.green.low = f.blue.low = 0;
  f.red.bits = f.green.bits = f.blue.bits = 0;
  f.width = h.width;
  f.bitsPerPixel = h.bitsPerPixel;
  if (f.width < 0) return DibRefusal::kWidth;
  if (h.height == 0) return DibRefusal::kHeight;
  if (!ValidBitsPerPixel(f.bitsPerPixel, core)) return DibRefusal::kBitsPerPixel;
  f.topDown = h.TopDown();
  // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
  f.height = h.TopDown() ? -int64_t{h.height} : h.height;

  switch (h.compression) {
    case kDibRgb:
      if (f.bitsPerPixel == 16) SetMasks(f, 0x7C00, 0x03E0, 0x001F);
      if (f.bitsPerPixel == 32) SetMasks(f, 0xFF0000, 0xFF00, 0xFF);
      break;
    case kDibRle8:
    case kDibRle4:
      if (f.bitsPerPixel != (h.compression == kDibRle8 ? 8 : 4) || f.topDown)
        return DibRefusal::kCompressedKind;
      f.encoding = h.compression == kDibRle8 ? DibEncoding::kRle8 : DibEncoding::kRle4;
      break;
    case kDibBitFields:
    case kDibAlphaBitFields:
      if (f.bitsPerPixel != 16 && f.bitsPerPixel != 32) return DibRefusal::kCompressedKind;
      // Paintable vouches only for the first 40 bytes of an info header, and the masks lie behind
      // them.
      if (!h.masksHeld) return DibRefusal::kTooShort;
      SetMasks(f, h.masks[0], h.masks[1], h.masks[2]);
      break;
    case kDibJpeg:
      return DibRefusal::kJpeg;
    case kDibPng:
      return DibRefusal::kPng;
    default:
      return DibRefusal::kCompression;
  }

  if (f.bitsPerPixel <= 8) ReadColours(info, h, f);
  // Rounds up to whole 32-bit words: 37 pixels of 24 bits are 888 bits, 28 words, 112 bytes. The
  // product is 64-bit because a large width would overflow 32.
  f.stride = (uint64_t{static_cast<uint32_t>(f.width)} * f.bitsPerPixel + 31) / 32 * 4;
  f.rowKind = RowKindOf(f);
  return DibRefusal::kAccepted;
}

uint64_t DeclaredPixelBytes(const DibFormat& f) {
  const uint64_t rows = static_cast<uint64_t>(f.height);
  const uint64_t perRow = f.encoding == DibEncoding::kRows
                              ? f.stride
                              : 2 * uint64_t{static_cast<uint32_t>(f.width)} + 2;
  const uint64_t end = f.encoding == DibEncoding::kRows ? 0 : 2;
  // Dividing tests for overflow without causing it; perRow is 0 for uncompressed rows of width 0.
  if (perRow != 0 && rows > (UINT64_MAX - end) / perRow) return UINT64_MAX;
  return rows * perRow + end;
}

}  // namespace zm
