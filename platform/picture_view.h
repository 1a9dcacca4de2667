#pragma once
// How a picture window's pixels meet the screen: at a whole-number scale,
// each picture pixel a block of scale x scale screen pixels; or, when the
// window would not fit on the screen even at one pixel per pixel, scaled
// down just enough, each screen pixel the average of the picture pixels it
// covers, so that text in the picture stays readable. Pointer positions map
// back to picture pixels. No toolkit here.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "dib/surface.h"

namespace platform {

// A picture up to this many times the screen's size each way is shown
// whole, scaled down; the rest of a larger one is cut off.
inline constexpr int kMostScaledDown = 3;

class PictureView {
 public:
  // One screen pixel per picture pixel.
  PictureView(int32_t pictureWidth, int32_t pictureHeight);

  // The view of a picture of the given size in a screen area of `roomWidth`
  // x `roomHeight`: the largest scale up to `requestedScale` at which it
  // fits; when not even scale 1 does, the largest size of the picture's
  // proportions that fits.
  static PictureView Fit(int32_t pictureWidth, int32_t pictureHeight, int requestedScale,
                         int32_t roomWidth, int32_t roomHeight);

  int32_t ScreenWidth() const { return x_.screen; }
  int32_t ScreenHeight() const { return y_.screen; }
  // True when each screen pixel is the picture pixel at the same place and
  // `picture` is the picture the view was made for.
  bool ShowsAsIs(const zm::Surface& picture) const {
    return x_.screen == x_.picture && y_.screen == y_.picture && picture.Width() == x_.picture &&
           picture.Height() == y_.picture;
  }

  // The picture pixel a screen pixel of the view shows (the one under its
  // centre); points outside the view map outside the picture.
  zm::Point ToPicture(zm::Point screen) const;
  // Where the screen pixels of a picture point begin.
  zm::Point ToScreen(zm::Point picture) const;
  // The screen pixels that show any part of a picture rectangle.
  zm::Rect ToScreen(const zm::Rect& picture) const;

  // The screen pixels of `screen` (within the view) as RGB bytes, row after
  // row, from the picture's pixels.
  void Render(const zm::Surface& picture, const zm::Rect& screen, std::vector<uint8_t>& rgb) const;

 private:
  // One direction: `picture` pixels shown on `screen` pixels. Screen pixel
  // i covers the picture from i * picture / screen to (i + 1) * picture /
  // screen; in units of 1 / screen of a picture pixel, so that every
  // overlap is a whole number and the overlaps of one screen pixel add up
  // to `picture`.
  struct Axis {
    Axis(int32_t pictureSize, int32_t screenSize);
    int32_t picture;
    int32_t screen;
    // Per screen pixel: the first picture pixel it covers and where its
    // weights start in `weights` (one more entry closes the last).
    std::vector<int32_t> first;
    std::vector<size_t> weightStart;
    std::vector<uint32_t> weights;

    int32_t ToPicture(int32_t s) const;
    int64_t ScreenBegin(int64_t p) const;
    int64_t ScreenEnd(int64_t p) const;
  };

  PictureView(Axis x, Axis y) : x_(std::move(x)), y_(std::move(y)) {}

  Axis x_;
  Axis y_;
};

}  // namespace platform
