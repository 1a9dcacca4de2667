#include "project/rect_text.h"

#include <array>
#include <cstdint>

#include "project/decimal_text.h"

namespace zm {

Rect ParseRectText(std::string_view text) {
  std::array<int32_t, 4> values{};
  const char* p = text.data();
  const char* end = p + text.size();
  for (size_t field = 0; field < values.size(); ++field) {
    while (p < end && *p == ',') ++p;
    if (p == end) break;
    // The number can never run past its field: a comma is neither white
    // space, sign nor digit.
    values[field] = ReadDecimalPrefix(p, end, p);
    while (p < end && *p != ',') ++p;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

std::string FormatRectText(const Rect& rect) {
  return std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' +
         std::to_string(rect.right) + ',' + std::to_string(rect.bottom);
}

}  // namespace zm
