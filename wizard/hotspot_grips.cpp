#include "wizard/hotspot_grips.h"

#include <algorithm>
#include <utility>

#include "base/clamp.h"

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
// as far as it fits. A span already reaching past them may come back, but
// never goes further out: the bounds take in where it is.
std::pair<int32_t, int32_t> Shifted(int32_t a, int32_t b, int32_t by, int32_t lo, int32_t hi) {
  const int64_t low = std::min(lo, a), high = std::max(hi, b);
  const int64_t length = int64_t{b} - a;
  int64_t start = int64_t{a} + by;
  start = std::min<int64_t>(start, high - length);
  start = std::max<int64_t>(start, low);
  return {static_cast<int32_t>(start), static_cast<int32_t>(start + length)};
}

// One axis of a resize: the held ends move and stop at [lo, hi] (or where
// they are, when already beyond); the span is turned round when they cross
// and keeps at least one pixel.
std::pair<int32_t, int32_t> Stretched(int32_t a, int32_t b, bool holdA, bool holdB, int32_t by,
                                      int32_t lo, int32_t hi) {
  const int32_t low = std::min(lo, a), high = std::max(hi, b);
  auto moved = [&](int32_t edge, bool held) {
    return held ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{edge} + by, low, high)) : edge;
  };
  int32_t first = moved(a, holdA), second = moved(b, holdB);
  if (second < first) std::swap(first, second);
  if (first == second) {
    if (second < high)
      ++second;
    else
      --first;
  }
  return {first, second};
}

}  // namespace

std::array<Handle, 8> HandlesOf(const Rect& stored) {
  // Centred on the outline's pixels: the last column and row are right - 1
  // and bottom - 1. In 64 bits, for rectangles as wide as the coordinates.
  const Rect r = Normalized(stored);
  const int64_t lastX = std::max<int64_t>(r.left, int64_t{r.right} - 1);
  const int64_t lastY = std::max<int64_t>(r.top, int64_t{r.bottom} - 1);
  const int64_t xs[3] = {r.left, r.left + (lastX - r.left) / 2, lastX};
  const int64_t ys[3] = {r.top, r.top + (lastY - r.top) / 2, lastY};
  auto box = [](int64_t x, int64_t y) {
    constexpr int32_t half = kHandleSize / 2;
    return Rect{ClampToInt32(x - half), ClampToInt32(y - half),
                ClampToInt32(x - half + kHandleSize), ClampToInt32(y - half + kHandleSize)};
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
  for (const Handle& h : HandlesOf(selected))
    if (h.box.Contains(point)) return h.grip;
  return Normalized(selected).Contains(point) ? Grip::kInside : Grip::kNone;
}

Rect DraggedRect(const Rect& stored, Grip grip, Point delta, const Rect& picture) {
  if (grip == Grip::kNone) return stored;
  // A rectangle stored turned round is taken as the pixels it is drawn on.
  const Rect start = Normalized(stored);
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
