#pragma once
// Dialog templates place controls in dialog units of their font: a
// horizontal unit is a quarter of the font's base width, a vertical one an
// eighth of its base height.

#include <cstdint>

namespace platform {

// Units to pixels with `base` pixels per `divisor` units, rounded half away
// from zero as Windows' MulDiv rounds.
int32_t DialogUnitsToPixels(int32_t units, int base, int divisor);

}  // namespace platform
