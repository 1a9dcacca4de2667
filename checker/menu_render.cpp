/*
 * Draws a menu's picture with an outline and a number over each hotspot. RenderMenu paints the
 * picture first and then the marks in the order given, so a later mark covers an earlier one where
 * they meet. DrawMark clips what it fills to the surface, and works on the ordered edges MarkArea
 * gives.
 */
#include "checker/menu_render.h"

#include <algorithm>
#include <string>

#include "checker/digit_font.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"

namespace zm::checker {

namespace {

constexpr int32_t kLargestSide = 4096;

void Fill(Surface& surface, const Rect& area, Pixel colour) {
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x) surface.Set(x, y, colour);
}

// Areas that do not meet give a right edge left of the left one, or a bottom above the top; the
// loops in Fill then run no times.
Rect Clip(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

void DrawMark(Surface& surface, const HotspotMark& mark) {
  const Rect area = MarkArea(mark);
  const Rect visible = Clip(area, surface.Bounds());
  if (visible.IsEmpty()) return;
  const int32_t w = kOutlineWidth;
  // Clipped to the visible part of the rectangle, so one narrower than the outline is not painted
  // past its edges.
  for (const Rect& edge : {Rect{area.left, area.top, area.right, area.top + w},
                           Rect{area.left, area.bottom - w, area.right, area.bottom},
                           Rect{area.left, area.top, area.left + w, area.bottom},
                           Rect{area.right - w, area.top, area.right, area.bottom}})
    Fill(surface, Clip(edge, visible), mark.colour);

  const std::string number = std::to_string(mark.number);
  const Rect label{area.left, area.top,
                   area.left + DigitsWidth(number, kLabelScale) + 2 * kLabelPadding + w,
                   area.top + kGlyphHeight * kLabelScale + 2 * kLabelPadding + w};
  const Rect shown = Clip(label, visible);
  Fill(surface, shown, mark.colour);
  // Drawn on a copy the size of the label, so no digit leaves it.
  Surface text(label.right - label.left, label.bottom - label.top, mark.colour);
  DrawDigits(text, kLabelPadding + w, kLabelPadding + w, number, kLabelScale, kLabelText);
  for (int32_t y = shown.top; y < shown.bottom; ++y)
    for (int32_t x = shown.left; x < shown.right; ++x)
      surface.Set(x, y, text.At(x - label.left, y - label.top));
}

}  // namespace

// Sorts the edges, so an inverted rectangle such as 300,10,100,50 is still drawn, as
// 100,10,300,50.
Rect MarkArea(const HotspotMark& mark) {
  const Rect& r = mark.rect;
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

Surface RenderMenu(const DibBlock& picture, const std::vector<HotspotMark>& marks) {
  const int32_t width = std::clamp(HeaderWidth(picture), 0, kLargestSide);
  // Clamped as 64 bits before the cast, so that a height beyond 32 bits cannot wrap.
  const int32_t height =
      static_cast<int32_t>(std::clamp<int64_t>(PictureHeight(picture), 0, kLargestSide));
  Surface surface(width, height, kUnpainted);
  StretchDibBits(surface, 0, 0, width, height, 0, 0, DibViewOf(picture));
  for (const HotspotMark& mark : marks) DrawMark(surface, mark);
  return surface;
}

}  // namespace zm::checker
