#include "dib/dib_painter.h"

#include <algorithm>

#include "dib/dib_format.h"
#include "dib/dib_rle.h"
#include "dib/dib_rows.h"

namespace zm {

namespace {

// Maps the request onto picture rows counted from the top and clips it to the
// picture and to the surface, moving both rectangles alike.
DibClip ClipRequest(const DibFormat& f, const Surface& surface, int32_t dest_x, int32_t dest_y,
                    int32_t width, int32_t height, int32_t src_x, int32_t src_y) {
  DibClip c;
  if (width <= 0 || height <= 0) return c;
  int64_t sx = src_x, dx = dest_x, w = width;
  int64_t st = f.Order().TopFromStored(src_y, height);
  int64_t dy = dest_y, h = height;

  // Shrinks [s, s + n) and [d, d + n) alike so both stay inside their limits.
  auto clip_axis = [](int64_t& s, int64_t& d, int64_t& n, int64_t s_end, int64_t d_end) {
    const int64_t cut_front = std::max({int64_t{0}, -s, -d});
    s += cut_front;
    d += cut_front;
    n -= cut_front;
    n = std::min({n, s_end - s, d_end - d});
  };
  clip_axis(sx, dx, w, f.width, surface.Width());
  clip_axis(st, dy, h, f.height, surface.Height());
  if (w <= 0 || h <= 0) return c;
  c.x0 = sx;
  c.x1 = sx + w;
  c.top0 = st;
  c.top1 = st + h;
  c.dest_x = static_cast<int32_t>(dx);
  c.dest_y = static_cast<int32_t>(dy);
  return c;
}

// Paints uncompressed rows, each only as far as the data holds it.
void PaintRows(const DibFormat& f, std::span<const uint8_t> bits, const DibClip& clip,
               Surface& surface) {
  const RowDecoder decode = ChooseRowDecoder(f);
  const uint64_t rows_held = bits.size() / f.stride;
  const RowOrder order = f.Order();
  const int64_t first = order.StoredFromTop(clip.top0);
  const int64_t last = order.StoredFromTop(clip.top1 - 1);
  const ptrdiff_t out_stride = surface.Width();
  if (static_cast<uint64_t>(std::max(first, last)) < rows_held) {
    // Every row is held whole: one block walks both pictures by their strides.
    const auto step = order.StoredStepDown() * static_cast<ptrdiff_t>(f.stride);
    decode({bits.data() + static_cast<uint64_t>(first) * f.stride, step, clip.top1 - clip.top0,
            clip.x0, clip.x1 - clip.x0, surface.Row(clip.dest_y) + clip.dest_x, out_stride},
           f);
    return;
  }
  for (int64_t top = clip.top0; top < clip.top1; ++top) {
    const int64_t stored = order.StoredFromTop(top);
    if (static_cast<uint64_t>(stored) > rows_held) continue;
    const uint64_t offset = static_cast<uint64_t>(stored) * f.stride;
    if (offset >= bits.size()) continue;
    const uint64_t bytes = bits.size() - offset;
    const int64_t pixels_held =
        bytes >= f.stride ? f.width : static_cast<int64_t>(bytes * 8 / f.bits_per_pixel);
    const int64_t x1 = std::min(clip.x1, pixels_held);
    if (x1 <= clip.x0) continue;
    Pixel* out = surface.Row(static_cast<int32_t>(clip.dest_y + (top - clip.top0))) + clip.dest_x;
    decode({bits.data() + offset, 0, 1, clip.x0, x1 - clip.x0, out, out_stride}, f);
  }
}

}  // namespace

int StretchDibBits(Surface& surface, int32_t dest_x, int32_t dest_y, int32_t width, int32_t height,
                   int32_t src_x, int32_t src_y, const DibView& dib) {
  DibFormat format;
  if (!ParseDibFormat(dib.info, format)) return 0;
  const DibClip clip = ClipRequest(format, surface, dest_x, dest_y, width, height, src_x, src_y);
  if (clip.IsEmpty()) return 0;
  if (format.encoding == DibEncoding::kRows)
    PaintRows(format, dib.bits, clip, surface);
  else
    ExpandRle(format, dib.bits, clip, surface);
  return static_cast<int>(clip.top1 - clip.top0);
}

}  // namespace zm
