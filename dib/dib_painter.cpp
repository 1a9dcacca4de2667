#include "dib/dib_painter.h"

#include <algorithm>

#include "dib/dib_format.h"
#include "dib/dib_rle.h"
#include "dib/dib_rows.h"

namespace zm {

namespace {

// Maps the request onto picture rows counted from the top and clips it to the
// picture and to the surface, moving both rectangles alike.
DibClip ClipRequest(const DibFormat& f, const Surface& surface, int32_t destX, int32_t destY,
                    int32_t width, int32_t height, int32_t srcX, int32_t srcY) {
  DibClip c;
  if (width <= 0 || height <= 0) return c;
  int64_t sx = srcX, dx = destX, w = width;
  int64_t st = f.Order().TopFromStored(srcY, height);
  int64_t dy = destY, h = height;

  // Shrinks [s, s + n) and [d, d + n) alike so both stay inside their limits.
  auto clipAxis = [](int64_t& s, int64_t& d, int64_t& n, int64_t sourceEnd, int64_t destEnd) {
    const int64_t cutFront = std::max({int64_t{0}, -s, -d});
    s += cutFront;
    d += cutFront;
    n -= cutFront;
    n = std::min({n, sourceEnd - s, destEnd - d});
  };
  clipAxis(sx, dx, w, f.width, surface.Width());
  clipAxis(st, dy, h, f.height, surface.Height());
  if (w <= 0 || h <= 0) return c;
  c.x0 = sx;
  c.x1 = sx + w;
  c.top0 = st;
  c.top1 = st + h;
  c.destX = static_cast<int32_t>(dx);
  c.destY = static_cast<int32_t>(dy);
  return c;
}

// The format to paint with: the one prepared at load, or one read into
// `local` now. Null when the painter refuses the header.
const DibFormat* FormatOf(const DibView& dib, DibFormat& local) {
  if (dib.prepared != nullptr)
    return dib.prepared->refusal == DibRefusal::kAccepted ? &dib.prepared->format : nullptr;
  return ParseDibFormat(dib.info, local) ? &local : nullptr;
}

// Paints uncompressed rows, each only as far as the data holds it.
void PaintRows(const DibFormat& f, std::span<const uint8_t> bits, const DibClip& clip,
               Surface& surface) {
  const RowDecoder decode = ChooseRowDecoder(f);
  const uint64_t rowsHeld = bits.size() / f.stride;
  const RowOrder order = f.Order();
  const int64_t first = order.StoredFromTop(clip.top0);
  const int64_t last = order.StoredFromTop(clip.top1 - 1);
  const ptrdiff_t outStride = surface.Width();
  if (static_cast<uint64_t>(std::max(first, last)) < rowsHeld) {
    // Every row is held whole: one block walks both pictures by their strides.
    const auto step = order.StoredStepDown() * static_cast<ptrdiff_t>(f.stride);
    decode({bits.data() + static_cast<uint64_t>(first) * f.stride, step, clip.top1 - clip.top0,
            clip.x0, clip.x1 - clip.x0, surface.Row(clip.destY) + clip.destX, outStride},
           f);
    return;
  }
  for (int64_t top = clip.top0; top < clip.top1; ++top) {
    const int64_t stored = order.StoredFromTop(top);
    if (static_cast<uint64_t>(stored) > rowsHeld) continue;
    const uint64_t offset = static_cast<uint64_t>(stored) * f.stride;
    if (offset >= bits.size()) continue;
    const uint64_t bytes = bits.size() - offset;
    const int64_t pixelsHeld =
        bytes >= f.stride ? f.width : static_cast<int64_t>(bytes * 8 / f.bitsPerPixel);
    const int64_t x1 = std::min(clip.x1, pixelsHeld);
    if (x1 <= clip.x0) continue;
    Pixel* out = surface.Row(static_cast<int32_t>(clip.destY + (top - clip.top0))) + clip.destX;
    decode({bits.data() + offset, 0, 1, clip.x0, x1 - clip.x0, out, outStride}, f);
  }
}

}  // namespace

PreparedDib PrepareDib(const DibHeader& header, std::span<const uint8_t> info,
                       std::span<const uint8_t> bits, uint64_t maxPlaneBytes) {
  PreparedDib prepared;
  prepared.refusal = ReadDibFormat(header, info, prepared.format);
  if (prepared.refusal == DibRefusal::kAccepted)
    prepared.rle = ExpandRleOnce(prepared.format, bits, maxPlaneBytes);
  return prepared;
}

int StretchDibBits(Surface& surface, int32_t destX, int32_t destY, int32_t width, int32_t height,
                   int32_t srcX, int32_t srcY, const DibView& dib) {
  DibFormat local;
  const DibFormat* format = FormatOf(dib, local);
  if (format == nullptr) return 0;
  const DibClip clip = ClipRequest(*format, surface, destX, destY, width, height, srcX, srcY);
  if (clip.IsEmpty()) return 0;
  if (format->encoding == DibEncoding::kRows)
    PaintRows(*format, dib.bits, clip, surface);
  else if (dib.prepared != nullptr && !dib.prepared->rle.IsEmpty())
    dib.prepared->rle.Paint(*format, clip, surface);
  else
    ExpandRle(*format, dib.bits, clip, surface);
  return static_cast<int>(clip.top1 - clip.top0);
}

int StretchDibBitsLines(const Surface& surface, int32_t destX, int32_t destY, int32_t width,
                        int32_t height, int32_t srcX, int32_t srcY, const DibView& dib) {
  DibFormat local;
  const DibFormat* format = FormatOf(dib, local);
  if (format == nullptr) return 0;
  const DibClip clip = ClipRequest(*format, surface, destX, destY, width, height, srcX, srcY);
  return static_cast<int>(clip.top1 - clip.top0);
}

}  // namespace zm
