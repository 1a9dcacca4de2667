/*
 * Scales a picture to a screen area and maps points and rectangles between the two. Fit chooses
 * the screen size, and one Axis per direction then works out in advance which picture pixels each
 * screen pixel covers and with what weight. Render combines the two axes' weights into RGB bytes,
 * while the mapping methods need only the axes' sizes. The arithmetic is in 64-bit whole numbers,
 * and coordinates are clamped to 32 bits on the way out.
 */
#include "platform/picture_view.h"

#include <algorithm>

#include "base/clamp.h"

namespace platform {

namespace {

// Division in C++ rounds towards zero, which would put -1 / 2 at 0, inside the picture. Taking one
// off when there is a remainder and the signs differ gives -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Rounds up by negating twice: 3 / 2 becomes -FloorDiv(-3, 2) = 2.
int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

}  // namespace

// The screen size reads picture, which is declared and so set first. An empty picture gets no
// screen pixels, any other at least one, so the divisions below never meet a zero.
PictureView::Axis::Axis(int32_t pictureSize, int32_t screenSize)
    : picture(std::max(pictureSize, 0)), screen(picture == 0 ? 0 : std::max(screenSize, 1)) {
  first.reserve(static_cast<size_t>(screen));
  weightStart.reserve(static_cast<size_t>(screen) + 1);
  for (int64_t i = 0; i < screen; ++i) {
    const int64_t begin = i * picture, end = begin + picture;
    first.push_back(static_cast<int32_t>(begin / screen));
    weightStart.push_back(weights.size());
    // Three picture pixels on two screen pixels give the weights 2, 1 for the first and 1, 2 for
    // the second; first is then 0, 1 and weightStart 0, 2, 4.
    for (int64_t j = begin / screen; j * screen < end; ++j)
      weights.push_back(
          static_cast<uint32_t>(std::min(end, (j + 1) * screen) - std::max(begin, j * screen)));
  }
  weightStart.push_back(weights.size());
}

// At double size screen pixel 5 of 200 gives 11 * 100 / 400, which is picture pixel 2. An empty
// axis returns the coordinate unchanged.
int32_t PictureView::Axis::ToPicture(int32_t s) const {
  if (screen == 0) return s;
  // The picture pixel under the screen pixel's centre.
  return zm::ClampToInt32(FloorDiv((2 * int64_t{s} + 1) * picture, 2 * int64_t{screen}));
}

int64_t PictureView::Axis::ScreenBegin(int64_t p) const {
  return picture == 0 ? p : FloorDiv(p * screen, picture);
}

int64_t PictureView::Axis::ScreenEnd(int64_t p) const {
  return picture == 0 ? p : CeilDiv(p * screen, picture);
}

PictureView::PictureView(int32_t pictureWidth, int32_t pictureHeight)
    : x_(pictureWidth, pictureWidth), y_(pictureHeight, pictureHeight) {}

PictureView PictureView::Fit(int32_t pictureWidth, int32_t pictureHeight, int requestedScale,
                             int32_t roomWidth, int32_t roomHeight) {
  const int64_t w = pictureWidth, h = pictureHeight;
  if (w <= 0 || h <= 0) return PictureView(pictureWidth, pictureHeight);
  // A 320x240 picture asked for at 3 in a room of 700x600 fails at 960x720 and is shown at 2, as
  // 640x480.
  for (int64_t scale = std::max(requestedScale, 1); scale >= 1; --scale) {
    if (w * scale <= roomWidth && h * scale <= roomHeight)
      return {Axis(pictureWidth, zm::ClampToInt32(w * scale)),
              Axis(pictureHeight, zm::ClampToInt32(h * scale))};
  }
  if (roomWidth <= 0 || roomHeight <= 0) return PictureView(pictureWidth, pictureHeight);
  // Scaled down: the side that runs out of room first decides.
  int64_t screenWidth = roomWidth, screenHeight = roomHeight;
  // Compares the proportions by cross-multiplying, without fractions. For 800x600 in 1018x575,
  // 460000 <= 610800, so the height decides and the width is 460000 / 600 = 766.
  if (w * roomHeight <= h * roomWidth)
    screenWidth = std::max<int64_t>(1, w * roomHeight / h);
  else
    screenHeight = std::max<int64_t>(1, h * roomWidth / w);
  return {Axis(pictureWidth, zm::ClampToInt32(screenWidth)),
          Axis(pictureHeight, zm::ClampToInt32(screenHeight))};
}

zm::Point PictureView::ToPicture(zm::Point screen) const {
  return {x_.ToPicture(screen.x), y_.ToPicture(screen.y)};
}

zm::Point PictureView::ToScreen(zm::Point picture) const {
  return {zm::ClampToInt32(x_.ScreenBegin(picture.x)), zm::ClampToInt32(y_.ScreenBegin(picture.y))};
}

// Left and top round down, right and bottom up, so screen pixels covered only in part are
// included.
zm::Rect PictureView::ToScreen(const zm::Rect& picture) const {
  return {zm::ClampToInt32(x_.ScreenBegin(picture.left)),
          zm::ClampToInt32(y_.ScreenBegin(picture.top)),
          zm::ClampToInt32(x_.ScreenEnd(picture.right)),
          zm::ClampToInt32(y_.ScreenEnd(picture.bottom))};
}

void PictureView::Render(const zm::Surface& picture, const zm::Rect& screen,
                         std::vector<uint8_t>& rgb) const {
  const zm::Rect r{std::max(screen.left, 0), std::max(screen.top, 0),
                   std::min(screen.right, x_.screen), std::min(screen.bottom, y_.screen)};
  rgb.clear();
  // A picture smaller than the view was made for would be read past its edges, so the output stays
  // empty.
  if (r.IsEmpty() || picture.Width() < x_.picture || picture.Height() < y_.picture) return;
  rgb.reserve(static_cast<size_t>(r.Width() * r.Height() * 3));
  // One screen pixel's weights add up to the picture's size in each direction, so their products
  // add up to this.
  const uint64_t total = uint64_t{static_cast<uint32_t>(x_.picture)} * y_.picture;
  for (int32_t sy = r.top; sy < r.bottom; ++sy) {
    const size_t yBegin = y_.weightStart[sy], yEnd = y_.weightStart[sy + 1];
    for (int32_t sx = r.left; sx < r.right; ++sx) {
      const size_t xBegin = x_.weightStart[sx], xEnd = x_.weightStart[sx + 1];
      zm::Pixel p = 0;
      // At whole-number scales this holds for every screen pixel, so enlarging only copies.
      if (yEnd - yBegin == 1 && xEnd - xBegin == 1) {
        // Within one picture pixel: that pixel, as it is.
        p = picture.At(x_.first[sx], y_.first[sy]);
      } else {
        uint64_t red = 0, green = 0, blue = 0;
        for (size_t j = yBegin; j < yEnd; ++j) {
          const zm::Pixel* row = picture.Row(y_.first[sy] + static_cast<int32_t>(j - yBegin));
          for (size_t i = xBegin; i < xEnd; ++i) {
            const uint64_t weight = uint64_t{y_.weights[j]} * x_.weights[i];
            const zm::Pixel q = row[x_.first[sx] + static_cast<int32_t>(i - xBegin)];
            red += weight * ((q >> 16) & 0xFF);
            green += weight * ((q >> 8) & 0xFF);
            blue += weight * (q & 0xFF);
          }
        }
        auto average = [total](uint64_t sum) {
          // Adding half the total rounds to the nearest value instead of down.
          return static_cast<zm::Pixel>((sum + total / 2) / total);
        };
        p = zm::Rgb(static_cast<uint8_t>(average(red)), static_cast<uint8_t>(average(green)),
                    static_cast<uint8_t>(average(blue)));
      }
      rgb.push_back(static_cast<uint8_t>(p >> 16));
      rgb.push_back(static_cast<uint8_t>(p >> 8));
      rgb.push_back(static_cast<uint8_t>(p));
    }
  }
}

}  // namespace platform
