#pragma once
// Expands RLE8 and RLE4 pixel data: straight onto a surface, or once into a
// plane of colour indices that every later paint copies from.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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

// An RLE picture's runs expanded once: one colour index a pixel, and where
// the runs put pixels, so that a paint copies rows as from an 8-bit picture
// and still leaves the skipped pixels as they were.
class RlePlane {
 public:
  // Pixels [x0, x1) of one stored row that the runs gave.
  struct Span {
    int64_t storedRow;
    int64_t x0, x1;
  };

  // Empty when the data was not expanded.
  bool IsEmpty() const { return indices_ == nullptr; }
  // Paints what ExpandRle would paint for `clip`.
  void Paint(const DibFormat& format, const DibClip& clip, Surface& surface) const;

 private:
  friend RlePlane ExpandRleOnce(const DibFormat& format, std::span<const uint8_t> bits,
                                uint64_t maxBytes);
  friend class PlaneWriter;

  int64_t width_ = 0;
  // width_ indices a stored row; only pixels inside `spans_` are ever written
  // or read, so the rest is never touched.
  std::unique_ptr<uint8_t[]> indices_;
  std::vector<Span> spans_;  // by stored row, then x; adjacent ones joined
};

// The whole picture expanded, for pictures whose plane (width x height
// bytes) is at most `maxBytes`; an empty plane otherwise, or when its memory
// cannot be had.
RlePlane ExpandRleOnce(const DibFormat& format, std::span<const uint8_t> bits, uint64_t maxBytes);

}  // namespace zm
