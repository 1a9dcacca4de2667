#include "dib/dib_rle.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dib/dib_rows.h"

namespace zm {

namespace {

// Writes decoded pixels of one stored row onto the surface, dropping those
// outside the clip.
class SurfaceWriter {
 public:
  SurfaceWriter(const DibClip& clip, const DibFormat& format, Surface& surface)
      : clip_(clip), format_(format), surface_(surface) {}

  void MoveTo(int64_t storedRow) {
    const int64_t top = format_.Order().TopFromStored(storedRow);
    out_ = top >= clip_.top0 && top < clip_.top1
               ? surface_.Row(static_cast<int32_t>(clip_.destY + (top - clip_.top0)))
               : nullptr;
  }
  // Pixels x .. x + count - 1 of the row, index(i) giving the colour index
  // of pixel x + i.
  template <typename IndexOf>
  void Span(int64_t x, int64_t count, IndexOf index) {
    if (!out_) return;
    const int64_t a = std::max(x, clip_.x0), b = std::min(x + count, clip_.x1);
    Pixel* out = out_ + clip_.destX;
    const Pixel* colours = format_.colours.data();
    for (int64_t i = a; i < b; ++i) out[i - clip_.x0] = colours[index(i - x)];
  }

 private:
  const DibClip& clip_;
  const DibFormat& format_;
  Surface& surface_;
  Pixel* out_ = nullptr;
};

// Walks the runs of the stored rows below `endRow`, handing each run's
// pixels to the writer.
template <typename Writer>
class RleExpander {
 public:
  RleExpander(const DibFormat& format, std::span<const uint8_t> bits, int64_t endRow,
              Writer& writer)
      : f_(format), bits_(bits), writer_(writer), endRow_(endRow) {}

  void Run() {
    writer_.MoveTo(y_);
    while (y_ < endRow_ && Has(2)) {
      const uint8_t first = bits_[pos_], second = bits_[pos_ + 1];
      pos_ += 2;
      if (first != 0) {
        if constexpr (requires { writer_.Runs8(bits_, pos_, x_); }) {
          if (f_.encoding == DibEncoding::kRle8) {
            pos_ = writer_.Runs8(bits_, pos_ - 2, x_);
            continue;
          }
        }
        Encoded(first, second);
      } else if (second == 0) {
        NextRow(1);
        x_ = 0;
      } else if (second == 1) {
        return;
      } else if (second == 2) {
        if (!Has(2)) return;
        x_ += bits_[pos_];
        const uint8_t dy = bits_[pos_ + 1];
        pos_ += 2;
        if (dy) NextRow(dy);
      } else if (!Absolute(second)) {
        return;
      }
    }
  }

 private:
  bool Has(size_t n) const { return pos_ <= bits_.size() && bits_.size() - pos_ >= n; }

  void NextRow(int64_t rows) {
    y_ += rows;
    if (y_ < endRow_) writer_.MoveTo(y_);
  }

  void Encoded(uint8_t count, uint8_t value) {
    if (f_.encoding == DibEncoding::kRle8) {
      writer_.Span(x_, count, [value](int64_t) { return value; });
    } else {
      const uint8_t even = value >> 4, odd = value & 0xF;
      writer_.Span(x_, count, [=](int64_t i) { return (i & 1) ? odd : even; });
    }
    x_ += count;
  }

  // Literal pixels, padded to a whole 16-bit word. False when the data ends
  // inside them; what it holds is painted.
  bool Absolute(uint8_t count) {
    const bool rle8 = f_.encoding == DibEncoding::kRle8;
    const size_t bytes = rle8 ? count : (count + 1u) / 2;
    const size_t held = std::min(bytes, bits_.size() - pos_);
    const uint8_t* in = bits_.data() + pos_;
    if (rle8) {
      writer_.Span(x_, static_cast<int64_t>(held), [=](int64_t i) { return in[i]; });
    } else {
      const int64_t pixels = std::min<int64_t>(count, 2 * static_cast<int64_t>(held));
      writer_.Span(x_, pixels, [=](int64_t i) {
        const uint8_t b = in[i / 2];
        return static_cast<uint8_t>((i & 1) ? b & 0xF : b >> 4);
      });
    }
    if (held < bytes) return false;
    x_ += count;
    pos_ += bytes + (bytes & 1);
    return true;
  }

  const DibFormat& f_;
  std::span<const uint8_t> bits_;
  Writer& writer_;
  size_t pos_ = 0;
  int64_t x_ = 0;
  int64_t y_ = 0;
  int64_t endRow_ = 0;
};

}  // namespace

// Bytes past the plane's last pixel, so that a short run is written as
// one store of this many bytes.
constexpr int64_t kPlanePadding = 16;

// Writes the runs into the plane and notes where they went.
class PlaneWriter {
 public:
  explicit PlaneWriter(RlePlane& plane) : plane_(plane) {}

  void MoveTo(int64_t storedRow) {
    row_ = storedRow;
    out_ = plane_.indices_.get() + storedRow * plane_.width_;
  }
  template <typename IndexOf>
  void Span(int64_t x, int64_t count, IndexOf index) {
    const int64_t a = std::max<int64_t>(x, 0), b = std::min(x + count, plane_.width_);
    if (a >= b) return;
    for (int64_t i = a; i < b; ++i) out_[i] = index(i - x);
    Note(a, b);
  }
  // RLE8 runs (count, index) from `pos` of the data for as long as they
  // follow one another, starting at pixel `x` of the row: most of a
  // picture's data, so a short run is one store and the pixels they cover
  // are noted once. Returns where the data goes on; `x` is moved past them.
  size_t Runs8(std::span<const uint8_t> bits, size_t pos, int64_t& x) {
    const int64_t width = plane_.width_;
    uint8_t* const out = out_;
    const uint8_t* in = bits.data() + pos;
    const uint8_t* const end = bits.data() + bits.size();
    const int64_t start = x;
    int64_t at = start;
    // A store past a run lands on pixels of this row or a later one that no
    // run has written yet: runs move only rightwards and downwards.
    while (end - in >= 2 && in[0] != 0) {
      const int64_t count = in[0];
      const uint64_t eight = in[1] * uint64_t{0x0101010101010101};
      in += 2;
      if (at + count <= width) {
        if (count <= kPlanePadding) {
          std::memcpy(out + at, &eight, 8);
          std::memcpy(out + at + 8, &eight, 8);
        } else {
          std::memset(out + at, static_cast<uint8_t>(eight), static_cast<size_t>(count));
        }
      } else if (at < width) {
        std::memset(out + at, static_cast<uint8_t>(eight), static_cast<size_t>(width - at));
      }
      at += count;
    }
    x = at;
    if (start < width) Note(start, std::min(at, width));
    return static_cast<size_t>(in - bits.data());
  }

 private:
  // Runs move only rightwards and downwards, so the spans come in order.
  void Note(int64_t a, int64_t b) {
    std::vector<RlePlane::Span>& spans = plane_.spans_;
    if (!spans.empty() && spans.back().storedRow == row_ && spans.back().x1 == a)
      spans.back().x1 = b;
    else
      spans.push_back({row_, a, b});
  }

  RlePlane& plane_;
  int64_t row_ = 0;
  uint8_t* out_ = nullptr;
};

void ExpandRle(const DibFormat& format, std::span<const uint8_t> bits, const DibClip& clip,
               Surface& surface) {
  if (clip.IsEmpty()) return;
  SurfaceWriter writer(clip, format, surface);
  // Compressed rows are stored bottom-up; nothing above the clip's top row
  // matters.
  RleExpander(format, bits, format.Order().StoredFromTop(clip.top0) + 1, writer).Run();
}

RlePlane ExpandRleOnce(const DibFormat& format, std::span<const uint8_t> bits, uint64_t maxBytes) {
  RlePlane plane;
  const uint64_t width = static_cast<uint32_t>(format.width);
  const uint64_t height = static_cast<uint64_t>(format.height);
  if (format.encoding == DibEncoding::kRows || width == 0 || height > maxBytes / width)
    return plane;
  // Left uninitialised: only the pixels the runs write are ever read, and
  // only their pages ever take memory (a small file may claim a large
  // picture).
  plane.indices_.reset(new (std::nothrow) uint8_t[width * height + kPlanePadding]);
  if (!plane.indices_) return plane;
  plane.width_ = static_cast<int64_t>(width);
  PlaneWriter writer(plane);
  RleExpander(format, bits, format.height, writer).Run();
  return plane;
}

void RlePlane::Paint(const DibFormat& format, const DibClip& clip, Surface& surface) const {
  if (clip.IsEmpty() || IsEmpty()) return;
  // The rows of 8-bit pictures turn indices into pixels; RLE4 indices fit
  // the same table.
  const RowDecoder decode = FastestRowDecoders().decoders[static_cast<size_t>(RowKind::kIndexed8)];
  const RowOrder order = format.Order();
  const int64_t firstStored =
      std::min(order.StoredFromTop(clip.top0), order.StoredFromTop(clip.top1 - 1));
  const int64_t lastStored =
      std::max(order.StoredFromTop(clip.top0), order.StoredFromTop(clip.top1 - 1));
  const auto begin = std::lower_bound(spans_.begin(), spans_.end(), firstStored,
                                      [](const Span& s, int64_t row) { return s.storedRow < row; });
  auto end = begin;
  while (end != spans_.end() && end->storedRow <= lastStored) ++end;
  const ptrdiff_t outStride = surface.Width();
  auto outRow = [&](int64_t storedRow) {
    return surface.Row(
               static_cast<int32_t>(clip.destY + (order.TopFromStored(storedRow) - clip.top0))) +
           clip.destX;
  };

  // The common case, every row of the clip whole: one block, as for an
  // 8-bit picture.
  const int64_t rows = lastStored - firstStored + 1;
  const bool whole = end - begin == rows && std::all_of(begin, end, [&](const Span& s) {
                       return s.x0 <= clip.x0 && s.x1 >= clip.x1;
                     });
  if (whole) {
    const int64_t topStored = order.StoredFromTop(clip.top0);
    decode({indices_.get() + topStored * width_,
            order.StoredStepDown() * static_cast<ptrdiff_t>(width_), rows, clip.x0,
            clip.x1 - clip.x0, outRow(topStored), outStride},
           format);
    return;
  }
  for (auto s = begin; s != end; ++s) {
    const int64_t a = std::max(s->x0, clip.x0), b = std::min(s->x1, clip.x1);
    if (a >= b) continue;
    decode({indices_.get() + s->storedRow * width_, 0, 1, a, b - a,
            outRow(s->storedRow) + (a - clip.x0), outStride},
           format);
  }
}

}  // namespace zm
