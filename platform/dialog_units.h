#pragma once
// Dialog templates place controls in dialog units of their font: a
// horizontal unit is a quarter of the font's base width, a vertical one an
// eighth of its base height.

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// Units to pixels with `base` pixels per `divisor` units, rounded half away
// from zero as Windows' MulDiv rounds.
int32_t DialogUnitsToPixels(int32_t units, int base, int divisor);

// The horizontal and vertical base units, in pixels, that Windows gives the
// fonts our templates name at 96 dots per inch; other fonts scale with
// their size from the first.
std::pair<int, int> StandardDialogBaseUnits(const std::string& fontName, int points);

}  // namespace platform
