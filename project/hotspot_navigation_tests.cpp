#include "project/hotspot_navigation.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "project/menu_config.h"

namespace zm {
namespace {

// A menu as an author drags it: three buttons a few pixels out of line, a
// second row with a middle button that overlaps its neighbours, a bar at the
// bottom, and entries the pointer can never hit. Numbers are not in reading
// order. Centres: 1 (190,44) 2 (70,125) 3 (70,46) 4 (310,125) 5 (310,48)
// 6 (190,125) 11 (190,220).
std::array<Rect, MAX_HOTSPOTS> MenuRects() {
  std::array<Rect, MAX_HOTSPOTS> r{};
  r[0] = {140, 20, 240, 68};
  r[1] = {20, 100, 120, 150};
  r[2] = {20, 22, 120, 70};
  r[3] = {260, 100, 360, 150};
  r[4] = {260, 24, 360, 72};
  r[5] = {110, 95, 270, 155};
  r[7] = {30, 30, 60, 60};      // inside 3
  r[8] = {100, 110, 280, 140};  // inside 2, 6 and 4 together
  r[9] = {50, 300, 10, 320};    // inverted
  r[10] = {0, 200, 380, 240};
  return r;
}

TEST(HotspotNavigationTest, ReadingOrderGoesRowByRowAndSkipsWhatCannotBeHit) {
  EXPECT_EQ(HotspotReadingOrder(MenuRects()), (std::vector<int32_t>{3, 1, 5, 2, 6, 4, 11}));
}

TEST(HotspotNavigationTest, Steps) {
  using enum HotspotStep;
  struct Case {
    int32_t from;
    HotspotStep step;
    int32_t expected;
  };
  const std::vector<Case> cases{
      // From nothing: forward steps start at the first, backward at the last.
      {0, kNext, 3},
      {0, kRight, 3},
      {0, kDown, 3},
      {0, kFirst, 3},
      {0, kPrevious, 11},
      {0, kLeft, 11},
      {0, kUp, 11},
      {0, kLast, 11},
      // Tab order goes round.
      {3, kNext, 1},
      {5, kNext, 2},
      {11, kNext, 3},
      {3, kPrevious, 11},
      {6, kPrevious, 2},
      {4, kFirst, 3},
      {4, kLast, 11},
      // A hotspot the pointer cannot hit counts as none.
      {8, kNext, 3},
      // Arrows: the nearest centre that way, within 45 degrees first.
      {3, kRight, 1},
      {1, kRight, 5},
      {1, kDown, 6},
      {2, kUp, 3},
      {11, kUp, 6},
      {4, kLeft, 6},
      // Nothing that way: the highlight stays.
      {5, kRight, 5},
      {3, kUp, 3},      // 1 is two pixels higher, but beside it
      {11, kLeft, 11},  // the bar's left edge is the menu's
      {11, kDown, 11},
  };
  const auto rects = MenuRects();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " step " << static_cast<int>(c.step));
    EXPECT_EQ(StepHotspot(rects, c.from, c.step), c.expected);
  }
}

TEST(HotspotNavigationTest, ArrowsPreferTheConeOverAnyNearerHotspotBesideIt) {
  std::array<Rect, MAX_HOTSPOTS> r{};
  r[0] = {0, 0, 10, 10};    // centre (5, 5)
  r[1] = {30, 0, 40, 10};   // (35, 5): 30 to the right
  r[2] = {12, 20, 22, 30};  // (17, 25): nearer, but more below than right
  EXPECT_EQ(StepHotspot(r, 1, HotspotStep::kRight), 2);
  // With nothing within the cone, the nearest of the rest.
  r[1] = {};
  EXPECT_EQ(StepHotspot(r, 1, HotspotStep::kRight), 3);
}

TEST(HotspotNavigationTest, AMenuWithoutHittableHotspotsGoesNowhere) {
  std::array<Rect, MAX_HOTSPOTS> r{};
  r[0] = {10, 10, 10, 20};  // no width
  r[1] = {30, 30, 20, 40};  // inverted
  EXPECT_TRUE(HotspotReadingOrder(r).empty());
  for (HotspotStep step : {HotspotStep::kNext, HotspotStep::kLast, HotspotStep::kDown})
    EXPECT_EQ(StepHotspot(r, 0, step), 0);
}

TEST(HotspotNavigationTest, ArrowsMeasureDistancesAcrossTheWholeCoordinateRange) {
  // Rectangles a hostile file may hold: centres 2^32 apart, whose squared
  // distance does not fit 64 bits and must not wrap to a small one.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const std::vector<Rect> rects = {
      {kMin, 0, kMin + 10, 10}, {kMax - 10, 0, kMax, 10}, {0, 100, 10, 110}};
  EXPECT_EQ(StepHotspot(rects, 1, HotspotStep::kRight), 3);
  EXPECT_EQ(StepHotspot(rects, 3, HotspotStep::kRight), 2);
  EXPECT_EQ(StepHotspot(rects, 2, HotspotStep::kLeft), 3);
  EXPECT_EQ(StepHotspot(rects, 3, HotspotStep::kLeft), 1);
}

}  // namespace
}  // namespace zm
