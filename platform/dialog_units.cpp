#include "platform/dialog_units.h"

#include <algorithm>
#include <cctype>

namespace platform {

int32_t DialogUnitsToPixels(int32_t units, int base, int divisor) {
  const int64_t scaled = int64_t{units} * base;
  const int64_t rounded =
      scaled >= 0 ? (scaled + divisor / 2) / divisor : -((-scaled + divisor / 2) / divisor);
  return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

std::pair<int, int> StandardDialogBaseUnits(const std::string& fontName, int points) {
  std::string lower;
  for (char c : fontName)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "ms sans serif" && points == 8) return {6, 13};
  if (lower == "times new roman" && points == 14) return {8, 21};
  int p = std::clamp(points, 1, 200);
  return {std::max(1, (p * 6 + 4) / 8), std::max(1, (p * 13 + 4) / 8)};
}

}  // namespace platform
