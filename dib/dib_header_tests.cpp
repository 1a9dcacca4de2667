#include "dib/dib_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "dib/dib_file.h"
#include "dib/dib_format.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::Put16;
using testing::Put32;

struct OddHeader {
  const char* name;
  uint32_t size;
  uint16_t bitsPerPixel;
  uint32_t coloursUsed;
  uint32_t tableEntries;  // colour entries the file holds
  // What the loader answers and whether the painter paints.
  bool info;
  uint16_t colourCount;
  bool painted;
  // The file ends right after the last entry's colour bytes.
  bool cutLastEntry = false;
};

constexpr int32_t kWidth = 4, kHeight = 2;
// Pixel indices in stored order, cut to the depth: the table's first
// entries, those right behind the short tables, and the depth's last.
constexpr uint32_t kIndices[kWidth * kHeight] = {0, 1, 2, 3, 5, 6, 7, 255};

// A 4 x 2 picture: the file header, a header of `size` bytes (the core
// layout for 12, the info layout's fields otherwise), its colour table of
// distinct colours, and pixels with the indices above.
Bytes FileOf(const OddHeader& c) {
  Bytes header(c.size, 0);
  Put32(header, 0, c.size);
  if (c.size == kCoreHeaderSize) {
    Put16(header, 4, kWidth);
    Put16(header, 6, kHeight);
    Put16(header, 8, 1);
    Put16(header, 10, c.bitsPerPixel);
  } else {
    Put32(header, 4, kWidth);
    Put32(header, 8, kHeight);
    Put16(header, 12, 1);
    Put16(header, 14, c.bitsPerPixel);
    if (c.size >= kInfoHeaderSize) Put32(header, 32, c.coloursUsed);
  }
  const size_t entryBytes = c.size < kInfoHeaderSize ? 3 : 4;
  // Sized at once: GCC 12 misreads an insert at the end of a 14-byte vector
  // as a write out of its bounds.
  Bytes file(14 + header.size(), 0);
  file[0] = 'B';
  file[1] = 'M';
  std::copy(header.begin(), header.end(), file.begin() + 14);
  for (uint32_t i = 0; i < c.tableEntries; ++i) {
    const uint8_t entry[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                              static_cast<uint8_t>(i * 7), 0};
    file.insert(file.end(), entry, entry + entryBytes);
  }
  Put32(file, 10, static_cast<uint32_t>(file.size()));
  const size_t stride = testing::Stride(kWidth, c.bitsPerPixel);
  Bytes bits(stride * kHeight, 0);
  for (int32_t i = 0; i < kWidth * kHeight; ++i) {
    const uint32_t index = kIndices[i] & ((1u << c.bitsPerPixel) - 1);
    const size_t bit = (i / kWidth) * stride * 8 + size_t(i % kWidth) * c.bitsPerPixel;
    bits[bit / 8] |= static_cast<uint8_t>(index << (8 - c.bitsPerPixel - bit % 8));
  }
  file.insert(file.end(), bits.begin(), bits.end());
  if (c.cutLastEntry) file.resize(14 + c.size + c.tableEntries * entryBytes - 1);
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  return file;
}

// The index of pixel (x, top) in the pixel data, rows stored bottom-up.
uint32_t IndexAt(std::span<const uint8_t> bits, uint16_t bpp, int32_t x, int32_t top) {
  const size_t stride = testing::Stride(kWidth, bpp);
  const uint8_t byte = bits[(kHeight - 1 - top) * stride + x * bpp / 8];
  const int shift = 8 - bpp - (x * bpp) % 8;
  return (byte >> shift) & ((1u << bpp) - 1);
}

// The loader and the painter meet the odd headers: where the painter paints,
// its colour for each index is the loader's colour-table entry, black beyond
// the entries the depth can index or the file holds, and every pixel shows
// it; where it does not, it leaves the surface alone.
TEST(DibHeader, LoaderAndPainterAgreeOnOddHeaders) {
  const OddHeader cases[] = {
      {"core, 12 bytes", 12, 8, 0, 256, false, 256, true},
      // The loader reads the core layout, where this header holds no depth.
      {"16 bytes, not painted", 16, 8, 0, 0, false, 0, false},
      {"40 bytes", 40, 8, 0, 256, true, 256, true},
      {"40 bytes, 3 colours used", 40, 8, 3, 3, true, 3, true},
      {"52 bytes, 2 colours used", 52, 4, 2, 2, true, 2, true},
      {"56 bytes", 56, 4, 0, 16, true, 16, true},
      {"64 bytes, 5 colours used", 64, 8, 5, 5, true, 5, true},
      {"108 bytes", 108, 1, 0, 2, true, 2, true},
      {"124 bytes, 1 colour used", 124, 1, 1, 1, true, 1, true},
      {"colours used beyond the depth", 40, 4, 20, 20, true, 20, true},
      {"colours used beyond 256", 40, 8, 300, 300, true, 300, true},
      {"colours used beyond 16 bits", 40, 8, 0x10006, 6, true, 6, true},
      {"colours used a multiple of 65536", 40, 8, 0x10000, 0, true, 0, true},
      {"last entry without its fourth byte", 40, 4, 3, 3, true, 3, true, true},
  };
  for (const OddHeader& c : cases) {
    SCOPED_TRACE(c.name);
    const auto block = LoadBmpBytes(FileOf(c));
    ASSERT_TRUE(block);
    EXPECT_EQ(IsInfoHeader(*block), c.info);
    EXPECT_EQ(HeaderColourCount(*block), c.colourCount);
    EXPECT_EQ(block->PixelOffset(), c.size + c.tableEntries * (c.info ? 4 : 3));

    constexpr Pixel kUntouched = 0xABCDEF;
    Surface surface(kWidth, kHeight, kUntouched);
    const DibView view = DibViewOf(*block);
    const int lines = StretchDibBits(surface, 0, 0, kWidth, kHeight, 0, 0, view);
    DibFormat format;
    ASSERT_EQ(ParseDibFormat(view.info, format), c.painted);
    if (!c.painted) {
      EXPECT_EQ(lines, 0);
      EXPECT_EQ(surface.Pixels(), std::vector<Pixel>(kWidth * kHeight, kUntouched));
      continue;
    }
    ASSERT_EQ(HeaderWidth(*block), kWidth);
    ASSERT_EQ(HeaderHeight(*block), kHeight);
    EXPECT_EQ(lines, kHeight);
    const uint32_t indexed = std::min<uint32_t>(c.colourCount, 1u << c.bitsPerPixel);
    auto loaderColour = [&](uint32_t index) {
      const ColourEntry e = index < indexed ? ColourTableEntry(*block, index) : ColourEntry{};
      return Rgb(e.red, e.green, e.blue);
    };
    for (uint32_t index = 0; index < 1u << c.bitsPerPixel; ++index)
      EXPECT_EQ(format.colours[index], loaderColour(index)) << "index " << index;
    if (c.cutLastEntry) continue;  // no pixels to look at
    for (int32_t top = 0; top < kHeight; ++top)
      for (int32_t x = 0; x < kWidth; ++x)
        EXPECT_EQ(surface.At(x, top),
                  loaderColour(IndexAt(PixelDataOf(*block), c.bitsPerPixel, x, top)))
            << "pixel " << x << "," << top;
  }
}

}  // namespace
}  // namespace zm
