// Painting from a loaded picture against copying the same number of output
// bytes, for the bit depths pictures come in: a hotspot-sized rectangle and a
// whole screen-sized picture.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio_main.h"
#include "dib/dib_file.h"
#include "dib/dib_painter.h"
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

void Paint(benchmark::State& state, uint16_t bpp, int32_t w, int32_t h) {
  const zm::DibBlock& block = Picture(bpp);
  const zm::DibView view = zm::DibViewOf(block);
  zm::Surface surface(kWidth, kHeight);
  const int32_t x = w == kWidth ? 0 : 300, y = h == kHeight ? 0 : 400;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zm::StretchDibBits(surface, x, y, w, h, x, kHeight - (y + h), view));
    benchmark::ClobberMemory();
  }
}

void Copy(benchmark::State& state, int32_t w, int32_t h) {
  const size_t bytes = size_t(w) * size_t(h) * 4;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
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
void BM_MemcpyRect(benchmark::State& s) {
  Copy(s, 200, 50);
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
void BM_MemcpyFull(benchmark::State& s) {
  Copy(s, kWidth, kHeight);
}

BENCHMARK(BM_Paint8Rect);
BENCHMARK(BM_Paint24Rect);
BENCHMARK(BM_Paint32Rect);
BENCHMARK(BM_MemcpyRect);
BENCHMARK(BM_Paint8Full);
BENCHMARK(BM_Paint24Full);
BENCHMARK(BM_Paint32Full);
BENCHMARK(BM_MemcpyFull);

}  // namespace

ZELOMAR_BENCH_MAIN({
    {"BM_Paint8Rect", "BM_MemcpyRect", 4.0},
    {"BM_Paint24Rect", "BM_MemcpyRect", 3.0},
    {"BM_Paint32Rect", "BM_MemcpyRect", 3.0},
    {"BM_Paint8Full", "BM_MemcpyFull", 4.0},
    {"BM_Paint24Full", "BM_MemcpyFull", 3.0},
    {"BM_Paint32Full", "BM_MemcpyFull", 3.0},
})
