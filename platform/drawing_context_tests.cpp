// The drawing context: pixels of Rectangle and DrawIcon, palette selection,
// and what it reports as painted.
#include "platform/drawing_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr zm::Pixel kBack = 0x123456;

// The surface as text: '.' untouched, 'K' black, 'W' white, '?' other.
std::vector<std::string> Picture(const zm::Surface& s) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < s.Width(); ++x) {
      zm::Pixel p = s.At(x, y);
      row.push_back(p == kBack ? '.' : p == 0 ? 'K' : p == 0xFFFFFF ? 'W' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

struct Fixture {
  zm::Surface surface{8, 6, kBack};
  std::vector<zm::Rect> painted;
  DrawingContext dc{surface, 42, 7, [this](const zm::Rect& r) { painted.push_back(r); }};
};

TEST(DrawingContext, RectangleDrawsItsOutlineInsideAndFillsWhite) {
  struct Case {
    zm::Rect rect;
    std::vector<std::string> picture;
    std::vector<zm::Rect> painted;
  };
  const std::vector<std::string> box = {"........", ".KKKK...", ".KWWK...",
                                        ".KWWK...", ".KKKK...", "........"};
  const Case cases[] = {
      {{1, 1, 5, 5}, box, {{1, 1, 5, 5}}},
      {{5, 5, 1, 1}, box, {{1, 1, 5, 5}}},  // corners in drag order are normalised
      {{5, 1, 1, 5}, box, {{1, 1, 5, 5}}},
      {{6, 3, 10, 8},
       {"........", "........", "........", "......KK", "......KW", "......KW"},
       {{6, 3, 8, 6}}},  // clipped to the surface
      {{2, 2, 3, 5},
       {"........", "........", "..K.....", "..K.....", "..K.....", "........"},
       {{2, 2, 3, 5}}},
      {{3, 3, 3, 3},
       {"........", "........", "........", "........", "........", "........"},
       {}},  // a click without moving draws nothing
  };
  for (const Case& c : cases) {
    Fixture f;
    f.dc.Rectangle(c.rect);
    EXPECT_EQ(Picture(f.surface), c.picture) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(f.painted, c.painted);
  }
}

TEST(DrawingContext, DrawIconDrawsOnlyItsOpaquePixels) {
  Fixture f;
  IconResource icon{.id = 1,
                    .width = 2,
                    .height = 2,
                    .pixels = {0, 0xFFFFFF, 0xFFFFFF, 0},
                    .opaque = {true, false, true, true}};
  f.dc.DrawIcon(6, 4, icon);
  f.dc.DrawIcon(7, -1, icon);  // mostly outside
  EXPECT_EQ(Picture(f.surface), (std::vector<std::string>{".......W", "........", "........",
                                                          "........", "......K.", "......WK"}));
  EXPECT_EQ(f.painted, (std::vector<zm::Rect>{{6, 4, 8, 6}, {7, 0, 8, 1}}));
}

TEST(DrawingContext, PaletteSelectionReturnsThePreviousOrNullOnFailure) {
  Fixture f;
  EXPECT_EQ(f.dc.SelectedPalette(), &DrawingContext::StockPalette());
  Palette a, b, empty;
  ASSERT_TRUE(a.CreatePalette(Palette::kVersion, {{1, 2, 3, 0}}));
  ASSERT_TRUE(b.CreatePalette(Palette::kVersion, {{4, 5, 6, 0}, {7, 8, 9, 0}}));
  EXPECT_FALSE(empty.CreatePalette(0x200, {{1, 1, 1, 0}}));

  EXPECT_EQ(f.dc.SelectPalette(&a, false), &DrawingContext::StockPalette());
  EXPECT_EQ(f.dc.SelectPalette(&b, true), &a);
  EXPECT_EQ(f.dc.SelectPalette(nullptr, false), nullptr);
  EXPECT_EQ(f.dc.SelectPalette(&empty, false), nullptr);
  EXPECT_EQ(f.dc.SelectedPalette(), &b);  // failures leave the selection
  EXPECT_EQ(f.dc.RealizePalette(), 0u);
}

TEST(DrawingContext, StretchDIBitsReportsThePaintedDestinationClipped) {
  // A 2 x 2 bottom-up 24-bit DIB: rows of 6 bytes padded to 8.
  std::vector<uint8_t> dib(40 + 16, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = 0xFF;
  zm::DibView view{dib, std::span<const uint8_t>(dib).subspan(40)};

  Fixture f;
  EXPECT_GT(f.dc.StretchDIBits(7, -1, 2, 2, 0, 0, view), 0);
  EXPECT_EQ(f.surface.At(7, 0), 0xFFFFFFu);
  EXPECT_EQ(f.painted, (std::vector<zm::Rect>{{7, 0, 8, 1}}));

  f.painted.clear();
  zm::DibView broken{std::span<const uint8_t>(dib).first(10), {}};
  EXPECT_EQ(f.dc.StretchDIBits(0, 0, 2, 2, 0, 0, broken), 0);
  EXPECT_TRUE(f.painted.empty());
}

TEST(DrawingContext, OffTheScreenNothingIsKeptButTheLinesAreCounted) {
  std::vector<uint8_t> dib(40 + 16, 0xFF);  // 2 x 2 at 24 bits, as above
  std::fill_n(dib.begin(), 40, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  const zm::DibView view{dib, std::span<const uint8_t>(dib).subspan(40)};
  bool onScreen = false;
  zm::Surface surface{8, 6, kBack};
  std::vector<zm::Rect> painted;
  DrawingContext dc{surface, 1, 1, [&](const zm::Rect& r) { painted.push_back(r); },
                    [&] { return onScreen; }};
  EXPECT_EQ(dc.StretchDIBits(1, 1, 2, 2, 0, 0, view), 2);
  EXPECT_EQ(dc.StretchDIBits(7, -1, 2, 2, 0, 0, view), 1);
  dc.Rectangle({0, 0, 4, 4});
  dc.FillRect({0, 0, 8, 6}, 0);
  EXPECT_EQ(Picture(surface), Picture(zm::Surface{8, 6, kBack}));
  EXPECT_TRUE(painted.empty());
  onScreen = true;
  EXPECT_EQ(dc.StretchDIBits(1, 1, 2, 2, 0, 0, view), 2);
  EXPECT_EQ(surface.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(painted, (std::vector<zm::Rect>{{1, 1, 3, 3}}));
}

TEST(DrawingContext, KeepsItsIdentityAndHandle) {
  Fixture f;
  f.dc.SetStretchBltMode(kColorOnColor);
  EXPECT_EQ(f.dc.StretchBltMode(), kColorOnColor);
  EXPECT_EQ(f.dc.Identity(), 42u);
  EXPECT_EQ(f.dc.Handle(), 7u);
  EXPECT_EQ(&f.dc.GetSurface(), &f.surface);
}

}  // namespace
}  // namespace platform
