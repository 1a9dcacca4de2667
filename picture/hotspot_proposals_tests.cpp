// Hotspots proposed from a menu's normal and highlight pictures, made here
// pixel by pixel, with the exact rectangles; and proposals a stored hotspot
// already marks.

#include "picture/hotspot_proposals.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dib/dib_view.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::MakeBmp24;
using testing::MakeBmp8;

// The two colours differ by 210 in red, 160 in green and 10 in blue, so a lit pixel is far from
// the background and no case here hangs on a colour tolerance.
constexpr Pixel kBack = Rgb(40, 60, 90), kLit = Rgb(250, 220, 80);
// The cases build their gaps from the constant itself, so they stay on either side of the joining
// limit when it changes.
constexpr int32_t kGap = kProposalJoinGap;

// Which pixels the highlight picture lights, by their row from the top.
using Lit = std::function<bool(int32_t x, int32_t y)>;

bool In(const Rect& r, int32_t x, int32_t y) {
  return r.Contains({x, y});
}
// An edge pixel lies in `r` but not in `r` shrunk by one on each side. Right and bottom are
// exclusive: {10, 10, 40, 30} shrinks to {11, 11, 39, 29}, which leaves columns 10 and 39 and rows
// 10 and 29. A rectangle up to two pixels wide or high is all edge.
bool OnEdge(const Rect& r, int32_t x, int32_t y) {
  return In(r, x, y) && !In({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, x, y);
}
// The returned function keeps its own copy of the rectangles, so it may outlive the list it was
// made from.
Lit Filled(std::vector<Rect> rects) {
  return [rects](int32_t x, int32_t y) {
    for (const Rect& r : rects)
      if (In(r, x, y)) return true;
    return false;
  };
}
// The outline of `r` with the top and bottom edges broken by `gap` columns
// from `at` on: two pieces a pointer would take for one button.
Lit BrokenOutline(Rect r, int32_t at, int32_t gap) {
  return [=](int32_t x, int32_t y) {
    // Both the top and the bottom edge must be broken, as either alone would still tie the sides
    // together. With `at` 25 and a gap of 1, column 25 is dark in rows 10 and 29, leaving pieces
    // in columns 10 to 24 and 26 to 39.
    const bool broken = (y == r.top || y == r.bottom - 1) && x >= at && x < at + gap;
    return OnEdge(r, x, y) && !broken;
  };
}
Lit Either(Lit a, Lit b) {
  return [a, b](int32_t x, int32_t y) { return a(x, y) || b(x, y); };
}

DibBlock Load(const Bytes& file) {
  std::optional<DibBlock> block = LoadBmpBytes(file);
  EXPECT_TRUE(block.has_value());
  return std::move(*block);
}

// The normal picture is background throughout, so the pixels a `Lit` picks are the whole
// difference.
DibBlock Plain(int32_t w, int32_t h) {
  return Load(testing::MakeSolidBmp24(w, h, kBack));
}
// `topDown` changes the order in which the file stores its rows, not what `lit` is asked: `y`
// counts from the top either way.
Bytes Highlight(int32_t w, int32_t h, const Lit& lit, bool topDown = false) {
  return MakeBmp24(
      w, h, [&](int32_t x, int32_t y) { return lit(x, y) ? kLit : kBack; }, topDown);
}

// Keeps the rectangles alone, so a refusal for size would look like finding nothing; the test of
// the size limit calls ProposeHotspots itself for that reason.
std::vector<Rect> Propose(const DibBlock& normal, const Bytes& highlight) {
  return ProposeHotspots(normal, Load(highlight)).rects;
}

// The vectors are compared element by element, so the order counts as well as the rectangles: the
// button at top 4 comes before the one at top 6, though it lies further right.
TEST(ProposeHotspots, ShapesGiveTheirExactRectangles) {
  constexpr int32_t kW = 64, kH = 48;
  struct Case {
    std::string name;
    Lit lit;
    std::vector<Rect> expected;  // from the top, then from the left
  };
  // Sizes sit right at the limits: 3 x 3 is 9 pixels and goes, 2 x 5 is 10 and stays. Buttons at
  // rows 4 to 9 and from 10 + kGap have exactly kGap dark rows between them and join; from 11 +
  // kGap they do not. The specks at columns 15, 17, 19 and 21 leave single dark columns all the
  // way from one button to the other, so joining before dropping specks would merge both.
  const Case cases[] = {
      {"identical pictures", [](int32_t, int32_t) { return false; }, {}},
      {"two buttons and one higher up to their right",
       Filled({{4, 6, 14, 12}, {4, 20, 20, 26}, {34, 4, 44, 10}}),
       {{34, 4, 44, 10}, {4, 6, 14, 12}, {4, 20, 20, 26}}},
      {"outline broken in two pieces by a one-pixel gap, label inside",
       Either(BrokenOutline({10, 10, 40, 30}, 25, 1), Filled({{18, 18, 32, 22}})),
       {{10, 10, 40, 30}}},
      {"outline broken by the join gap",
       BrokenOutline({10, 10, 40, 30}, 25, kGap),
       {{10, 10, 40, 30}}},
      {"outline broken by one more than the join gap",
       BrokenOutline({10, 10, 40, 30}, 25, kGap + 1),
       {{10, 10, 25, 30}, {25 + kGap + 1, 10, 40, 30}}},
      {"buttons the join gap apart down",
       Filled({{4, 4, 14, 10}, {4, 10 + kGap, 14, 20}}),
       {{4, 4, 14, 20}}},
      {"buttons one more apart down",
       Filled({{4, 4, 14, 10}, {4, 11 + kGap, 14, 20}}),
       {{4, 4, 14, 10}, {4, 11 + kGap, 14, 20}}},
      {"a speck of 3 x 3", Filled({{30, 20, 33, 23}}), {}},
      {"the least region kept", Filled({{30, 20, 32, 25}}), {{30, 20, 32, 25}}},
      {"specks between two buttons do not chain them",
       Either(Filled({{4, 4, 14, 10}, {23, 4, 33, 10}}),
              [](int32_t x, int32_t y) { return y == 7 && x >= 15 && x < 23 && x % 2 == 1; }),
       {{4, 4, 14, 10}, {23, 4, 33, 10}}},
      {"a speck far from a button goes, the button stays",
       Filled({{4, 4, 14, 10}, {50, 40, 52, 42}}),
       {{4, 4, 14, 10}}},
      {"buttons touching the picture's edges",
       Filled({{0, 0, 6, 5}, {56, 40, kW, kH}}),
       {{0, 0, 6, 5}, {56, 40, kW, kH}}},
      {"a diagonal line, its pixels touching at corners only",
       [](int32_t x, int32_t y) { return x == y && x >= 5 && x < 21; },
       {{5, 5, 21, 21}}},
      {"a U whose arms meet only at its foot",
       Filled({{10, 10, 13, 30}, {30, 10, 33, 30}, {10, 27, 33, 30}}),
       {{10, 10, 33, 30}}},
  };
  const DibBlock normal = Plain(kW, kH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Propose(normal, Highlight(kW, kH, c.lit)), c.expected);
  }
}

TEST(ProposeHotspots, ComparesColoursNotStorage) {
  constexpr int32_t kW = 40, kH = 30;
  const Rect sameColour{4, 4, 14, 10}, otherColour{20, 12, 30, 20};
  // Entry 1 is entry 0's colour: pixels moved from one to the other look alike.
  const std::vector<Pixel> table = {kBack, kBack, kLit};
  const DibBlock normal8 = Load(MakeBmp8(kW, kH, table, [](int32_t, int32_t) { return 0; }));
  const Bytes highlight8 = MakeBmp8(kW, kH, table, [&](int32_t x, int32_t y) -> uint8_t {
    // Index 1 differs from the normal picture's 0 but shows the same colour, so `sameColour` must
    // give no proposal; only index 2 changes what is seen.
    return static_cast<uint8_t>(In(sameColour, x, y) ? 1 : In(otherColour, x, y) ? 2 : 0);
  });
  const std::vector<Rect> expected{otherColour};
  EXPECT_EQ(Propose(normal8, highlight8), expected) << "8-bit against 8-bit";

  // The same indices, the button's entry another colour: a highlight made by
  // changing the colour table alone.
  auto button = [&](int32_t x, int32_t y) -> uint8_t { return In(otherColour, x, y) ? 3 : 0; };
  // Entry 3 is the background in the normal picture and lit in the highlight, while the pixel
  // indices are equal. Comparing indices would find nothing here.
  EXPECT_EQ(Propose(Load(MakeBmp8(kW, kH, {kBack, 0, 0, kBack}, button)),
                    MakeBmp8(kW, kH, {kBack, 0, 0, kLit}, button)),
            expected)
      << "the same bytes in other colours";

  const Bytes highlight24 = Highlight(kW, kH, Filled({otherColour}));
  EXPECT_EQ(Propose(normal8, highlight24), expected) << "8-bit against 24-bit";
  EXPECT_EQ(Propose(Plain(kW, kH), highlight24), expected) << "24-bit against 24-bit";
  // The button is not centred vertically, so a mix-up of row order shows: read upside down in 30
  // rows, rows 12 to 19 would become 10 to 17.
  EXPECT_EQ(Propose(Plain(kW, kH), Highlight(kW, kH, Filled({otherColour}), true)), expected)
      << "rows stored top-down against bottom-up";
}

TEST(ProposeHotspots, PicturesOfDifferentSizesCompareTheAreaBothCover) {
  const Lit button = Filled({{30, 20, 50, 40}});
  // The pictures are laid over each other from the top-left without scaling. The button {30, 20,
  // 50, 40} is therefore cut at 40 x 30, whichever picture is the smaller.
  const std::vector<Rect> expected{{30, 20, 40, 30}};
  EXPECT_EQ(Propose(Plain(64, 48), Highlight(40, 30, button)), expected) << "smaller highlight";
  EXPECT_EQ(Propose(Plain(40, 30), Highlight(64, 48, button)), expected) << "larger highlight";
}

TEST(ProposeHotspots, PixelsATruncatedHighlightDoesNotHoldAreNoDifference) {
  constexpr int32_t kW = 64, kH = 48;
  // Lit everywhere above row 24, which the file, stored bottom-up, ends before.
  Bytes highlight = Highlight(
      kW, kH, Either(Filled({{4, 30, 20, 40}}), [](int32_t, int32_t y) { return y < 24; }));
  // The first 24 is bits per pixel, the second a count of rows: 192 bytes a row, 4608 bytes cut
  // from the end. The headers still announce 48 rows, and the button in rows 30 to 39 keeps its
  // pixels.
  highlight.resize(highlight.size() - testing::Stride(kW, 24) * 24);
  EXPECT_EQ(Propose(Plain(kW, kH), highlight), (std::vector<Rect>{{4, 30, 20, 40}}));
}

TEST(ProposeHotspots, PixelsATruncatedNormalPictureDoesNotHoldAreBlack) {
  // Wide enough for bands of a few rows: no band takes what the last one left.
  constexpr int32_t kW = 1024, kH = 48;
  // Stored top-down, so that cutting the end of the file loses the lower rows rather than the
  // upper ones.
  Bytes normal = MakeBmp24(
      kW, kH, [](int32_t, int32_t) { return kBack; }, true);
  normal.resize(normal.size() - testing::Stride(kW, 24) * 24);  // rows 24 and on
  const Rect button{4, 4, 20, 10};
  // The highlight is black from row 24 on, which matches the lost rows only if they count as
  // black. Were they left out or filled with anything else unlike black, this test could not tell
  // the rule or would get a second region.
  const Bytes highlight = MakeBmp24(kW, kH, [&](int32_t x, int32_t y) {
    return In(button, x, y) ? kLit : y >= 24 ? Rgb(0, 0, 0) : kBack;
  });
  EXPECT_EQ(Propose(Load(normal), highlight), (std::vector<Rect>{button}));
}

TEST(ProposeHotspots, RegionsAcrossTheScratchTilesAreWhole) {
  // Wider than a tile, and tall enough for several bands of rows.
  constexpr int32_t kW = 5000, kH = 20;
  // The second button runs into the bottom-right corner, so the last columns and rows are checked
  // as well as a button in the middle of the width.
  const std::vector<Rect> buttons{{4090, 2, 4100, 9}, {4995, 15, kW, kH}};
  const DibBlock normal = Plain(kW, kH);
  const Bytes highlight = Highlight(kW, kH, Filled(buttons));
  EXPECT_EQ(Propose(normal, highlight), buttons);

  // A view of bare bytes gives the same.
  const DibBlock lit = Load(highlight);
  EXPECT_EQ(ProposeHotspots(DibView{normal.FileBytes(), PixelDataOf(normal)},
                            DibView{lit.FileBytes(), PixelDataOf(lit)})
                .rects,
            buttons);
}

TEST(ProposeHotspots, PicturesOfMoreThanTheLimitAreRefused) {
  // One-bit pictures: 4097 x 4097 is past the limit, 4096 x 4096 is not.
  for (const int32_t side : {4096, 4097}) {
    // Rows are padded to four bytes: 512 bytes for 4096 one-bit pixels, but 516 for 4097.
    const size_t stride = testing::Stride(side, 1);
    Bytes picture = testing::BmpHeaders(side, side, 1, 2, stride * side);
    // The colour table follows 54 bytes of headers, four bytes to an entry, so entry 1 is at 58.
    testing::Put32(picture, 54 + 4, 0xFFFFFF);  // entry 1 white
    Bytes lit = picture;
    lit[lit.size() - stride * 10 + 1] = 0xFF;  // 8 pixels of the tenth row up
    // A second row brings the region to 16 pixels. One row of 8 would be smaller than the 9-pixel
    // speck that is dropped, and the accepted picture would give no proposal.
    lit[lit.size() - stride * 11 + 1] = 0xFF;
    const HotspotProposals proposals = ProposeHotspots(Load(picture), Load(lit));
    // The flag tells a refused picture from one without differences, since both give no
    // rectangles.
    EXPECT_EQ(proposals.tooLarge, side > 4096) << side;
    EXPECT_EQ(proposals.rects.size(), side > 4096 ? 0U : 1U) << side;
  }
}

TEST(ProposeHotspots, NoneWhenThePainterRefusesEitherPicture) {
  // Load still accepts this file, so the refusal comes when the pictures are compared. Each side
  // is tried in turn against a picture that can be painted.
  Bytes jpeg = testing::BmpHeaders(40, 30, 24, 0, 64);
  testing::Put32(jpeg, 30, 4);  // JPEG data
  const Bytes lit = Highlight(40, 30, Filled({{4, 4, 14, 10}}));
  EXPECT_TRUE(Propose(Load(jpeg), lit).empty());
  EXPECT_TRUE(Propose(Load(lit), jpeg).empty());
}

TEST(IsProposalMarked, StoredHotspotsMarkWhatTheyCoverMostly) {
  const Rect proposal{100, 100, 140, 120};  // 40 x 20
  struct Case {
    const char* name;
    Rect stored;
    bool marked;
  };
  // The overlap must be at least half of the proposal's 800 pixels and also half of the stored
  // rectangle. Shifted by 20 columns they share 400 and match; by 21, 380 and they do not. The
  // whole picture covers the proposal fully, yet 800 is a sliver of its 307200. The widest
  // coordinates span more than 32 bits can hold signed, so areas and widths need a wider type.
  const Case cases[] = {
      {"the same rectangle", proposal, true},
      {"a small part of it", {110, 105, 120, 110}, false},
      {"most of it, inside it", {100, 100, 130, 120}, true},
      {"a few pixels larger all round", {96, 97, 143, 124}, true},
      {"a few pixels off", {104, 103, 144, 123}, true},
      {"sharing exactly half of each", {120, 100, 160, 120}, true},
      {"sharing one column less", {121, 100, 161, 120}, false},
      {"covering the whole picture", {0, 0, 640, 480}, false},
      {"as large as coordinates go", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false},
      {"elsewhere", {200, 100, 240, 120}, false},
      {"touching its edge", {140, 100, 180, 120}, false},
      {"an entry without a hotspot", {0, 0, 0, 0}, false},
      {"corners inverted inside it", {120, 110, 110, 105}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsProposalMarked(proposal, std::vector<Rect>{c.stored}), c.marked);
  }
}

TEST(IsProposalMarked, ButtonsMarkedInPiecesTogether) {
  const Rect proposal{100, 100, 140, 120};
  // The left and right thirds: two thirds of it, each wholly inside.
  const std::vector<Rect> thirds{{100, 100, 113, 120}, {127, 100, 140, 120}};
  // Each piece shares 13 x 20 = 260 pixels, short of the 400 needed, but together they cover 520.
  // The pieces must be counted as a union: adding up areas would give 520 for one piece stored
  // twice as well.
  EXPECT_TRUE(IsProposalMarked(proposal, thirds));
  EXPECT_FALSE(IsProposalMarked(proposal, std::span(thirds).first(1)));
  // The same third stored twice covers it once.
  EXPECT_FALSE(IsProposalMarked(proposal, std::vector<Rect>{thirds[0], thirds[0]}));
}

TEST(UnmarkedProposals, KeepsTheUnmarkedInTheirOrder) {
  const std::vector<Rect> proposals{{10, 10, 50, 30}, {60, 10, 90, 30}, {10, 40, 50, 60}};
  // The empty entry marks nothing, the second shares 27 x 18 = 486 of the middle proposal's 600
  // pixels, and the third touches none. Dropping the middle one shows that the others keep their
  // order.
  const std::vector<Rect> stored{{}, {62, 11, 89, 29}, {500, 500, 510, 510}};
  EXPECT_EQ(UnmarkedProposals(proposals, stored),
            (std::vector<Rect>{{10, 10, 50, 30}, {10, 40, 50, 60}}));
  EXPECT_EQ(UnmarkedProposals(proposals, {}), proposals);
}

}  // namespace
}  // namespace zm
