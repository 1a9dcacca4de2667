#pragma once
// Where a press on the selected hotspot takes hold of it (inside to move
// it, one of eight handles to resize it) and the rectangle a drag makes of
// it: inside the picture, corners ordered, at least one pixel each way.

#include <array>
#include <cstdint>

#include "base/geometry.h"

namespace zm::wizard {

enum class Grip {
  kNone,
  kInside,
  kTopLeft,
  kTop,
  kTopRight,
  kRight,
  kBottomRight,
  kBottom,
  kBottomLeft,
  kLeft,
};

// Handles are squares of this many pixels, centred on the outline's
// corners and the middles of its sides: large enough to hit with a mouse,
// small enough not to hide a small hotspot.
inline constexpr int32_t kHandleSize = 7;

struct Handle {
  Grip grip;
  Rect box;
};
std::array<Handle, 8> HandlesOf(const Rect& rect);

// A handle of `selected` under the point, else kInside when `selected`
// (its corners ordered: a rectangle stored turned round too) contains it,
// else kNone.
Grip GripAt(const Rect& selected, Point point);

// `start` (its corners ordered first) taken by `grip` and moved by `delta`.
// A move keeps the size and stops at the picture's edges; a resize moves
// the edges the grip holds, each stopping at the picture's edges, and turns
// the rectangle round when an edge passes the opposite one. A rectangle
// already reaching past an edge moves and stretches freely back toward the
// picture but no further out: only the author's own moves bring it inside.
Rect DraggedRect(const Rect& start, Grip grip, Point delta, const Rect& picture);

// The rectangle a drag from `a` to `b` marks. The runner finds a point only
// in a rectangle whose left and top are its smaller corner, so a drag
// toward the left or upward is stored turned round.
Rect OrderedCorners(Point a, Point b);

}  // namespace zm::wizard
