#pragma once
// The menu number in the name of a highlight picture chosen for correction:
// the one or two bytes in front of the first "H." of the upper-cased path,
// one byte when the byte before them is the "U" of "MENU".

#include <cstdint>
#include <string>
#include <string_view>

namespace zm::wizard {

struct HighlightName {
  bool found = false;  // the upper-cased path holds "H."
  std::string digits;  // the bytes taken, as the author is told them
  int32_t menu = 0;    // digits read as atoi reads them; 0 without a digit
};

HighlightName ParseHighlightName(std::string_view path);

// The picture the runner shows for `menu` ("menu3.bmp"), in the folder of
// that menu's highlight picture at `highlightPath`.
std::string NormalPicturePath(std::string_view highlightPath, int32_t menu);

}  // namespace zm::wizard
