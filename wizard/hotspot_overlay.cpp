#include "wizard/hotspot_overlay.h"

#include "dib/surface.h"
#include "wizard/hotspot_grips.h"

namespace zm::wizard {

namespace {

// Black and white together show on any picture.
constexpr Pixel kDark = Rgb(0, 0, 0);
constexpr Pixel kLight = Rgb(255, 255, 255);
constexpr Pixel kSelectedInk = Rgb(0, 120, 215);
// Dashes as long as the gaps between them, as the rubber band of the
// wizard's icon.
constexpr int32_t kDash = 4;

class ClippedPen {
 public:
  ClippedPen(platform::DrawingContext& dc, const Rect& clip) : dc_(dc), clip_(clip) {}

  void Fill(const Rect& r, Pixel colour) {
    const Rect part = Intersection(r, clip_);
    if (!part.IsEmpty()) dc_.FillRect(part, colour);
  }
  // A one-pixel outline on the rectangle's own edge pixels.
  void Frame(const Rect& r, Pixel colour) {
    if (r.IsEmpty()) return;
    Fill({r.left, r.top, r.right, r.top + 1}, colour);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    Fill({r.right - 1, r.top, r.right, r.bottom}, colour);
  }
  // Dark and light dashes taking turns along each side.
  void DashedFrame(const Rect& r) {
    if (r.IsEmpty()) return;
    Frame(r, kLight);
    for (int32_t x = r.left; x < r.right; x += 2 * kDash) {
      const int32_t end = x + kDash < r.right ? x + kDash : r.right;
      Fill({x, r.top, end, r.top + 1}, kDark);
      Fill({x, r.bottom - 1, end, r.bottom}, kDark);
    }
    for (int32_t y = r.top; y < r.bottom; y += 2 * kDash) {
      const int32_t end = y + kDash < r.bottom ? y + kDash : r.bottom;
      Fill({r.left, y, r.left + 1, end}, kDark);
      Fill({r.right - 1, y, r.right, end}, kDark);
    }
  }
  // Dark outside, `inner` inside: a line that shows on light and dark.
  void DoubleFrame(const Rect& r, Pixel inner) {
    Frame(r, kDark);
    if (r.Width() > 2 && r.Height() > 2) Frame(Inflated(r, -1), inner);
  }
  void Label(const Rect& r, int32_t number) {
    const Point at{r.left + 2, r.top + 2};
    if (Intersection(platform::DrawingContext::NumberRect(at, number), clip_).IsEmpty()) return;
    dc_.DrawNumber(at, number, kDark, kLight);
  }

 private:
  platform::DrawingContext& dc_;
  Rect clip_;
};

}  // namespace

Rect OverlayArea(const Rect& rect) {
  // The handles reach furthest out; the number lies inside.
  return GripArea(rect);
}

void DrawOverlay(platform::DrawingContext& dc, const OverlayScene& scene, const Rect& clip) {
  ClippedPen pen(dc, clip);
  for (const Rect& proposal : scene.proposals) pen.DashedFrame(proposal);
  // From the highest number down, so that the one the runner lights where
  // they overlap is drawn last.
  for (auto h = scene.hotspots.rbegin(); h != scene.hotspots.rend(); ++h) {
    if (h->number == scene.selected) continue;
    pen.DoubleFrame(h->rect, kLight);
    pen.Label(h->rect, h->number);
  }
  if (const StoredHotspot* selected = FindHotspot(scene.hotspots, scene.selected)) {
    const Rect shown = scene.selectedShownAt.value_or(selected->rect);
    pen.DoubleFrame(shown, kSelectedInk);
    pen.Label(shown, selected->number);
    for (const Handle& handle : HandlesOf(shown)) {
      pen.Fill(handle.box, kDark);
      pen.Fill(Inflated(handle.box, -1), kLight);
    }
  }
  if (scene.band) pen.DoubleFrame(*scene.band, kLight);
}

}  // namespace zm::wizard
