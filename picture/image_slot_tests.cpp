// Palettes made from colour tables and rectangles painted from pictures,
// checked on the pixels of a surface.

#include "picture/image_slot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/selected_palette.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::MakeBmp24;
using testing::MakeBmp8;
using zm::Pixel;
using zm::Rgb;

// Rgb(x, y, 7) can't produce this value, as none of its three bytes is 7, so a painted pixel is
// never mistaken for an untouched one.
constexpr Pixel kUntouched = 0xABCDEF;

// Every pixel tells where it came from.
Pixel Coded(int32_t x, int32_t y) {
  // The casts keep the low eight bits, so positions are distinct only below 256; the 120 by 200
  // pictures here stay within that.
  return Rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7);
}

DibBlock Load(const Bytes& file) {
  std::optional<DibBlock> block = LoadBmpBytes(file);
  EXPECT_TRUE(block.has_value());
  return std::move(*block);
}

TEST(MakePalette, TakesEveryColourOfTheTable) {
  std::vector<Pixel> colours(256);
  // The three channels run differently so that swapped ones show: entry 200 is red 200, green 255
  // - 200 = 55, blue 200 / 2 = 100.
  for (int i = 0; i < 256; ++i) colours[i] = Rgb(i, 255 - i, i / 2);
  const DibBlock block = Load(MakeBmp8(4, 4, colours, [](int32_t, int32_t) { return 0; }));
  platform::Palette palette;
  ASSERT_TRUE(MakePalette(&block, palette));
  ASSERT_EQ(palette.Entries().size(), 256u);
  EXPECT_EQ(palette.Entries()[0], (platform::PaletteEntry{0, 255, 0, 0}));
  EXPECT_EQ(palette.Entries()[200], (platform::PaletteEntry{200, 55, 100, 0}));
}

TEST(MakePalette, CountsFollowTheBitsPerPixel) {
  struct Case {
    uint16_t bpp;
    size_t entries;  // 0: no palette
  };
  // Up to 8 bits the table has 2^bpp colours, so 4 bits give 16. At 24 bits no colours are
  // declared, and MakePalette returns false before it creates anything, which leaves the palette
  // empty.
  for (const Case c : {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{24, 0}}) {
    SCOPED_TRACE(c.bpp);
    const size_t table = c.bpp <= 8 ? (size_t{1} << c.bpp) : 0;
    Bytes file = testing::BmpHeaders(8, 2, c.bpp, static_cast<uint32_t>(table), 64);
    const DibBlock block = Load(file);
    platform::Palette palette;
    EXPECT_EQ(MakePalette(&block, palette), c.entries != 0);
    EXPECT_EQ(palette.Entries().size(), c.entries);
  }
}

TEST(MakePalette, CoreHeaderTakesThreeByteEntries) {
  // File header of 14 bytes, core header of 12, sixteen colours of three bytes, then the pixels:
  // four pixels of 4 bits fill two bytes, padded to four, times four rows gives 16.
  Bytes file(14 + 12 + 16 * 3 + 16, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The header size of 12 is what marks a core header; its width, height, planes and bit count are
  // 16-bit fields.
  testing::Put32(file, 14, 12);
  testing::Put16(file, 18, 4);
  testing::Put16(file, 20, 4);
  testing::Put16(file, 22, 1);
  testing::Put16(file, 24, 4);
  for (int i = 0; i < 16; ++i) {
    // The table starts at 14 + 12 = 26, so entry 5 lies at bytes 41 to 43 as blue 5, green 6, red
    // 7, and the palette must hold it as {7, 6, 5}. A four-byte step would start at byte 46,
    // inside entry 6.
    file[26 + 3 * i] = static_cast<uint8_t>(i);          // blue
    file[26 + 3 * i + 1] = static_cast<uint8_t>(i + 1);  // green
    file[26 + 3 * i + 2] = static_cast<uint8_t>(i + 2);  // red
  }
  const DibBlock block = Load(file);
  platform::Palette palette;
  ASSERT_TRUE(MakePalette(&block, palette));
  ASSERT_EQ(palette.Entries().size(), 16u);
  EXPECT_EQ(palette.Entries()[5], (platform::PaletteEntry{7, 6, 5, 0}));
}

TEST(MakePalette, ATruncatedTableGivesOnlyTheEntriesHeld) {
  Bytes file = MakeBmp8(4, 4, {Rgb(1, 2, 3)}, [](int32_t, int32_t) { return 0; });
  // The 54 bytes are the 14 and 40 of the two headers, and each entry here takes four. MakePalette
  // takes the smaller of the declared and the available count, so the half entry is dropped.
  file.resize(54 + 10 * 4 + 2);  // ten whole entries and half of the eleventh
  const DibBlock block = Load(file);
  platform::Palette palette;
  ASSERT_TRUE(MakePalette(&block, palette));
  EXPECT_EQ(palette.Entries().size(), 10u);
  EXPECT_EQ(palette.Entries()[0], (platform::PaletteEntry{1, 2, 3, 0}));

  file.resize(54);  // the header and not one entry
  const DibBlock bare = Load(file);
  platform::Palette none;
  EXPECT_FALSE(MakePalette(&bare, none));
  EXPECT_FALSE(MakePalette(nullptr, none));
}

class PaintDibRectTest : public ::testing::Test {
 protected:
  // The context draws on the surface, so the surface must be declared, and thereby built, first.
  // Each test gets a fresh fixture and starts with every pixel untouched.
  zm::Surface surface{120, 200, kUntouched};
  platform::DrawingContext dc{surface, 1, 1, nullptr};

  // True when the pixels inside `inside` are the picture's and all others untouched.
  void ExpectPainted(const Rect& inside) {
    int wrong = 0;
    for (int32_t y = 0; y < surface.Height(); ++y)
      for (int32_t x = 0; x < surface.Width(); ++x) {
        const Pixel want = inside.Contains({x, y}) ? Coded(x, y) : kUntouched;
        // The counter rises only on a mismatch, and the first four are reported one by one; the
        // rest are just counted, so a wholly wrong paint doesn't print thousands of lines.
        if (surface.At(x, y) != want && ++wrong < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << surface.At(x, y);
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(PaintDibRectTest, BottomUpRowsCountFromThePicturesBottom) {
  const DibBlock block = Load(MakeBmp24(120, 200, Coded));
  // The source row is height minus bottom, 200 - 60 = 140, and the result is the 60 - 20 = 40 rows
  // copied.
  EXPECT_EQ(PaintDibRect(dc, {10, 20, 110, 60}, &block, {0, 0, 120, 200}, nullptr), 40);
  ExpectPainted({10, 20, 110, 60});
}

TEST_F(PaintDibRectTest, TopDownPicturesShowTheRightWayUp) {
  const DibBlock block = Load(MakeBmp24(120, 200, Coded, /*topDown=*/true));
  // Here the stored order is the shown order, so the source row is simply dest.top, 20.
  EXPECT_EQ(PaintDibRect(dc, {10, 20, 110, 60}, &block, {0, 0, 120, 200}, nullptr), 40);
  ExpectPainted({10, 20, 110, 60});
}

TEST_F(PaintDibRectTest, WholePictureAndNothing) {
  const DibBlock block = Load(MakeBmp24(120, 200, Coded));
  // The two calls that paint nothing must come before the full paint, which overwrites every pixel
  // the check for an untouched surface relies on.
  EXPECT_EQ(PaintDibRect(dc, {0, 0, 0, 0}, &block, {0, 0, 120, 200}, nullptr), 0);
  EXPECT_EQ(PaintDibRect(dc, {0, 0, 120, 200}, nullptr, {0, 0, 120, 200}, nullptr), 0);
  ExpectPainted({});
  EXPECT_EQ(PaintDibRect(dc, {0, 0, 120, 200}, &block, {0, 0, 120, 200}, nullptr), 200);
  ExpectPainted({0, 0, 120, 200});
}

TEST_F(PaintDibRectTest, PaletteIsSelectedForThePaintOnly) {
  std::vector<Pixel> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = Coded(i % 120, i / 2);
  const DibBlock block = Load(MakeBmp8(8, 8, colours, [](int32_t, int32_t) { return 0; }));
  platform::Palette palette;
  ASSERT_TRUE(MakePalette(&block, palette));
  const platform::Palette* before = testing::SelectedPalette(dc);
  EXPECT_EQ(PaintDibRect(dc, {0, 0, 8, 8}, &block, {0, 0, 8, 8}, &palette), 8);
  EXPECT_EQ(testing::SelectedPalette(dc), before);
  // The setter hands back the mode it replaces, which is how the test reads it. PaintDibRect puts
  // the palette back but leaves the stretch mode as it set it.
  EXPECT_EQ(dc.SetStretchBltMode(0), platform::kColorOnColor);
  EXPECT_EQ(surface.At(3, 3), colours[0]);
}

}  // namespace
}  // namespace zm
