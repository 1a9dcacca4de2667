#pragma once
// Our painter for device-independent bitmaps, with the contract of the
// Windows' StretchDIBits at one pixel per pixel, DIB_RGB_COLORS, SRCCOPY.

#include <cstdint>
#include <span>

#include "base/geometry.h"
#include "dib/surface.h"

namespace zm {

// A DIB as the painter takes it. `info` starts at the bitmap header and runs
// to the end of the memory that holds it (header, masks, colour table, and
// usually the pixels too); `bits` is the pixel data up to the end of that
// memory. The painter reads nothing outside these two spans.
struct DibView {
  std::span<const uint8_t> info;
  std::span<const uint8_t> bits;
};

// Copies the w x h source rectangle at (srcX, srcY) of the DIB to
// (destX, destY) of the surface. As on Windows, source coordinates
// count from the picture's bottom row for a bottom-up DIB (positive height)
// and from its top row for a top-down DIB (negative height). Both rectangles
// are clipped to the picture and to the surface; pixels the DIB does not hold
// (truncated data, RLE runs that end early) leave the surface as it was.
// A width or height of 0 or less paints nothing. Returns the number of scan
// lines of the clipped rectangle, 0 when the DIB cannot be painted (a header
// it does not accept, JPEG or PNG data) or nothing is left after clipping.
int StretchDibBits(Surface& surface, int32_t destX, int32_t destY, int32_t width, int32_t height,
                   int32_t srcX, int32_t srcY, const DibView& dib);
// What StretchDibBits would return, without painting.
int StretchDibBitsLines(const Surface& surface, int32_t destX, int32_t destY, int32_t width,
                        int32_t height, int32_t srcX, int32_t srcY, const DibView& dib);

}  // namespace zm
