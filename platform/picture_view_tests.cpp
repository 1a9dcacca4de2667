#include "platform/picture_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(PictureViewTest, FitTakesTheLargestScaleThatFitsElseShrinksJustEnough) {
  struct Case {
    int32_t width, height;
    int scale;
    int32_t roomWidth, roomHeight;
    int32_t screenWidth, screenHeight;
  };
  const Case cases[] = {
      {320, 240, 1, 1018, 743, 320, 240},
      {320, 240, 2, 1018, 743, 640, 480},
      {320, 240, 3, 700, 600, 640, 480},   // 3x does not fit, 2x does
      {320, 240, 2, 320, 240, 320, 240},   // exactly the room
      {800, 600, 1, 1018, 575, 766, 575},  // too high: the height decides
      {800, 600, 2, 1018, 575, 766, 575},
      {2000, 500, 1, 1000, 700, 1000, 250},  // too wide: the width decides
      {4000, 1, 1, 1000, 700, 1000, 1},      // never below one pixel
      {0, 0, 2, 1000, 700, 0, 0},            // no picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.scale);
    const PictureView view =
        PictureView::Fit(c.width, c.height, c.scale, c.roomWidth, c.roomHeight);
    EXPECT_EQ(view.ScreenWidth(), c.screenWidth);
    EXPECT_EQ(view.ScreenHeight(), c.screenHeight);
  }
}

TEST(PictureViewTest, PointsAndRectanglesMapBothWays) {
  const PictureView twice = PictureView::Fit(100, 50, 2, 1000, 1000);
  EXPECT_EQ(twice.ToPicture({5, 7}), (zm::Point{2, 3}));
  EXPECT_EQ(twice.ToPicture({199, 99}), (zm::Point{99, 49}));
  EXPECT_EQ(twice.ToPicture({-1, 200}), (zm::Point{-1, 100}));  // outside stays outside
  EXPECT_EQ(twice.ToScreen(zm::Point{3, 4}), (zm::Point{6, 8}));
  EXPECT_EQ(twice.ToScreen(zm::Rect{1, 1, 3, 3}), (zm::Rect{2, 2, 6, 6}));

  // Three quarters: every screen pixel maps to a picture pixel that it
  // shows, and the last screen pixel to the last picture pixel.
  const PictureView smaller = PictureView::Fit(800, 600, 1, 600, 450);
  ASSERT_EQ(smaller.ScreenWidth(), 600);
  EXPECT_EQ(smaller.ToPicture({599, 449}), (zm::Point{799, 599}));
  EXPECT_EQ(smaller.ToPicture({0, 0}), (zm::Point{0, 0}));
  for (int32_t s = 0; s < 600; ++s) {
    const zm::Point p = smaller.ToPicture({s, s * 3 / 4});
    const zm::Rect shown = smaller.ToScreen(zm::Rect{p.x, p.y, p.x + 1, p.y + 1});
    ASSERT_TRUE(shown.Contains({s, s * 3 / 4})) << s;
  }
  EXPECT_EQ(smaller.ToScreen(zm::Rect{1, 1, 2, 2}), (zm::Rect{0, 0, 2, 2}));
}

std::vector<uint8_t> Rendered(const PictureView& view, const zm::Surface& picture) {
  std::vector<uint8_t> rgb;
  view.Render(picture, {0, 0, view.ScreenWidth(), view.ScreenHeight()}, rgb);
  return rgb;
}

TEST(PictureViewTest, WholeScalesRepeatPixelsAndSmallerViewsAverageWhatTheyCover) {
  zm::Surface chequer(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) chequer.Set(x, y, zm::Rgb(x * 100, y * 200, 7));
  const PictureView twice = PictureView::Fit(3, 2, 2, 100, 100);
  const std::vector<uint8_t> blocks = Rendered(twice, chequer);
  ASSERT_EQ(blocks.size(), 6u * 4 * 3);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const size_t at = (static_cast<size_t>(y) * 6 + x) * 3;
      EXPECT_EQ(zm::Rgb(blocks[at], blocks[at + 1], blocks[at + 2]), chequer.At(x / 2, y / 2))
          << x << "," << y;
    }

  // Three grey pixels on two: each screen pixel covers one and a half.
  zm::Surface greys(3, 1);
  for (int32_t x = 0; x < 3; ++x) greys.Set(x, 0, zm::Rgb(x * 90, x * 90, x * 90));
  EXPECT_EQ(Rendered(PictureView::Fit(3, 1, 1, 2, 1), greys),
            (std::vector<uint8_t>{30, 30, 30, 150, 150, 150}));
  // A solid area stays exactly its colour.
  const zm::Surface solid(7, 5, zm::Rgb(12, 34, 56));
  for (uint8_t channel : Rendered(PictureView::Fit(7, 5, 1, 3, 3), solid))
    EXPECT_TRUE(channel == 12 || channel == 34 || channel == 56);
}

}  // namespace
}  // namespace platform
