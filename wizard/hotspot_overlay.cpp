#include "wizard/hotspot_overlay.h"

#include <algorithm>

#include "base/clamp.h"
#include "dib/surface.h"
#include "wizard/hotspot_grips.h"

namespace zm::wizard {

namespace {

// Black and white together show on any picture.
constexpr Pixel kDark = Rgb(0, 0, 0);
constexpr Pixel kLight = Rgb(255, 255, 255);
constexpr Pixel kSelectedInk = Rgb(0, 120, 215);
constexpr Pixel kUnreachableInk = Rgb(220, 0, 0);

// Dark outside, `inner` inside: a line that shows on light and dark.
void DoubleFrame(platform::DrawingContext& dc, const Rect& r, Pixel inner) {
  dc.FrameRect(r, kDark);
  if (r.Width() > 2 && r.Height() > 2) dc.FrameRect(Inflated(r, -1), inner);
}

// Dark and light dashes taking turns, as the rubber band of the wizard's icon.
void DashedFrame(platform::DrawingContext& dc, const Rect& r) {
  dc.FrameRect(r, kLight);
  dc.FrameRect(r, kDark, true);
}

// Light and red dashes: a hotspot stored turned round or without area,
// which the runner never lights.
void UnreachableFrame(platform::DrawingContext& dc, const Rect& r) {
  dc.FrameRect(r, kLight);
  dc.FrameRect(r, kUnreachableInk, true);
}

void Label(platform::DrawingContext& dc, const Rect& r, int32_t number) {
  dc.DrawNumber({ClampToInt32(int64_t{r.left} + 2), ClampToInt32(int64_t{r.top} + 2)}, number,
                kDark, kLight);
}

void Outline(platform::DrawingContext& dc, const StoredHotspot& h, const Rect& shown, Pixel inner) {
  if (h.rect.IsEmpty()) {
    UnreachableFrame(dc, shown);
  } else {
    DoubleFrame(dc, shown, inner);
  }
  Label(dc, shown, h.number);
}

}  // namespace

Rect ShownRect(const Rect& stored) {
  const Rect r = Normalized(stored);
  return {r.left, r.top, std::max(r.right, ClampToInt32(int64_t{r.left} + 1)),
          std::max(r.bottom, ClampToInt32(int64_t{r.top} + 1))};
}

Rect OverlayArea(const Rect& rect) {
  // The handles reach furthest out; the number lies inside.
  return Inflated(ShownRect(rect), kHandleSize / 2 + 1);
}

void DrawOverlay(platform::DrawingContext& dc, const OverlayScene& scene, const Rect& clip) {
  // Only what lies in `clip` is drawn: outside it, what is on the screen
  // already has its overlay, drawn in the right order.
  dc.SetClipRect(clip);
  const auto outside = [&](const Rect& r) { return Intersection(r, clip).IsEmpty(); };
  for (const Rect& proposal : scene.proposals)
    if (!outside(proposal)) DashedFrame(dc, proposal);
  // From the highest number down, so that the one the runner lights where
  // they overlap is drawn last.
  for (auto h = scene.hotspots.rbegin(); h != scene.hotspots.rend(); ++h) {
    const Rect shown = ShownRect(h->rect);
    if (h->number == scene.selected || outside(shown)) continue;
    Outline(dc, *h, shown, kLight);
  }
  if (const StoredHotspot* selected = FindHotspot(scene.hotspots, scene.selected)) {
    if (scene.selectedShownAt) {
      // Where a drag puts it: a rectangle with its corners in order.
      DoubleFrame(dc, *scene.selectedShownAt, kSelectedInk);
      Label(dc, *scene.selectedShownAt, selected->number);
    } else {
      Outline(dc, *selected, ShownRect(selected->rect), kSelectedInk);
    }
    for (const Handle& handle : HandlesOf(scene.selectedShownAt.value_or(selected->rect)))
      dc.Rectangle(handle.box);
  }
  if (scene.band) DoubleFrame(dc, *scene.band, kLight);
  dc.SetClipRect(std::nullopt);
}

}  // namespace zm::wizard
