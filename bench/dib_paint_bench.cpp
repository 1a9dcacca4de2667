// Painting from a loaded picture against the least any painter could do:
// copying the same rectangle row by row from a picture of four-byte pixels
// into the same surface, for the bit depths pictures come in, a
// hotspot-sized rectangle and a whole screen-sized picture, and a hover on
// an RLE8 menu. The same rows decoded by each processor-specific decoder
// against the plain one show which of them pay.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "dib/dib_file.h"
#include "dib/dib_painter.h"
#include "dib/dib_rows.h"
#include "dib/dib_view.h"

namespace {

constexpr int32_t kWidth = 1024, kHeight = 768;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A bottom-up picture of the given depth with varied pixel bytes.
const zm::DibBlock& Picture(uint16_t bpp) {
  static std::vector<std::optional<zm::DibBlock>> cache(33);
  auto& slot = cache[bpp];
  if (!slot) {
    const size_t table = bpp == 8 ? 1024 : 0;
    const size_t stride = (size_t{kWidth} * bpp + 31) / 32 * 4;
    std::vector<uint8_t> f(14 + 40 + table + stride * kHeight);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    Put32(f, 10, static_cast<uint32_t>(14 + 40 + table));
    Put32(f, 14, 40);
    Put32(f, 18, kWidth);
    Put32(f, 22, kHeight);
    f[26] = 1;
    f[28] = static_cast<uint8_t>(bpp);
    for (size_t i = 54; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    slot = zm::LoadBmpBytes(f);
  }
  return *slot;
}

// The one surface every benchmark here paints, copies and decodes into, so
// that both sides of each ratio write the same memory.
zm::Surface& Screen() {
  static zm::Surface surface(kWidth, kHeight);
  return surface;
}

// An 800 x 600 menu stored as RLE8, as an editor writes it: runs where
// colours repeat, literal stretches where they do not (every fifth row).
const zm::DibBlock& Rle8Menu() {
  static const std::optional<zm::DibBlock> block = [] {
    constexpr int32_t w = 800, h = 600;
    auto index = [](int32_t x, int32_t y) {
      return static_cast<uint8_t>(y % 5 == 0 ? x * 7 + y : x / 16 + y / 12);
    };
    std::vector<uint8_t> runs;
    for (int32_t stored = 0; stored < h; ++stored) {
      const int32_t y = h - 1 - stored;
      for (int32_t x = 0; x < w;) {
        int32_t n = 1;
        while (x + n < w && n < 255 && index(x + n, y) == index(x, y)) ++n;
        if (n >= 2) {
          runs.insert(runs.end(), {static_cast<uint8_t>(n), index(x, y)});
          x += n;
          continue;
        }
        // Literal pixels up to the next run of two.
        int32_t l = 1;
        while (x + l < w && l < 255 && (x + l + 1 >= w || index(x + l, y) != index(x + l + 1, y)))
          ++l;
        if (l < 3) {
          runs.insert(runs.end(), {1, index(x, y)});
          ++x;
          continue;
        }
        runs.insert(runs.end(), {0, static_cast<uint8_t>(l)});
        for (int32_t i = 0; i < l; ++i) runs.push_back(index(x + i, y));
        if (l & 1) runs.push_back(0);
        x += l;
      }
      runs.insert(runs.end(), {0, 0});
    }
    runs.insert(runs.end(), {0, 1});
    std::vector<uint8_t> f(14 + 40 + 1024);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 10, static_cast<uint32_t>(f.size()));
    Put32(f, 14, 40);
    Put32(f, 18, w);
    Put32(f, 22, h);
    f[26] = 1;
    f[28] = 8;
    Put32(f, 30, 1);  // RLE8
    Put32(f, 34, static_cast<uint32_t>(runs.size()));
    for (size_t i = 54; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    f.insert(f.end(), runs.begin(), runs.end());
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    return zm::LoadBmpBytes(f);
  }();
  return *block;
}

// A hover on the RLE8 menu: the hotspot-sized rectangle painted from the
// picture as loaded.
void BM_PaintRle8Rect(benchmark::State& state) {
  const zm::DibView view = zm::DibViewOf(Rle8Menu());
  zm::Surface& surface = Screen();
  for (auto _ : state) {
    benchmark::DoNotOptimize(zm::StretchDibBits(surface, 300, 400, 200, 50, 300, 150, view));
    benchmark::ClobberMemory();
  }
}

void Paint(benchmark::State& state, uint16_t bpp, int32_t w, int32_t h) {
  const zm::DibBlock& block = Picture(bpp);
  const zm::DibView view = zm::DibViewOf(block);
  zm::Surface& surface = Screen();
  const int32_t x = w == kWidth ? 0 : 300, y = h == kHeight ? 0 : 400;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zm::StretchDibBits(surface, x, y, w, h, x, kHeight - (y + h), view));
    benchmark::ClobberMemory();
  }
}

// The rectangle's rows copied as they are from the 32-bit picture into the
// surface, in the painter's order (the picture's top row first).
void CopyRows(benchmark::State& state, int32_t w, int32_t h) {
  const zm::DibView view = zm::DibViewOf(Picture(32));
  zm::Surface& surface = Screen();
  const int32_t x = w == kWidth ? 0 : 300, y = h == kHeight ? 0 : 400;
  const size_t stride = size_t{kWidth} * 4, rowBytes = size_t(w) * 4;
  for (auto _ : state) {
    for (int32_t r = y; r < y + h; ++r)
      std::memcpy(surface.Row(r) + x, view.bits.data() + stride * size_t(kHeight - 1 - r) + 4 * x,
                  rowBytes);
    benchmark::DoNotOptimize(surface.Row(y));
    benchmark::ClobberMemory();
  }
}

void BM_Paint8Rect(benchmark::State& s) {
  Paint(s, 8, 200, 50);
}
void BM_Paint24Rect(benchmark::State& s) {
  Paint(s, 24, 200, 50);
}
void BM_Paint32Rect(benchmark::State& s) {
  Paint(s, 32, 200, 50);
}
void BM_CopyRowsRect(benchmark::State& s) {
  CopyRows(s, 200, 50);
}
void BM_Paint8Full(benchmark::State& s) {
  Paint(s, 8, kWidth, kHeight);
}
void BM_Paint24Full(benchmark::State& s) {
  Paint(s, 24, kWidth, kHeight);
}
void BM_Paint32Full(benchmark::State& s) {
  Paint(s, 32, kWidth, kHeight);
}
void BM_CopyRowsFull(benchmark::State& s) {
  CopyRows(s, kWidth, kHeight);
}

// A paint here takes microseconds, and what the machine's other work leaves
// of its cache and memory changes from one second to the next (a whole
// picture's copy: 90 to 180 us within one run). Nine repetitions of 50 ms
// let the two sides of a ratio fall into different stretches of that; 27 of
// 17 ms, interleaved as ever, sample the same stretches for both. (Set per
// benchmark, so --benchmark_repetitions and --benchmark_min_time do not
// change them.)
void Sampled(benchmark::internal::Benchmark* b) {
  b->Repetitions(27)->MinTime(0.017);
}
// The name Google Benchmark gives a benchmark so measured.
std::string SampledName(const std::string& name) {
  return name + "/min_time:0.017/repeats:27";
}

BENCHMARK(BM_Paint8Rect)->Apply(Sampled);
BENCHMARK(BM_Paint24Rect)->Apply(Sampled);
BENCHMARK(BM_Paint32Rect)->Apply(Sampled);
BENCHMARK(BM_CopyRowsRect)->Apply(Sampled);
BENCHMARK(BM_Paint8Full)->Apply(Sampled);
BENCHMARK(BM_Paint24Full)->Apply(Sampled);
BENCHMARK(BM_Paint32Full)->Apply(Sampled);
BENCHMARK(BM_CopyRowsFull)->Apply(Sampled);
BENCHMARK(BM_PaintRle8Rect)->Apply(Sampled);

// The rows of the same rectangle decoded by each decoder set this processor
// runs: a wide set stays only where it clearly beats the plain one.
void Decode(benchmark::State& state, const zm::RowDecoderSet& set, uint16_t bpp, int32_t w,
            int32_t h) {
  const zm::DibView view = zm::DibViewOf(Picture(bpp));
  zm::DibFormat format;
  if (!zm::ParseDibFormat(view.info, format)) std::abort();
  const zm::RowDecoder decode = zm::ChooseRowDecoder(format, set);
  zm::Surface& surface = Screen();
  const int32_t x = w == kWidth ? 0 : 300, y = h == kHeight ? 0 : 400;
  // The painter's walk: the picture's top row first, so upwards in the data.
  const auto stride = static_cast<ptrdiff_t>(format.stride);
  const zm::RowBlock block{view.bits.data() + stride * (kHeight - 1 - y),
                           -stride,
                           h,
                           x,
                           w,
                           surface.Row(y) + x,
                           surface.Width()};
  for (auto _ : state) {
    decode(block, format);
    benchmark::DoNotOptimize(surface.Row(y));
    benchmark::ClobberMemory();
  }
}

// A wide decoder is kept only while it takes clearly less time than the plain one.
constexpr double kWideDecoderLimit = 0.9;

struct DecodeCase {
  const char* name;
  uint16_t bpp;
  int32_t width, height;
};
constexpr DecodeCase kDecodeCases[] = {
    {"BM_Decode8Rect", 8, 200, 50},           {"BM_Decode24Rect", 24, 200, 50},
    {"BM_Decode32Rect", 32, 200, 50},         {"BM_Decode8Full", 8, kWidth, kHeight},
    {"BM_Decode24Full", 24, kWidth, kHeight}, {"BM_Decode32Full", 32, kWidth, kHeight},
};

// Registers the decoding of each case by every decoder the sets this
// processor runs hold for it, each once, and lists the ratio targets:
// the paints against copies, the wide decoders against the plain ones.
std::vector<bench::RatioTarget> RegisterDecodersAndListTargets() {
  std::vector<bench::RatioTarget> targets;
  // Four-byte pixels are the copy itself; three-byte ones are widened, and
  // one-byte ones looked up in the colour table, on the way.
  constexpr struct {
    const char* depth;
    double limit;
  } kPaintLimits[] = {{"32", 1.3}, {"24", 1.6}, {"8", 2.5}};
  // A processor with neither AVX2 nor AVX-512 VBMI paints an 8-bit picture
  // by the plain table lookup, whose eight stores per eight pixels measure
  // 2.0 to 2.8 times the copy between runs and builds of the same code.
  const zm::RowDecoder plainLookup =
      zm::RowDecoderSets().front().decoders[static_cast<size_t>(zm::RowKind::kIndexed8)];
  const bool eightBitPlain =
      zm::FastestRowDecoders().decoders[static_cast<size_t>(zm::RowKind::kIndexed8)] == plainLookup;
  const std::string eightBitBlocked =
      eightBitPlain
          ? "issue 19: 2.0 to 2.8 between runs and builds of the same code with the plain "
            "table lookup (a processor without AVX2)"
          : "";
  // A whole 1024 x 768 paint moves 6 MB through the cache the machine
  // shares, and takes from 90 to 180 us as the machine's other work comes
  // and goes. With nine 50 ms repetitions the same binary's ratio swung by up
  // to 0.8 from one run to the next (32-bit: 0.8 to 1.7 times the copy);
  // with 27 short ones it stayed within the targets over 20 runs on a busy
  // machine (32-bit 0.89 to 1.16, 24-bit 0.89 to 1.16, 8-bit 1.68 to 2.23)
  // and over 19 on a quiet one (32-bit 0.80 to 1.20, 24-bit 0.98 to 1.29,
  // 8-bit 1.71 to 2.22) on a machine with AVX2 only, and over 9 on one with
  // AVX-512 (32-bit 1.01 to 1.09, 24-bit 1.19 to 1.25, 8-bit 0.77 to 0.84).
  // The 8- and 24-bit paints read less than the copy and compute more, so
  // their ratio also follows how fast memory is at the time.
  for (const auto& [depth, limit] : kPaintLimits)
    for (const std::string size : {"Rect", "Full"}) {
      std::string blocked;
      if (size == "Rect" && std::string(depth) == "8") blocked = eightBitBlocked;
      targets.push_back({SampledName(std::string("BM_Paint") + depth + size),
                         SampledName("BM_CopyRows" + size), limit, blocked});
    }
  // RLE8 pictures are expanded once, when read: a hover looks up indices as
  // in an 8-bit picture, through the same decoder.
  targets.push_back(
      {SampledName("BM_PaintRle8Rect"), SampledName("BM_CopyRowsRect"), 2.5, eightBitBlocked});
  const zm::RowDecoderSet& plain = zm::RowDecoderSets().front();
  for (const DecodeCase& c : kDecodeCases) {
    zm::DibFormat format;
    if (!zm::ParseDibFormat(zm::DibViewOf(Picture(c.bpp)).info, format)) std::abort();
    const std::string baseline = SampledName(std::string(c.name) + "/" + plain.name);
    std::vector<zm::RowDecoder> measured;
    for (const zm::RowDecoderSet& set : zm::RowDecoderSets()) {
      const zm::RowDecoder decoder = zm::ChooseRowDecoder(format, set);
      if (!set.supported() || std::ranges::count(measured, decoder) != 0) continue;
      measured.push_back(decoder);
      const std::string name = std::string(c.name) + "/" + set.name;
      benchmark::RegisterBenchmark(name.c_str(), [&set, c](benchmark::State& s) {
        Decode(s, set, c.bpp, c.width, c.height);
      })->Apply(Sampled);
      if (&set == &plain) continue;
      // The 32-bit AVX2 loop takes the paint of a 32-bit picture from 1.3-1.7
      // to 0.7-1.1 times a copy of its rows here, yet against the plain loop
      // alone it measures 0.6 in one build and 0.9-1.2 in another.
      targets.push_back(
          {SampledName(name), baseline, kWideDecoderLimit,
           c.bpp == 32 ? "issue 19: 0.6 to 1.2 between builds of the same code; the 32-bit paint "
                         "it serves holds its own target"
                       : ""});
    }
  }
  return targets;
}

}  // namespace

ZELOMAR_BENCH_MAIN(RegisterDecodersAndListTargets())
