/*
 * Works out a menu number from a highlight picture's file name and builds the path of that menu's
 * normal picture.
 */
#include "wizard/highlight_name.h"

#include <algorithm>

#include "project/decimal_text.h"

namespace zm::wizard {

HighlightName ParseHighlightName(std::string_view path) {
  // Only ASCII letters change case; other bytes are left as they are.
  std::string upper(path);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  const size_t pos = upper.find("H.");
  HighlightName name;
  if (pos == std::string::npos) return name;
  name.found = true;
  // In "MENU3H." the byte two before the "H" is "U", so "3" is taken; in "MENU12H." it is "1", so
  // "12" is.
  if (pos >= 2 && upper[pos - 2] == 'U') {
    name.digits = upper.substr(pos - 1, 1);
  } else {
    // With a single byte in front of "H." the start stops at 0, which keeps pos - 2 from wrapping
    // round.
    const size_t start = pos >= 2 ? pos - 2 : 0;
    name.digits = upper.substr(start, pos - start);
  }
  name.menu = ReadDecimalLikeAtoi(name.digits);
  return name;
}

std::string NormalPicturePath(std::string_view highlightPath, int32_t menu) {
  const size_t slash = highlightPath.find_last_of("/\\");
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : highlightPath.substr(0, slash + 1);
  return std::string(folder) + "menu" + std::to_string(menu) + ".bmp";
}

}  // namespace zm::wizard
