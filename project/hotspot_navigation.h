#pragma once
// Moving through a menu's hotspots without a mouse: the order Tab follows and
// the nearest hotspot in an arrow's direction, over the rectangles alone.

#include <cstdint>
#include <span>
#include <vector>

#include "base/geometry.h"

namespace zm {

enum class HotspotStep { kNext, kPrevious, kFirst, kLast, kLeft, kUp, kRight, kDown };

// The numbers (1-based, index + 1) of the hotspots a pointer can hit, in
// reading order: row by row from the top, left to right within a row. A row
// is the topmost remaining rectangle with every rectangle whose centre lies
// within its height, so hand-drawn buttons a few pixels out of line still
// read as one row. Empty or inverted rectangles, and rectangles wholly
// covered by lower-numbered ones (the hit test never reaches them), are left
// out.
std::vector<int32_t> HotspotReadingOrder(std::span<const Rect> rects);

// Where a step from hotspot `from` (0: none) leads. Next and Previous go
// round the reading order; from none they start at its first and last
// hotspot, and so do Right and Down, and Left and Up. An arrow goes to the
// hotspot whose centre is nearest to the current one's among those beyond
// the current rectangle's edge that way, preferring those within 45 degrees
// of the arrow. Returns `from` when the step leads nowhere, 0 when no
// hotspot can be hit.
int32_t StepHotspot(std::span<const Rect> rects, int32_t from, HotspotStep step);

}  // namespace zm
