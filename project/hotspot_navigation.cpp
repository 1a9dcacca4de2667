#include "project/hotspot_navigation.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace zm {

namespace {

const Rect& RectOf(std::span<const Rect> rects, int32_t hotspot) {
  return rects[static_cast<size_t>(hotspot - 1)];
}

// True when some point of rectangle `index` lies in no rectangle before it.
// The edges of the earlier rectangles cut it into cells that are covered
// wholly or not at all; a cell's top-left corner stands for the cell.
bool CanBeHit(std::span<const Rect> rects, size_t index) {
  const Rect& r = rects[index];
  if (r.IsEmpty()) return false;
  std::vector<int32_t> xs{r.left}, ys{r.top};
  for (size_t i = 0; i < index; ++i) {
    for (int32_t x : {rects[i].left, rects[i].right})
      if (r.left < x && x < r.right) xs.push_back(x);
    for (int32_t y : {rects[i].top, rects[i].bottom})
      if (r.top < y && y < r.bottom) ys.push_back(y);
  }
  for (int32_t y : ys)
    for (int32_t x : xs) {
      const Point corner{x, y};
      if (std::none_of(rects.begin(), rects.begin() + static_cast<ptrdiff_t>(index),
                       [&](const Rect& earlier) { return earlier.Contains(corner); }))
        return true;
    }
  return false;
}

__extension__ typedef __int128 Wide;

// Centres doubled, so that they stay whole numbers.
int64_t CentreX2(const Rect& r) {
  return int64_t{r.left} + r.right;
}
int64_t CentreY2(const Rect& r) {
  return int64_t{r.top} + r.bottom;
}

int32_t Nearest(std::span<const Rect> rects, const std::vector<int32_t>& order, int32_t from,
                HotspotStep direction) {
  const Point unit = direction == HotspotStep::kLeft    ? Point{-1, 0}
                     : direction == HotspotStep::kRight ? Point{1, 0}
                     : direction == HotspotStep::kUp    ? Point{0, -1}
                                                        : Point{0, 1};
  const Rect& origin = RectOf(rects, from);
  // Only centres beyond the rectangle's edge that way count, so that a
  // neighbour a pixel out of line is not above or below.
  const int64_t edge = unit.x > 0   ? 2 * int64_t{origin.right}
                       : unit.x < 0 ? -2 * int64_t{origin.left}
                       : unit.y > 0 ? 2 * int64_t{origin.bottom}
                                    : -2 * int64_t{origin.top};
  int32_t best = from;
  std::tuple<bool, Wide> bestKey{};
  for (int32_t candidate : order) {
    const Rect& r = RectOf(rects, candidate);
    if (candidate == from || unit.x * CentreX2(r) + unit.y * CentreY2(r) < edge) continue;
    const int64_t dx = CentreX2(r) - CentreX2(origin);
    const int64_t dy = CentreY2(r) - CentreY2(origin);
    const int64_t along = unit.x * dx + unit.y * dy;
    const int64_t across = std::abs(unit.y * dx + unit.x * dy);
    // Outside the 45-degree cone counts only when nothing lies within it;
    // ties go to the earlier one in reading order. Squares of differences
    // across the whole 32-bit range need more than 64 bits.
    const std::tuple<bool, Wide> key{across > along, Wide{dx} * dx + Wide{dy} * dy};
    if (best == from || key < bestKey) {
      best = candidate;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace

std::vector<int32_t> HotspotReadingOrder(std::span<const Rect> rects) {
  std::vector<int32_t> remaining;
  for (size_t i = 0; i < rects.size(); ++i)
    if (CanBeHit(rects, i)) remaining.push_back(static_cast<int32_t>(i + 1));
  auto byTopThenLeft = [&](int32_t a, int32_t b) {
    const Rect &ra = RectOf(rects, a), &rb = RectOf(rects, b);
    return std::tie(ra.top, ra.left, a) < std::tie(rb.top, rb.left, b);
  };
  auto byLeftThenTop = [&](int32_t a, int32_t b) {
    const Rect &ra = RectOf(rects, a), &rb = RectOf(rects, b);
    return std::tie(ra.left, ra.top, a) < std::tie(rb.left, rb.top, b);
  };
  std::sort(remaining.begin(), remaining.end(), byTopThenLeft);

  std::vector<int32_t> order;
  while (!remaining.empty()) {
    const Rect& leader = RectOf(rects, remaining.front());
    auto inRow = [&](int32_t h) {
      const int64_t cy2 = CentreY2(RectOf(rects, h));
      return cy2 >= 2 * int64_t{leader.top} && cy2 < 2 * int64_t{leader.bottom};
    };
    const auto rowEnd = std::stable_partition(remaining.begin(), remaining.end(), inRow);
    std::sort(remaining.begin(), rowEnd, byLeftThenTop);
    order.insert(order.end(), remaining.begin(), rowEnd);
    remaining.erase(remaining.begin(), rowEnd);
  }
  return order;
}

int32_t StepHotspot(std::span<const Rect> rects, int32_t from, HotspotStep step) {
  const std::vector<int32_t> order = HotspotReadingOrder(rects);
  if (order.empty()) return 0;
  const auto at = std::find(order.begin(), order.end(), from);
  const bool none = at == order.end();
  switch (step) {
    case HotspotStep::kFirst:
      return order.front();
    case HotspotStep::kLast:
      return order.back();
    case HotspotStep::kNext:
      if (none || std::next(at) == order.end()) return order.front();
      return *std::next(at);
    case HotspotStep::kPrevious:
      if (none) return order.back();
      return at == order.begin() ? order.back() : *std::prev(at);
    case HotspotStep::kRight:
    case HotspotStep::kDown:
      return none ? order.front() : Nearest(rects, order, from, step);
    case HotspotStep::kLeft:
    case HotspotStep::kUp:
      return none ? order.back() : Nearest(rects, order, from, step);
  }
  return from;
}

}  // namespace zm
