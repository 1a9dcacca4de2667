#include "wizard/hotspot_overlay.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/clamp.h"
#include "dib/surface.h"
#include "project/hotspot_action.h"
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

// The number, and beside it what the hotspot does, cut to the outline's width.
void Label(platform::DrawingContext& dc, const Rect& r, const StoredHotspot& h) {
  const Point at{ClampToInt32(int64_t{r.left} + 2), ClampToInt32(int64_t{r.top} + 2)};
  dc.DrawNumber(at, h.number, kDark, kLight);
  std::string text = ActionLabel(h);
  if (text.empty()) return;
  const Point beside{platform::DrawingContext::NumberRect(at, h.number).right, at.y};
  const int64_t room = int64_t{r.right} - 2 - beside.x;
  const size_t fit = platform::DrawingContext::CharactersThatFit(text, room);
  if (fit == 0) return;
  if (platform::DrawingContext::LabelRect(beside, text).Width() > room) {
    // Cut at a character, not inside a UTF-8 sequence, and marked as cut.
    size_t kept = 0, bytes = 0;
    for (; bytes < text.size(); ++bytes) {
      if ((static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) continue;
      if (kept == fit - 1) break;
      ++kept;
    }
    text = text.substr(0, bytes) + "~";
  }
  dc.DrawLabel(beside, text, kDark, kLight);
}

void Outline(platform::DrawingContext& dc, const StoredHotspot& h, const Rect& shown, Pixel inner) {
  if (h.rect.IsEmpty()) {
    UnreachableFrame(dc, shown);
  } else {
    DoubleFrame(dc, shown, inner);
  }
  Label(dc, shown, h);
}

}  // namespace

std::string ActionLabel(const StoredHotspot& hotspot) {
  const HotspotAction action = DecodeAction(hotspot.action);
  std::string label;
  switch (action.kind) {
    case ActionGoToMenu:
      label = "menu " + std::to_string(action.targetMenu);
      break;
    case ActionLaunch: {
      // The program's or document's own name, without its folders.
      const size_t slash = action.program.find_last_of("\\/");
      label = slash == std::string::npos ? action.program : action.program.substr(slash + 1);
      break;
    }
    case ActionNone:
      break;
  }
  if (hotspot.quitAfterExecute) label += label.empty() ? "quits" : ", quits";
  return label;
}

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
      Label(dc, *scene.selectedShownAt, *selected);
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
