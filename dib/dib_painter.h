#pragma once
// Our painter for device-independent bitmaps, with the contract of the
// Windows' StretchDIBits at one pixel per pixel, DIB_RGB_COLORS, SRCCOPY.

#include <cstdint>
#include <span>

#include "base/geometry.h"
#include "dib/dib_format.h"
#include "dib/dib_header.h"
#include "dib/dib_rle.h"
#include "dib/surface.h"

namespace zm {

// What painting a DIB needs beyond its bytes: the format its header gives
// (or why the painter refuses it) and, for an RLE picture, its runs
// expanded. A loaded picture has it made once, when it is read (DibBlock);
// a paint of bare bytes works the format out each time and expands the runs
// it needs.
struct PreparedDib {
  DibRefusal refusal = DibRefusal::kTooShort;
  DibFormat format;
  RlePlane rle;
};

// The format of `info` (whose header `header` is), and an RLE picture's
// runs in `bits` expanded where their plane takes at most `maxPlaneBytes`.
PreparedDib PrepareDib(const DibHeader& header, std::span<const uint8_t> info,
                       std::span<const uint8_t> bits, uint64_t maxPlaneBytes);

// A DIB as the painter takes it. `info` starts at the bitmap header and runs
// to the end of the memory that holds it (header, masks, colour table, and
// usually the pixels too); `bits` is the pixel data up to the end of that
// memory. The painter reads nothing outside these two spans, and, when
// `prepared` is given, takes the format and the expanded runs from there
// (made from the same two spans) instead of working them out.
struct DibView {
  std::span<const uint8_t> info;
  std::span<const uint8_t> bits;
  const PreparedDib* prepared = nullptr;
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
