#include "wizard/hotspot_overlay.h"

#include "dib/surface.h"
#include "wizard/hotspot_grips.h"

namespace zm::wizard {

namespace {

// Black and white together show on any picture.
constexpr Pixel kDark = Rgb(0, 0, 0);
constexpr Pixel kLight = Rgb(255, 255, 255);
constexpr Pixel kSelectedInk = Rgb(0, 120, 215);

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

void Label(platform::DrawingContext& dc, const Rect& r, int32_t number) {
  dc.DrawNumber({r.left + 2, r.top + 2}, number, kDark, kLight);
}

}  // namespace

Rect OverlayArea(const Rect& rect) {
  // The handles reach furthest out; the number lies inside.
  return Inflated(rect, kHandleSize / 2 + 1);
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
    if (h->number == scene.selected || outside(h->rect)) continue;
    DoubleFrame(dc, h->rect, kLight);
    Label(dc, h->rect, h->number);
  }
  if (const StoredHotspot* selected = FindHotspot(scene.hotspots, scene.selected)) {
    const Rect shown = scene.selectedShownAt.value_or(selected->rect);
    DoubleFrame(dc, shown, kSelectedInk);
    Label(dc, shown, selected->number);
    for (const Handle& handle : HandlesOf(shown)) dc.Rectangle(handle.box);
  }
  if (scene.band) DoubleFrame(dc, *scene.band, kLight);
  dc.SetClipRect(std::nullopt);
}

}  // namespace zm::wizard
