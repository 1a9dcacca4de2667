#pragma once
// A DIB stores its rows from the picture's bottom row up, unless the header's
// height is negative. StretchDibBits counts source rows in that stored order,
// as Windows does; windows and clips count from the picture's top. Every turn
// between the two counts goes through here.

#include <cstdint>

namespace zm {

struct RowOrder {
  int64_t height = 0;  // rows, positive
  bool topDown = false;

  // The first of `count` rows counted from the top, counted in stored order;
  // the same turn takes stored rows back to rows from the top.
  int64_t StoredFromTop(int64_t firstFromTop, int64_t count = 1) const {
    return topDown ? firstFromTop : height - firstFromTop - count;
  }
  int64_t TopFromStored(int64_t firstStored, int64_t count = 1) const {
    return StoredFromTop(firstStored, count);
  }
  // Rows between a stored row and the stored row of the row below it.
  int64_t StoredStepDown() const { return topDown ? 1 : -1; }
};

}  // namespace zm
