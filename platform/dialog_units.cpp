#include "platform/dialog_units.h"

#include <algorithm>

namespace platform {

int32_t DialogUnitsToPixels(int32_t units, int base, int divisor) {
  const int64_t scaled = int64_t{units} * base;
  const int64_t rounded =
      scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor);
  return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

}  // namespace platform
