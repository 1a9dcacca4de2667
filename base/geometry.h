#pragma once
// Picture coordinates: origin at the picture's top-left, y downwards, one unit
// per pixel. Client coordinates of both main windows are the same.

#include <cstdint>

#include "base/clamp.h"

namespace zm {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive. Rectangles are used as stored, never
// normalised: one with right <= left or bottom <= top contains no point.
// The all-zero rectangle marks an entry without a hotspot.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  bool Contains(Point p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  bool IsAllZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The pixels both contain; an empty rectangle when they share none.
inline Rect Intersection(const Rect& a, const Rect& b) {
  const Rect both{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return both.IsEmpty() ? Rect{} : both;
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect BoundingUnion(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Grown by `by` pixels on every side (shrunk for a negative `by`); a side
// stops at the coordinates' limits rather than wrapping round.
inline Rect Inflated(const Rect& r, int32_t by) {
  return {ClampToInt32(int64_t{r.left} - by), ClampToInt32(int64_t{r.top} - by),
          ClampToInt32(int64_t{r.right} + by), ClampToInt32(int64_t{r.bottom} + by)};
}

// The same pixels' corners in order: left <= right and top <= bottom.
inline Rect Normalized(const Rect& r) {
  return {r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
          r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top};
}

}  // namespace zm
