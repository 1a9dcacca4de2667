#pragma once
// The stored form of a hotspot rectangle: "left,top,right,bottom".

#include <string>
#include <string_view>

#include "base/geometry.h"

namespace zm {

// Splits at commas the way strtok(",") does (leading and repeated commas are
// skipped) and reads the first four fields with the atoi rule. Missing fields
// read as 0; fields beyond the fourth are ignored. Never fails.
Rect ParseRectText(std::string_view text);

// "%d,%d,%d,%d" of left, top, right, bottom.
std::string FormatRectText(const Rect& rect);

}  // namespace zm
