// The drawing context: pixels of Rectangle, FrameRect, DrawNumber and
// DrawIcon, palette selection, and what it reports as painted.
#include "platform/drawing_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/selected_palette.h"

namespace platform {
namespace {

// Neither black nor white, so Picture can tell a pixel nothing has drawn on from one painted in
// either of the two drawing colours.
constexpr zm::Pixel kBack = 0x123456;

// The surface as text: '.' untouched, 'K' black, 'W' white, '?' other.
std::vector<std::string> Picture(const zm::Surface& s) {
  // Rows run from top to bottom, one string each, so index 5 of a six-row surface is its bottom
  // row.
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

// The context refers to the surface and its callback appends to the list through this, so both
// must be declared before it, and a fixture must not be copied or moved. The 8 by 6 size is what
// the expected pictures are written for.
struct Fixture {
  zm::Surface surface{8, 6, kBack};
  std::vector<zm::Rect> painted;
  DrawingContext dc{surface, 42, 7, [this](const zm::Rect& r) { painted.push_back(r); }};
};

// Right and bottom are exclusive: {1, 1, 5, 5} puts the outline on columns and rows 1 and 4 and
// leaves the 2 by 2 white inside at 2 and 3.
TEST(DrawingContext, RectangleDrawsItsOutlineInsideAndFillsWhite) {
  struct Case {
    zm::Rect rect;
    std::vector<std::string> picture;
    std::vector<zm::Rect> painted;
  };
  const std::vector<std::string> box = {"........", ".KKKK...", ".KWWK...",
                                        ".KWWK...", ".KKKK...", "........"};
  // In the clipped case the right and bottom edges would fall on column 9 and row 7, off the
  // surface, so only the top and left edges show and the report stops at 8 and 6. The rectangle
  // one pixel wide is all outline, with no room for white.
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
  // Each case gets a new fixture, so neither pixels nor reports carry over from the one before.
  for (const Case& c : cases) {
    Fixture f;
    f.dc.Rectangle(c.rect);
    EXPECT_EQ(Picture(f.surface), c.picture) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(f.painted, c.painted);
  }
}

// The icon's pixels go row by row from the top. Its second pixel is white but not opaque, so at
// (7, 4) the background must remain; the reported rectangle still covers the icon's whole box.
TEST(DrawingContext, DrawIconDrawsOnlyItsOpaquePixels) {
  Fixture f;
  IconResource icon{.id = 1,
                    .width = 2,
                    .height = 2,
                    .pixels = {0, 0xFFFFFF, 0xFFFFFF, 0},
                    .opaque = {true, false, true, true}};
  f.dc.DrawIcon(6, 4, icon);
  // Only the lower left pixel of the icon lands on the surface, at (7, 0). It is the third in the
  // list, white and opaque.
  f.dc.DrawIcon(7, -1, icon);  // mostly outside
  EXPECT_EQ(Picture(f.surface), (std::vector<std::string>{".......W", "........", "........",
                                                          "........", "......K.", "......WK"}));
  EXPECT_EQ(f.painted, (std::vector<zm::Rect>{{6, 4, 8, 6}, {7, 0, 8, 1}}));
}

// The sides are reported one by one, in a fixed order. The left and right sides leave out the
// corner rows, which belong to the top and bottom: for {1, 1, 6, 5} they cover rows 2 and 3 only.
// A side with nothing on the surface is missing from the list.
TEST(DrawingContext, FrameRectOutlinesSolidOrDashedAlongTheOutlineClipped) {
  // The extreme coordinates make sides longer than an int32_t can hold: from kMin to 3 is
  // 2147483651 pixels, so lengths along the outline need a wider type.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    zm::Rect rect;
    bool dashed;
    std::vector<std::string> picture;
    std::vector<zm::Rect> painted;  // top, bottom, left, right
  };
  // For the dashed {1, 1, 7, 6} the outline has 18 pixels, counted from 0. The top takes 0 to 5,
  // the right side 6 to 8, the bottom 9 to 14 from right to left, and the left side 15 to 17 going
  // up. Black are 0 to 3, 8 to 11 and 16 to 17, so the last run meets the first at the corner.
  const Case cases[] = {
      {{1, 1, 6, 5},
       false,
       {"........", ".KKKKK..", ".K...K..", ".K...K..", ".KKKKK..", "........"},
       {{1, 1, 6, 2}, {1, 4, 6, 5}, {1, 2, 2, 4}, {5, 2, 6, 4}}},
      {{6, 5, 1, 1},
       false,
       {"........", ".KKKKK..", ".K...K..", ".K...K..", ".KKKKK..", "........"},
       {{1, 1, 6, 2}, {1, 4, 6, 5}, {1, 2, 2, 4}, {5, 2, 6, 4}}},
      // Four on, four off, clockwise from the top-left corner: a run turns
      // the bottom-right corner, and the last run ends on the left side.
      {{1, 1, 7, 6},
       true,
       {"........", ".KKKK...", ".K......", ".K......", "......K.", "....KKK."},
       {{1, 1, 7, 2}, {1, 5, 7, 6}, {1, 2, 2, 5}, {6, 2, 7, 5}}},
      {{-2, -2, 4, 3},
       false,
       {"...K....", "...K....", "KKKK....", "........", "........", "........"},
       {{0, 2, 4, 3}, {3, 0, 4, 2}}},
      // Clipped, the dashes still count from the corner off the surface.
      {{-3, 0, 5, 3},
       true,
       {"K.......", "....K...", "..KKK...", "........", "........", "........"},
       {{0, 0, 5, 1}, {0, 2, 5, 3}, {4, 1, 5, 2}}},
      // Lines one pixel wide or high: every pixel once.
      {{2, 1, 3, 6},
       true,
       {"........", "..K.....", "..K.....", "..K.....", "..K.....", "........"},
       {{2, 1, 3, 2}, {2, 5, 3, 6}, {2, 2, 3, 5}}},
      {{0, 3, 8, 4},
       true,
       {"........", "........", "........", "KKKK....", "........", "........"},
       {{0, 3, 8, 4}}},
      // A hotspot's rectangle may be as large as its numbers go.
      {{kMin, 2, 3, kMax},
       false,
       {"........", "........", "KKK.....", "..K.....", "..K.....", "..K....."},
       {{0, 2, 3, 3}, {2, 3, 3, 6}}},
      {{kMin, kMin, kMax, kMax}, true, std::vector<std::string>(6, "........"), {}},
      {{3, 3, 3, 5}, false, std::vector<std::string>(6, "........"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) +
                 (c.dashed ? " dashed" : ""));
    Fixture f;
    f.dc.FrameRect(c.rect, 0, c.dashed);
    EXPECT_EQ(Picture(f.surface), c.picture);
    EXPECT_EQ(f.painted, c.painted);
  }
}

// The box is six pixels per digit plus one wide and nine high. For two digits that is 13 by 9, so
// from (1, 0) it ends at 14 and 9, and the larger surface shows that nothing outside it changes.
TEST(DrawingContext, DrawNumberWritesItsDigitsOnABoxWithAMargin) {
  zm::Surface surface{16, 10, kBack};
  std::vector<zm::Rect> painted;
  DrawingContext dc{surface, 1, 1, [&](const zm::Rect& r) { painted.push_back(r); }};
  dc.DrawNumber({1, 0}, 42, 0, 0xFFFFFF);
  EXPECT_EQ(Picture(surface), (std::vector<std::string>{
                                  ".WWWWWWWWWWWWW..",
                                  ".WWWWKWWWKKKWW..",
                                  ".WWWKKWWKWWWKW..",
                                  ".WWKWKWWWWWWKW..",
                                  ".WKWWKWWWWWKWW..",
                                  ".WKKKKKWWWKWWW..",
                                  ".WWWWKWWWKWWWW..",
                                  ".WWWWKWWKKKKKW..",
                                  ".WWWWWWWWWWWWW..",
                                  "................",
                              }));
  EXPECT_EQ(painted, (std::vector<zm::Rect>{{1, 0, 14, 9}}));
  EXPECT_EQ(DrawingContext::NumberRect({1, 0}, 42), (zm::Rect{1, 0, 14, 9}));

  // Clipped at the top-left corner: the same pixels, shifted.
  Fixture f;
  // Surface pixel (0, 0) now shows column 3, row 2 of the box. The box would reach to 10 and 7, so
  // the report is cut to the whole surface.
  f.dc.DrawNumber({-3, -2}, 42, 0, 0xFFFFFF);
  EXPECT_EQ(Picture(f.surface), (std::vector<std::string>{"KKWWKWWW", "WKWWWWWW", "WKWWWWWK",
                                                          "KKKWWWKW", "WKWWWKWW", "WKWWKKKK"}));
  EXPECT_EQ(f.painted, (std::vector<zm::Rect>{{0, 0, 8, 6}}));

  // Two ways of drawing nothing, and neither may report: a negative number has no box, and a box
  // at (8, 6) starts just past the last pixel.
  Fixture g;
  g.dc.DrawNumber({0, 0}, -1, 0, 0xFFFFFF);
  g.dc.DrawNumber({8, 6}, 7, 0, 0xFFFFFF);  // wholly outside
  EXPECT_EQ(Picture(g.surface), std::vector<std::string>(6, "........"));
  EXPECT_TRUE(g.painted.empty());
}

TEST(DrawingContext, DrawLabelWritesPrintableAsciiAndAnyOtherCharacterAsAQuestionMark) {
  zm::Surface surface{15, 9, kBack};
  DrawingContext dc{surface, 1, 1, [](const zm::Rect&) {}};
  // The two bytes after the letter form one character. Counting bytes instead would give three
  // glyphs and a box 19 pixels wide instead of 13.
  dc.DrawLabel({0, 0}, "a\xC3\xBC", 0, 0xFFFFFF);  // "a\u00fc": two glyphs
  EXPECT_EQ(Picture(surface), (std::vector<std::string>{
                                  "WWWWWWWWWWWWW..",
                                  "WWWWWWWWKKKWW..",
                                  "WWWWWWWKWWWKW..",
                                  "WWKKKWWWWWWKW..",
                                  "WWWWWKWWWWKWW..",
                                  "WWKKKKWWWKWWW..",
                                  "WKWWWKWWWWWWW..",
                                  "WWKKKKWWWKWWW..",
                                  "WWWWWWWWWWWWW..",
                              }));
  // A text of n characters needs 6n + 1 pixels: six need 37, so at 36 only five fit, and one needs
  // 7, so at 6 none does. The texts beyond ASCII use three and four bytes a character and must
  // still count as two characters and one.
  const struct {
    const char* text;
    int64_t width;
    size_t fit;
  } cases[] = {{"menu 7", 37, 6},          {"menu 7", 36, 5}, {"\xE8\x8F\x9C\xE5\x8D\x95", 13, 2},
               {"\xF0\x9F\x8E\xB5", 7, 1}, {"x", 6, 0},       {"", 100, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DrawingContext::CharactersThatFit(c.text, c.width), c.fit);
  }
  // Six characters make 37 by 9 pixels, added to the corner at (1, 2).
  EXPECT_EQ(DrawingContext::LabelRect({1, 2}, "menu 7"), (zm::Rect{1, 2, 38, 11}));
  EXPECT_TRUE(DrawingContext::LabelRect({1, 2}, "").IsEmpty());
}

TEST(DrawingContext, NumberRectGrowsSixPixelsADigit) {
  // Zero still has one digit. Counting digits by dividing until nothing is left would find none
  // here and give too narrow a box.
  EXPECT_EQ(DrawingContext::NumberRect({0, 0}, 0), (zm::Rect{0, 0, 7, 9}));
  EXPECT_EQ(DrawingContext::NumberRect({5, 6}, 9), (zm::Rect{5, 6, 12, 15}));
  EXPECT_EQ(DrawingContext::NumberRect({0, 0}, 10), (zm::Rect{0, 0, 13, 9}));
  EXPECT_EQ(DrawingContext::NumberRect({0, 0}, 50), (zm::Rect{0, 0, 13, 9}));
  // The largest int32_t has ten digits, hence 61 pixels.
  EXPECT_EQ(DrawingContext::NumberRect({0, 0}, 2147483647), (zm::Rect{0, 0, 61, 9}));
  EXPECT_TRUE(DrawingContext::NumberRect({3, 3}, -5).IsEmpty());
}

// The clip leaves columns 2 to 5 and rows 1 to 3. The second rectangle's top edge runs over
// columns 4 to 7 of row 3, of which 4 and 5 show.
TEST(DrawingContext, TheClipRectangleLimitsEveryDrawingCallUntilLifted) {
  Fixture f;
  f.dc.SetClipRect(zm::Rect{2, 1, 6, 4});
  f.dc.FillRect({0, 0, 8, 6}, 0xFFFFFF);
  f.dc.FrameRect({0, 0, 8, 6}, 0);
  f.dc.Rectangle({4, 3, 8, 6});
  // The frame lies wholly outside; of the rectangle, its top-left corner
  // shows.
  EXPECT_EQ(Picture(f.surface), (std::vector<std::string>{"........", "..WWWW..", "..WWWW..",
                                                          "..WWKK..", "........", "........"}));
  // The row filled next lies wholly outside the old clip, so it turns black only if the clip is
  // really gone.
  f.dc.SetClipRect(std::nullopt);
  f.dc.FillRect({0, 5, 8, 6}, 0);
  EXPECT_EQ(Picture(f.surface)[5], "KKKKKKKK");
}

// The context keeps a pointer to the selected palette, not a copy, so selections are compared by
// address.
TEST(DrawingContext, PaletteSelectionReturnsThePreviousOrNullOnFailure) {
  Fixture f;
  EXPECT_EQ(zm::testing::SelectedPalette(f.dc), &DrawingContext::StockPalette());
  Palette a, b, empty;
  // These two must succeed before the test can go on, since a palette that was never created
  // cannot be selected.
  ASSERT_TRUE(a.CreatePalette(Palette::kVersion, {{1, 2, 3, 0}}));
  ASSERT_TRUE(b.CreatePalette(Palette::kVersion, {{4, 5, 6, 0}, {7, 8, 9, 0}}));
  // The refused version leaves this palette uncreated, which is the state the failing selection
  // below needs.
  EXPECT_FALSE(empty.CreatePalette(0x200, {{1, 1, 1, 0}}));

  EXPECT_EQ(f.dc.SelectPalette(&a, false), &DrawingContext::StockPalette());
  EXPECT_EQ(f.dc.SelectPalette(&b, true), &a);
  EXPECT_EQ(f.dc.SelectPalette(nullptr, false), nullptr);
  EXPECT_EQ(f.dc.SelectPalette(&empty, false), nullptr);
  EXPECT_EQ(zm::testing::SelectedPalette(f.dc), &b);  // failures leave the selection
  EXPECT_EQ(f.dc.RealizePalette(), 0u);
}

TEST(DrawingContext, StretchDIBitsReportsThePaintedDestinationClipped) {
  // A 2 x 2 bottom-up 24-bit DIB: rows of 6 bytes padded to 8.
  std::vector<uint8_t> dib(40 + 16, 0);
  // Each assignment sets the low byte of a little-endian header field: header size, width, height,
  // planes and bits per pixel. The rest of the header stays zero, and the positive height makes
  // the rows bottom-up.
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 24;
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = 0xFF;
  zm::DibView view{dib, std::span<const uint8_t>(dib).subspan(40)};

  Fixture f;
  // Of the 2 by 2 destination only its lower left pixel, at (7, 0), is on the surface.
  EXPECT_GT(f.dc.StretchDIBits(7, -1, 2, 2, 0, 0, view), 0);
  EXPECT_EQ(f.surface.At(7, 0), 0xFFFFFFu);
  EXPECT_EQ(f.painted, (std::vector<zm::Rect>{{7, 0, 8, 1}}));

  f.painted.clear();
  // Ten bytes cannot hold the 40-byte header, so no line is painted and there must be no report.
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
  // The context asks through the callback at each drawing call, so changing this flag takes effect
  // without making a new context.
  bool onScreen = false;
  zm::Surface surface{8, 6, kBack};
  std::vector<zm::Rect> painted;
  DrawingContext dc{surface, 1, 1, [&](const zm::Rect& r) { painted.push_back(r); },
                    [&] { return onScreen; }};
  EXPECT_EQ(dc.StretchDIBits(1, 1, 2, 2, 0, 0, view), 2);
  // Row -1 is off the surface, so one line counts. The count follows the clipping even while
  // nothing is painted.
  EXPECT_EQ(dc.StretchDIBits(7, -1, 2, 2, 0, 0, view), 1);
  dc.Rectangle({0, 0, 4, 4});
  dc.FillRect({0, 0, 8, 6}, 0);
  dc.FrameRect({0, 0, 8, 6}, 0, true);
  dc.DrawNumber({0, 0}, 7, 0, 0);
  EXPECT_EQ(Picture(surface), Picture(zm::Surface{8, 6, kBack}));
  EXPECT_TRUE(painted.empty());
  // Earlier calls are not replayed once the window is on the screen: the only report is that of
  // the picture drawn after this.
  onScreen = true;
  EXPECT_EQ(dc.StretchDIBits(1, 1, 2, 2, 0, 0, view), 2);
  EXPECT_EQ(surface.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(painted, (std::vector<zm::Rect>{{1, 1, 3, 3}}));
}

TEST(DrawingContext, KeepsItsIdentityAndHandle) {
  Fixture f;
  // The first call returns 0 because no mode was set before; the second returns what the first one
  // set.
  EXPECT_EQ(f.dc.SetStretchBltMode(kColorOnColor), 0);
  EXPECT_EQ(f.dc.SetStretchBltMode(kColorOnColor), kColorOnColor);
  EXPECT_EQ(f.dc.Identity(), 42u);
  EXPECT_EQ(f.dc.Handle(), 7u);
  EXPECT_EQ(&f.dc.GetSurface(), &f.surface);
}

}  // namespace
}  // namespace platform
