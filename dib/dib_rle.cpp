#include "dib/dib_rle.h"

#include <algorithm>

namespace zm {

namespace {

// Writes decoded pixels of one stored row, dropping those outside the clip.
class RowWriter {
 public:
  RowWriter(const DibClip& clip, const DibFormat& format, Surface& surface)
      : clip_(clip), format_(format), surface_(surface) {}

  void MoveTo(int64_t storedRow) {
    const int64_t top = format_.Order().TopFromStored(storedRow);
    out_ = top >= clip_.top0 && top < clip_.top1
               ? surface_.Row(static_cast<int32_t>(clip_.destY + (top - clip_.top0)))
               : nullptr;
  }
  // Pixels x .. x + count - 1 of the row, pixel(i) giving pixel x + i.
  template <typename PixelOf>
  void Span(int64_t x, int64_t count, PixelOf pixel) {
    if (!out_) return;
    const int64_t a = std::max(x, clip_.x0), b = std::min(x + count, clip_.x1);
    Pixel* out = out_ + clip_.destX;
    for (int64_t i = a; i < b; ++i) out[i - clip_.x0] = pixel(i - x);
  }
  void Fill(int64_t x, int64_t count, Pixel p) {
    Span(x, count, [p](int64_t) { return p; });
  }

 private:
  const DibClip& clip_;
  const DibFormat& format_;
  Surface& surface_;
  Pixel* out_ = nullptr;
};

class RleExpander {
 public:
  RleExpander(const DibFormat& format, std::span<const uint8_t> bits, const DibClip& clip,
              Surface& surface)
      : f_(format), bits_(bits), writer_(clip, format, surface) {
    // Compressed rows are stored bottom-up; nothing above the clip's top row
    // matters.
    endRow_ = f_.Order().StoredFromTop(clip.top0) + 1;
  }

  void Run() {
    writer_.MoveTo(y_);
    while (y_ < endRow_ && Has(2)) {
      const uint8_t first = bits_[pos_], second = bits_[pos_ + 1];
      pos_ += 2;
      if (first != 0) {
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
      writer_.Fill(x_, count, f_.colours[value]);
    } else {
      const Pixel even = f_.colours[value >> 4], odd = f_.colours[value & 0xF];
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
    const Pixel* colours = f_.colours.data();
    if (rle8) {
      writer_.Span(x_, static_cast<int64_t>(held), [=](int64_t i) { return colours[in[i]]; });
    } else {
      const int64_t pixels = std::min<int64_t>(count, 2 * static_cast<int64_t>(held));
      writer_.Span(x_, pixels, [=](int64_t i) {
        const uint8_t b = in[i / 2];
        return colours[(i & 1) ? b & 0xF : b >> 4];
      });
    }
    if (held < bytes) return false;
    x_ += count;
    pos_ += bytes + (bytes & 1);
    return true;
  }

  const DibFormat& f_;
  std::span<const uint8_t> bits_;
  RowWriter writer_;
  size_t pos_ = 0;
  int64_t x_ = 0;
  int64_t y_ = 0;
  int64_t endRow_ = 0;
};

}  // namespace

void ExpandRle(const DibFormat& format, std::span<const uint8_t> bits, const DibClip& clip,
               Surface& surface) {
  if (clip.IsEmpty()) return;
  RleExpander(format, bits, clip, surface).Run();
}

}  // namespace zm
