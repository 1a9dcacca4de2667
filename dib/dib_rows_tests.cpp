#include "dib/dib_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_bmp.h"

namespace zm {

// Test names and messages show a set by its name.
void PrintTo(const RowDecoderSet* set, std::ostream* out) {
  *out << set->name;
}

namespace {

using testing::Put32;

struct FormatCase {
  const char* name;
  uint16_t bitsPerPixel;
  std::vector<uint32_t> masks;  // red, green, blue; none for the depth's default
  uint32_t coloursUsed = 0;
};

// Every row kind, with the mask layouts that take different paths.
const FormatCase kFormats[] = {
    {"1 bit", 1, {}},
    {"4 bit", 4, {}},
    {"8 bit", 8, {}},
    {"8 bit, 3 colours used", 8, {}, 3},
    {"16 bit 5-5-5", 16, {}},
    {"16 bit 5-6-5", 16, {0xF800, 0x07E0, 0x001F}},
    {"16 bit 4-4-4", 16, {0xF000, 0x0F00, 0x00F0}},
    {"24 bit", 24, {}},
    {"32 bit", 32, {}},
    {"32 bit 8-8-8 masks", 32, {0xFF0000, 0xFF00, 0xFF}},
    {"32 bit blue and red swapped", 32, {0xFF, 0xFF00, 0xFF0000}},
    {"32 bit 10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}},
};

// A header with bit fields where masks are given and a random colour table.
std::vector<uint8_t> HeaderOf(const FormatCase& c, std::mt19937& random) {
  std::vector<uint8_t> h(40, 0);
  Put32(h, 0, 40);
  Put32(h, 4, 1000);
  Put32(h, 8, 1);
  h[12] = 1;
  h[14] = static_cast<uint8_t>(c.bitsPerPixel);
  Put32(h, 32, c.coloursUsed);
  if (!c.masks.empty()) {
    Put32(h, 16, 3);
    for (uint32_t m : c.masks) {
      h.resize(h.size() + 4);
      Put32(h, h.size() - 4, m);
    }
  }
  if (c.bitsPerPixel <= 8) {
    const size_t entries = c.coloursUsed != 0 ? c.coloursUsed : size_t{1} << c.bitsPerPixel;
    for (size_t i = 0; i < entries; ++i) {
      h.resize(h.size() + 4);
      Put32(h, h.size() - 4, random());  // the fourth byte is not a colour
    }
  }
  return h;
}

std::vector<int64_t> Widths() {
  std::vector<int64_t> widths;
  for (int64_t w = 0; w <= 70; ++w) widths.push_back(w);
  for (int64_t w : {127, 128, 129, 191, 200, 255, 256, 257, 301}) widths.push_back(w);
  return widths;
}

class EveryRowDecoderSet : public ::testing::TestWithParam<const RowDecoderSet*> {};

// Each set this processor runs against the plain one: every row kind, span
// widths across the wide steps, first pixels, every output alignment within
// a cache line, and blocks of one to three rows walked down or up. The rows
// hold only the block's own bytes, so a read beyond them shows under
// AddressSanitizer; pixels around the block's output must stay.
TEST_P(EveryRowDecoderSet, MatchesThePlainDecoders) {
  const RowDecoderSet& set = *GetParam();
  if (!set.supported()) GTEST_SKIP() << set.name << " needs " << set.needs << ": not run here";
  const RowDecoderSet& plain = RowDecoderSets().front();
  constexpr Pixel kGuard = 0xABCDEF;
  constexpr int64_t kAround = 16, kOutStride = 448, kRows = 3;
  struct alignas(64) Lines {
    Pixel pixels[kRows * kOutStride];
  };
  Lines want, got;
  std::mt19937 random(13);
  for (const FormatCase& c : kFormats) {
    // A fresh format and colour table per case: a decoder that kept anything
    // of an earlier format shows here.
    DibFormat format;
    ASSERT_TRUE(ParseDibFormat(HeaderOf(c, random), format)) << c.name;
    const RowDecoder expected = ChooseRowDecoder(format, plain);
    const RowDecoder decoder = ChooseRowDecoder(format, set);
    if (decoder == expected) continue;  // the set shares the plain decoder
    for (int64_t width : Widths())
      for (int64_t x0 : {0, 1, 2, 3, 5, 8, 13, 31})
        for (int64_t align = 0; align < 16; ++align) {
          const int64_t rows = 1 + align % kRows;
          const bool upwards = align / kRows % 2 == 1;
          const size_t need = (static_cast<size_t>(x0 + width) * c.bitsPerPixel + 7) / 8;
          const size_t stride = (need + 3) / 4 * 4;
          std::vector<uint8_t> bytes(stride * static_cast<size_t>(rows - 1) + need);
          for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
          const auto step = static_cast<ptrdiff_t>(stride);
          RowBlock block{bytes.data() + (upwards ? step * (rows - 1) : 0),
                         upwards ? -step : step,
                         rows,
                         x0,
                         width,
                         nullptr,
                         kOutStride};
          std::fill(std::begin(want.pixels), std::end(want.pixels), kGuard);
          std::fill(std::begin(got.pixels), std::end(got.pixels), kGuard);
          block.out = want.pixels + kAround + align;
          expected(block, format);
          block.out = got.pixels + kAround + align;
          decoder(block, format);
          for (int64_t i = 0; i < kRows * kOutStride; ++i)
            ASSERT_EQ(got.pixels[i], want.pixels[i])
                << set.name << ", " << c.name << ": width " << width << ", first pixel " << x0
                << ", " << rows << (upwards ? " rows up" : " rows down") << ", output " << align
                << " pixels past a line; row " << i / kOutStride << ", pixel "
                << i % kOutStride - kAround - align;
        }
  }
}

std::vector<const RowDecoderSet*> SetsBeyondThePlainOne() {
  std::vector<const RowDecoderSet*> sets;
  for (const RowDecoderSet& set : RowDecoderSets().subspan(1)) sets.push_back(&set);
  return sets;
}

// Builds for other processors hold the plain set alone.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryRowDecoderSet);
INSTANTIATE_TEST_SUITE_P(RowDecoders, EveryRowDecoderSet,
                         ::testing::ValuesIn(SetsBeyondThePlainOne()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(RowDecoders, TheFastestSetIsOneThisProcessorRuns) {
  EXPECT_STREQ(RowDecoderSets().front().name, "plain");
  EXPECT_TRUE(FastestRowDecoders().supported());
  for (const RowDecoderSet& set : RowDecoderSets()) {
    if (!set.supported()) continue;
    EXPECT_GE(&FastestRowDecoders(), &set) << set.name;
  }
}

}  // namespace
}  // namespace zm
