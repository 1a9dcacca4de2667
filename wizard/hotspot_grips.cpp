#include "wizard/hotspot_grips.h"

#include <algorithm>
#include <utility>

namespace zm::wizard {

namespace {

struct HeldEdges {
  bool left, top, right, bottom;
};

HeldEdges EdgesOf(Grip grip) {
  switch (grip) {
    case Grip::kTopLeft:
      return {true, true, false, false};
    case Grip::kTop:
      return {false, true, false, false};
    case Grip::kTopRight:
      return {false, true, true, false};
    case Grip::kRight:
      return {false, false, true, false};
    case Grip::kBottomRight:
      return {false, false, true, true};
    case Grip::kBottom:
      return {false, false, false, true};
    case Grip::kBottomLeft:
      return {true, false, false, true};
    case Grip::kLeft:
      return {true, false, false, false};
    case Grip::kInside:
      return {true, true, true, true};
    case Grip::kNone:
      break;
  }
  return {false, false, false, false};
}

// One axis of a move: the span keeps its length and stays inside [lo, hi]
// as far as it fits.
std::pair<int32_t, int32_t> Shifted(int32_t a, int32_t b, int32_t by, int32_t lo, int32_t hi) {
  const int64_t length = int64_t{b} - a;
  int64_t start = int64_t{a} + by;
  start = std::min<int64_t>(start, int64_t{hi} - length);
  start = std::max<int64_t>(start, lo);
  return {static_cast<int32_t>(start), static_cast<int32_t>(start + length)};
}

// One axis of a resize: the held ends move and stop at [lo, hi]; the span
// is turned round when they cross and keeps at least one pixel.
std::pair<int32_t, int32_t> Stretched(int32_t a, int32_t b, bool holdA, bool holdB, int32_t by,
                                      int32_t lo, int32_t hi) {
  auto moved = [&](int32_t edge, bool held) {
    return held ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{edge} + by, lo, hi)) : edge;
  };
  int32_t first = moved(a, holdA), second = moved(b, holdB);
  if (second < first) std::swap(first, second);
  if (first == second) {
    if (second < hi)
      ++second;
    else
      --first;
  }
  return {first, second};
}

}  // namespace

std::array<Handle, 8> HandlesOf(const Rect& r) {
  // Centred on the outline's pixels: the last column and row are right - 1
  // and bottom - 1.
  const int32_t xs[3] = {r.left, r.left + (r.right - 1 - r.left) / 2, r.right - 1};
  const int32_t ys[3] = {r.top, r.top + (r.bottom - 1 - r.top) / 2, r.bottom - 1};
  auto box = [](int32_t x, int32_t y) {
    constexpr int32_t half = kHandleSize / 2;
    return Rect{x - half, y - half, x - half + kHandleSize, y - half + kHandleSize};
  };
  return {{{Grip::kTopLeft, box(xs[0], ys[0])},
           {Grip::kTop, box(xs[1], ys[0])},
           {Grip::kTopRight, box(xs[2], ys[0])},
           {Grip::kRight, box(xs[2], ys[1])},
           {Grip::kBottomRight, box(xs[2], ys[2])},
           {Grip::kBottom, box(xs[1], ys[2])},
           {Grip::kBottomLeft, box(xs[0], ys[2])},
           {Grip::kLeft, box(xs[0], ys[1])}}};
}

Rect OrderedCorners(Point a, Point b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Grip GripAt(const Rect& selected, Point point) {
  if (selected.IsEmpty()) return Grip::kNone;
  for (const Handle& h : HandlesOf(selected))
    if (h.box.Contains(point)) return h.grip;
  return selected.Contains(point) ? Grip::kInside : Grip::kNone;
}

Rect DraggedRect(const Rect& start, Grip grip, Point delta, const Rect& picture) {
  if (grip == Grip::kNone) return start;
  if (grip == Grip::kInside) {
    const auto [left, right] =
        Shifted(start.left, start.right, delta.x, picture.left, picture.right);
    const auto [top, bottom] =
        Shifted(start.top, start.bottom, delta.y, picture.top, picture.bottom);
    return {left, top, right, bottom};
  }
  const HeldEdges held = EdgesOf(grip);
  const auto [left, right] = Stretched(start.left, start.right, held.left, held.right, delta.x,
                                       picture.left, picture.right);
  const auto [top, bottom] = Stretched(start.top, start.bottom, held.top, held.bottom, delta.y,
                                       picture.top, picture.bottom);
  return {left, top, right, bottom};
}

}  // namespace zm::wizard
