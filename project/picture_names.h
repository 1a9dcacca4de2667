#pragma once
// The names of a project's pictures and the order the runner finds them in.

#include <cstdint>
#include <string>

#include "project/menu_config.h"

namespace zm {

// "menu%d.bmp": what the runner shows for a menu.
inline std::string MenuPictureName(int32_t menu) {
  return "menu" + std::to_string(menu) + ".bmp";
}
// "menu%dh.bmp": the same menu in its highlighted look.
inline std::string HighlightPictureName(int32_t menu) {
  return "menu" + std::to_string(menu) + "h.bmp";
}

// Pictures are looked for from number 1 up and the search ends at the first
// number whose picture does not load, or after 40: a later picture beyond a
// gap is never looked at. `load(n)` tries number n; the result is how many
// loaded.
template <typename Load>
int32_t FindPictureRun(Load&& load) {
  int32_t found = 0;
  while (found < MAX_MENUS && load(found + 1)) ++found;
  return found;
}

}  // namespace zm
