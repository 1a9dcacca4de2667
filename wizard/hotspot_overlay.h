#pragma once
// What the edit mode draws over the picture: proposals dashed, every
// stored hotspot outlined with its number (one the runner can never light
// dashed in red) (the lowest number on top, as
// the runner lets it win), the selected one in its own colour with its
// handles, and the band of a hotspot being dragged out. Everything is
// drawn clipped, so a part of the picture can be repainted on its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/geometry.h"
#include "platform/drawing_context.h"
#include "wizard/menu_hotspots.h"

namespace zm::wizard {

struct OverlayScene {
  std::span<const StoredHotspot> hotspots;
  int32_t selected = 0;
  // Where the selected hotspot is shown while it is dragged.
  std::optional<Rect> selectedShownAt;
  std::span<const Rect> proposals;
  std::optional<Rect> band;
};

void DrawOverlay(platform::DrawingContext& dc, const OverlayScene& scene, const Rect& clip);

// What the overlay writes beside a hotspot's number: "menu 3", the name of
// the program or document it opens, "quits" (after it, when both).
std::string ActionLabel(const StoredHotspot& hotspot);

// Where a stored rectangle is drawn: its corners in order and at least a
// pixel each way, so that one stored turned round or without area (which
// the runner never lights) shows where it is, outlined as unreachable.
Rect ShownRect(const Rect& stored);

// Every pixel the overlay of a hotspot at `rect` may cover (its outline,
// handles and number), for repainting what a change touched.
Rect OverlayArea(const Rect& rect);

}  // namespace zm::wizard
