#pragma once
// Expands RLE8 and RLE4 pixel data straight onto a surface.

#include <cstdint>
#include <span>

#include "dib/dib_format.h"
#include "dib/surface.h"

namespace zm {

// The part of a picture that lands on the surface: source columns
// [x0, x1) and picture rows [top0, top1) counted from the picture's top,
// with the surface position of (x0, top0).
struct DibClip {
  int64_t x0 = 0, x1 = 0;
  int64_t top0 = 0, top1 = 0;
  int32_t destX = 0, destY = 0;

  bool IsEmpty() const { return x1 <= x0 || top1 <= top0; }
};

// Paints the runs the data holds inside `clip`. Stops at the end-of-bitmap
// escape, at the end of the data, past the picture's last row, or once the
// clip's rows are done; skipped pixels (deltas, rows ended early) stay as
// they were.
void ExpandRle(const DibFormat& format, std::span<const uint8_t> bits, const DibClip& clip,
               Surface& surface);

}  // namespace zm
