#include "platform/dialog_units.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/clamp.h"

namespace platform {

int32_t DialogUnitsToPixels(int32_t units, int base, int divisor) {
  const int64_t scaled = int64_t{units} * base;
  const int64_t rounded =
      scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor);
  return zm::ClampToInt32(rounded);
}

std::pair<int, int> StandardDialogBaseUnits(const std::string& fontName, int points) {
  // Base units at 96 dots per inch for the fonts our templates name; other
  // fonts scale with their size from the first.
  const std::string lower = zm::AsciiLower(fontName);
  if (lower == "ms sans serif" && points == 8) return {6, 13};
  if (lower == "times new roman" && points == 14) return {8, 21};
  int p = std::clamp(points, 1, 200);
  return {std::max(1, (p * 6 + 4) / 8), std::max(1, (p * 13 + 4) / 8)};
}

}  // namespace platform
