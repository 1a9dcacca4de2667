#include "dib/dib_painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Put16;
using testing::Put32;

constexpr Pixel kUntouched = 0xABCDEF;

// A DIB in memory: header, optional masks and colours, then pixel bytes.
struct Dib {
  std::vector<uint8_t> bytes;
  size_t bitsAt = 0;

  static Dib Info(int32_t w, int32_t h, uint16_t bpp, uint32_t compression = 0, uint32_t used = 0) {
    Dib d;
    d.bytes.assign(40, 0);
    Put32(d.bytes, 0, 40);
    Put32(d.bytes, 4, static_cast<uint32_t>(w));
    Put32(d.bytes, 8, static_cast<uint32_t>(h));
    Put16(d.bytes, 12, 1);
    Put16(d.bytes, 14, bpp);
    Put32(d.bytes, 16, compression);
    Put32(d.bytes, 32, used);
    return d;
  }
  static Dib Core(uint16_t w, uint16_t h, uint16_t bpp) {
    Dib d;
    d.bytes.assign(12, 0);
    Put32(d.bytes, 0, 12);
    Put16(d.bytes, 4, w);
    Put16(d.bytes, 6, h);
    Put16(d.bytes, 8, 1);
    Put16(d.bytes, 10, bpp);
    return d;
  }
  Dib& Colours(std::initializer_list<Pixel> colours, bool core = false) {
    for (Pixel c : colours) {
      bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
      if (!core) bytes.push_back(0);
    }
    return *this;
  }
  Dib& Masks(uint32_t r, uint32_t g, uint32_t b) {
    for (uint32_t m : {r, g, b}) {
      bytes.resize(bytes.size() + 4);
      Put32(bytes, bytes.size() - 4, m);
    }
    return *this;
  }
  Dib& Bits(std::initializer_list<uint8_t> b) {
    bitsAt = bytes.size();
    bytes.insert(bytes.end(), b);
    return *this;
  }
};

// Paints from exact-size copies, so that any read past the DIB's bytes is
// caught by AddressSanitizer; and once more as a loaded picture is painted,
// from its format prepared beforehand and its RLE runs expanded once, which
// must give the same pixels and the same count.
int Paint(Surface& s, const Dib& d, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
          int32_t sy) {
  const std::vector<uint8_t> info(d.bytes.begin(), d.bytes.end());
  const std::vector<uint8_t> bits(d.bytes.begin() + static_cast<ptrdiff_t>(d.bitsAt),
                                  d.bytes.end());
  const PreparedDib prepared = PrepareDib(ParseDibHeader(info), info, bits, 1 << 20);
  Surface fromPrepared = s;
  const int lines = StretchDibBits(s, dx, dy, w, h, sx, sy, DibView{info, bits});
  EXPECT_EQ(StretchDibBits(fromPrepared, dx, dy, w, h, sx, sy, DibView{info, bits, &prepared}),
            lines);
  EXPECT_EQ(fromPrepared.Pixels(), s.Pixels()) << "prepared and bare paints differ";
  return lines;
}

std::vector<Pixel> PaintAll(const Dib& d, int32_t w, int32_t h) {
  Surface s(w, h, kUntouched);
  Paint(s, d, 0, 0, w, h, 0, 0);
  return s.Pixels();
}

constexpr Pixel R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0, U = kUntouched;

TEST(StretchDibBits, DecodesEachUncompressedFormat) {
  struct Case {
    const char* name;
    Dib dib;
    int32_t width, height;
    std::vector<Pixel> expected;  // top row first
  };
  const std::vector<Case> cases = {
      {"1 bit",
       Dib::Info(3, 2, 1).Colours({R, G}).Bits({0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
       3,
       2,
       {R, G, R, G, R, G}},
      {"4 bit",
       Dib::Info(3, 2, 4).Colours({R, G, B}).Bits({0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}),
       3,
       2,
       {B, G, R, R, G, B}},
      {"8 bit, 3 colours used",
       Dib::Info(3, 2, 8, 0, 3).Colours({R, G, B}).Bits({2, 1, 0, 0, 0, 2, 1, 0}),
       3,
       2,
       {R, B, G, B, G, R}},
      {"core 8 bit",
       Dib::Core(3, 2, 8).Colours({R, G, B}, true).Bits({2, 1, 0, 0, 0, 2, 1, 0}),
       3,
       2,
       {R, B, G, B, G, R}},
      {"16 bit 5-5-5",
       Dib::Info(3, 2, 16).Bits({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0,  //
                                 0xFF, 0x7F, 0x00, 0x00, 0x10, 0x42, 0, 0}),
       3,
       2,
       {W, K, 0x848484, R, G, B}},
      {"16 bit 5-6-5 masks",
       Dib::Info(3, 1, 16, 3)
           .Masks(0xF800, 0x07E0, 0x001F)
           .Bits({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0}),
       3,
       1,
       {R, G, B}},
      {"24 bit",
       Dib::Info(3, 2, 24).Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0,  //
                                 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}),
       3,
       2,
       {0x070809, 0x040506, 0x010203, 0x030201, 0x060504, 0x090807}},
      {"32 bit, alpha ignored",
       Dib::Info(2, 1, 32).Bits({1, 2, 3, 0xFF, 4, 5, 6, 7}),
       2,
       1,
       {0x030201, 0x060504}},
      {"32 bit masks",
       Dib::Info(2, 1, 32, 3).Masks(0xFF, 0xFF00, 0xFF0000).Bits({1, 2, 3, 0xFF, 4, 5, 6, 7}),
       2,
       1,
       {0x010203, 0x040506}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaintAll(c.dib, c.width, c.height), c.expected) << c.name;
  }
}

// Long rows at every alignment go through the wide decoders, with their
// heads and tails; each pixel is checked against the plain reading.
TEST(StretchDibBits, WideRowsMatchThePlainReading) {
  std::mt19937 random(7);
  for (uint16_t bpp : {8, 24, 32}) {
    const int32_t w = 301, h = 3;
    Dib d = Dib::Info(w, h, bpp);
    std::vector<Pixel> colours(256);
    for (Pixel& c : colours) c = random() & 0xFFFFFF;
    if (bpp == 8)
      for (Pixel c : colours) d.Colours({c});
    const size_t stride = (size_t{w} * bpp + 31) / 32 * 4;
    d.bitsAt = d.bytes.size();
    for (size_t i = 0; i < stride * h; ++i) d.bytes.push_back(static_cast<uint8_t>(random()));
    auto plain = [&](int32_t x, int32_t top) {
      const uint8_t* p = d.bytes.data() + d.bitsAt + (h - 1 - top) * stride + x * bpp / 8;
      return bpp == 8 ? colours[p[0]] : Rgb(p[2], p[1], p[0]);
    };
    for (int32_t shift = 0; shift < 17; ++shift) {
      Surface s(w + 20, h, kUntouched);
      const int32_t sx = shift * 3 % 7, width = w - sx - shift % 5;
      ASSERT_EQ(Paint(s, d, shift, 0, width, h, sx, 0), h);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < s.Width(); ++x) {
          const bool inside = x >= shift && x < shift + width;
          ASSERT_EQ(s.At(x, y), inside ? plain(sx + x - shift, y) : kUntouched)
              << bpp << " bits, shift " << shift << ", x " << x << ", y " << y;
        }
    }
  }
}

TEST(StretchDibBits, SourceRowsCountFromTheBottomUnlessTopDown) {
  // Four rows of one pixel each, stored 0, 1, 2, 3.
  Dib up = Dib::Info(1, 4, 8)
               .Colours({R, G, B, W})
               .Bits({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0});
  Dib down = up;
  Put32(down.bytes, 8, static_cast<uint32_t>(-4));

  Surface s(1, 2, kUntouched);
  EXPECT_EQ(Paint(s, up, 0, 0, 1, 2, 0, 1), 2);  // bottom-up rows 1 and 2: top shows 2
  EXPECT_EQ(s.Pixels(), (std::vector<Pixel>{B, G}));
  EXPECT_EQ(Paint(s, down, 0, 0, 1, 2, 0, 1), 2);  // top-down rows 1 and 2
  EXPECT_EQ(s.Pixels(), (std::vector<Pixel>{G, B}));
  EXPECT_EQ(PaintAll(down, 1, 4), (std::vector<Pixel>{R, G, B, W}));
  EXPECT_EQ(PaintAll(up, 1, 4), (std::vector<Pixel>{W, B, G, R}));
}

TEST(StretchDibBits, ClipsToPictureAndSurface) {
  // Seen from the top: B G R over R G B.
  Dib d = Dib::Info(3, 2, 8).Colours({R, G, B}).Bits({0, 1, 2, 0, 2, 1, 0, 0});
  Surface s(4, 3, kUntouched);
  // A 5 x 5 source from (-1, -3) counted from the bottom covers the whole
  // picture and more on every side; its destination starts left of the surface.
  EXPECT_EQ(Paint(s, d, -1, 1, 5, 5, -1, -3), 2);
  EXPECT_EQ(s.Pixels(), (std::vector<Pixel>{U, U, U, U,  //
                                            B, G, R, U,  //
                                            R, G, B, U}));
  Surface t(4, 3, kUntouched);
  EXPECT_EQ(Paint(t, d, 1, 0, 5, 2, 1, 0), 2);
  EXPECT_EQ(t.Pixels(), (std::vector<Pixel>{U, G, R, U,  //
                                            U, G, B, U,  //
                                            U, U, U, U}));
  Surface below(4, 3, kUntouched);
  EXPECT_EQ(Paint(below, d, 1, 1, 5, 5, 1, 0), 0);  // lands below the surface
  EXPECT_EQ(below.Pixels(), std::vector<Pixel>(12, U));
  Surface e(4, 3, kUntouched);
  EXPECT_EQ(Paint(e, d, 0, 0, 0, 2, 0, 0), 0);
  EXPECT_EQ(Paint(e, d, 0, 0, -3, -2, 0, 0), 0);
  EXPECT_EQ(Paint(e, d, 4, 0, 3, 2, 0, 0), 0);
  EXPECT_EQ(e.Pixels(), std::vector<Pixel>(12, U));
}

TEST(StretchDibBits, ExpandsRle8WithEscapes) {
  // 6 x 3, bottom row first: run of 3 R, absolute G B W (padded), end of line;
  // delta right 2 and up 1; run of 2 B; end of bitmap.
  Dib d = Dib::Info(6, 3, 8, 1)
              .Colours({R, G, B, W})
              .Bits({3, 0, 0, 3, 1, 2, 3, 0, 0, 0,  //
                     0, 2, 2, 1, 2, 2, 0, 1});
  EXPECT_EQ(PaintAll(d, 6, 3), (std::vector<Pixel>{U, U, B, B, U, U,  //
                                                   U, U, U, U, U, U,  //
                                                   R, R, R, G, B, W}));
  // A delta along the row only.
  Dib e = Dib::Info(6, 3, 8, 1).Colours({R, G, B, W}).Bits({3, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1});
  EXPECT_EQ(PaintAll(e, 6, 3), (std::vector<Pixel>{U, U, U, U, U, U,  //
                                                   U, U, B, B, U, U,  //
                                                   R, R, R, U, U, U}));
}

TEST(StretchDibBits, ExpandsRle4) {
  // 5 x 2: run of 5 alternating 1/2, end of line, absolute 3 nibbles 0 3 1 (padded), end.
  Dib d = Dib::Info(5, 2, 4, 2).Colours({R, G, B, W}).Bits({5, 0x12, 0, 0, 0, 3, 0x03, 0x10, 0, 1});
  EXPECT_EQ(PaintAll(d, 5, 2), (std::vector<Pixel>{R, W, G, U, U,  //
                                                   G, B, G, B, G}));
}

TEST(StretchDibBits, RleRunsPastTheRowOrDataEndStayInside) {
  // A run of 255 on a 4-wide picture, then an absolute run cut off by the data end.
  Dib d = Dib::Info(4, 2, 8, 1).Colours({R, G}).Bits({255, 1, 0, 0, 0, 200, 0, 1});
  EXPECT_EQ(PaintAll(d, 4, 2), (std::vector<Pixel>{R, G, U, U,  //
                                                   G, G, G, G}));
  Dib lone = Dib::Info(4, 1, 8, 1).Colours({R}).Bits({0, 2, 1});  // delta cut short
  EXPECT_EQ(PaintAll(lone, 4, 1), std::vector<Pixel>(4, U));
  Dib rle4 = Dib::Info(4, 1, 4, 2).Colours({R, G}).Bits({0, 9, 0x01});
  EXPECT_EQ(PaintAll(rle4, 4, 1), (std::vector<Pixel>{R, G, U, U}));
}

TEST(StretchDibBits, PaintsOnlyTheRowsAndColoursTheDataHolds) {
  // 3 x 3 24-bit with one and a third rows: bottom row whole, the middle row's
  // first pixel, nothing of the top row.
  Dib d = Dib::Info(3, 3, 24).Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 3, 2, 1, 9});
  EXPECT_EQ(PaintAll(d, 3, 3), (std::vector<Pixel>{U, U, U,         //
                                                   0x010203, U, U,  //
                                                   0x030201, 0x060504, 0x090807}));
  // 256 colours declared, two held: other indices paint black.
  Dib few = Dib::Info(2, 1, 8).Colours({R, G}).Bits({1, 7, 0, 0});
  EXPECT_EQ(PaintAll(few, 2, 1), (std::vector<Pixel>{G, K}));
}

TEST(StretchDibBits, RefusesWhatItCannotPaint) {
  auto set = [](Dib d, size_t at, uint32_t v) {
    Put32(d.bytes, at, v);
    return d;
  };
  const Dib ok = Dib::Info(2, 2, 8).Colours({R}).Bits({0, 0, 0, 0, 0, 0, 0, 0});
  Dib shortInfo;
  shortInfo.bytes = {40, 0, 0, 0, 2, 0, 0, 0, 2};
  Dib shortCore;
  shortCore.bytes = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0};
  Dib truncatedMasks = Dib::Info(2, 1, 16, 3);
  truncatedMasks.bytes.resize(46);
  const struct {
    const char* name;
    Dib dib;
  } cases[] = {
      {"no header", Dib{}},
      {"short info header", shortInfo},
      {"short core header", shortCore},
      {"header size 20", set(ok, 0, 20)},
      {"bits per pixel 0", Dib::Info(2, 2, 0).Bits({0, 0, 0, 0})},
      {"bits per pixel 7", Dib::Info(2, 2, 7).Bits({0, 0, 0, 0})},
      {"core 16 bits", Dib::Core(2, 2, 16).Bits({0, 0, 0, 0})},
      {"negative width", set(ok, 4, static_cast<uint32_t>(-2))},
      {"height 0", set(ok, 8, 0)},
      {"jpeg", Dib::Info(2, 2, 24, 4).Bits({0xFF, 0xD8})},
      {"png", Dib::Info(2, 2, 24, 5).Bits({0x89, 'P'})},
      {"unknown compression", Dib::Info(2, 2, 24, 9).Bits({0, 0})},
      {"rle8 with 4 bits", Dib::Info(2, 2, 4, 1).Bits({0, 1})},
      {"rle top-down", Dib::Info(2, -2, 8, 1).Bits({2, 0, 0, 1})},
      {"bit fields at 24 bits", Dib::Info(2, 2, 24, 3).Masks(1, 2, 4).Bits({0})},
      {"masks cut short", truncatedMasks},
  };
  for (const auto& c : cases) {
    Surface s(2, 2, kUntouched);
    EXPECT_EQ(Paint(s, c.dib, 0, 0, 2, 2, 0, 0), 0) << c.name;
    EXPECT_EQ(s.Pixels(), std::vector<Pixel>(4, U)) << c.name;
  }
}

TEST(StretchDibBits, AbsurdSizesReadOnlyWhatIsThere) {
  Surface s(4, 2, kUntouched);
  // Width 2^31 - 1: the one row held is cut to the bytes present.
  Dib wide = Dib::Info(INT_MAX, 1, 8).Colours({R, G}).Bits({1, 0, 1});
  EXPECT_EQ(Paint(s, wide, 0, 0, 4, 1, 0, 0), 1);
  EXPECT_EQ(s.Pixels(), (std::vector<Pixel>{G, R, G, U, U, U, U, U}));
  // Height INT_MIN, top-down: the top row alone is held.
  Surface t(2, 2, kUntouched);
  Dib tall = Dib::Info(2, INT_MIN, 32).Bits({1, 2, 3, 0, 4, 5, 6, 0});
  EXPECT_EQ(Paint(t, tall, 0, 0, 2, 2, 0, 0), 2);
  EXPECT_EQ(t.Pixels(), (std::vector<Pixel>{0x030201, 0x060504, U, U}));
  // Bottom-up INT_MAX rows: the held row is far below the requested ones.
  Surface v(2, 2, kUntouched);
  Dib deep = Dib::Info(2, INT_MAX, 32).Bits({1, 2, 3, 0, 4, 5, 6, 0});
  EXPECT_EQ(Paint(v, deep, 0, 0, 2, 2, 0, INT_MAX - 2), 2);
  EXPECT_EQ(v.Pixels(), std::vector<Pixel>(4, U));
  // An extreme request on both sides.
  EXPECT_EQ(Paint(v, deep, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN), 0);
  EXPECT_EQ(Paint(v, deep, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX), 0);
}

}  // namespace
}  // namespace zm
