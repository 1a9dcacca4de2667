#include "project/rect_text.h"

#include <array>
#include <cstdint>

#include "project/decimal_text.h"

namespace zm {

Rect ParseRectText(std::string_view text) {
  std::array<int32_t, 4> values{};
  size_t field = 0;
  size_t pos = 0;
  while (field < values.size()) {
    pos = text.find_first_not_of(',', pos);
    if (pos == std::string_view::npos) break;
    size_t end = text.find(',', pos);
    if (end == std::string_view::npos) end = text.size();
    values[field++] = ReadDecimalLikeAtoi(text.substr(pos, end - pos));
    pos = end;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

std::string FormatRectText(const Rect& rect) {
  return std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' +
         std::to_string(rect.right) + ',' + std::to_string(rect.bottom);
}

}  // namespace zm
