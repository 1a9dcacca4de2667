// Hotspots proposed for an 800 x 600 menu against one paint of its whole
// picture: the proposal paints both pictures a band at a time and compares
// them, so it should take about two paints, and no more than three.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/ratio_main.h"
#include "dib/dib_file.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"
#include "picture/hotspot_proposals.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Eight buttons of 240 x 40 in two columns, each lit with its frame and a
// label inside it.
constexpr int32_t kButtons = 8;
zm::Rect Button(int32_t i) {
  const int32_t left = i % 2 == 0 ? 80 : 460, top = 120 + 100 * (i / 2);
  return {left, top, left + 240, top + 40};
}

bool Lit(int32_t x, int32_t y) {
  for (int32_t i = 0; i < kButtons; ++i) {
    const zm::Rect b = Button(i);
    if (!b.Contains({x, y})) continue;
    const bool frame = x < b.left + 2 || x >= b.right - 2 || y < b.top + 2 || y >= b.bottom - 2;
    const bool label = x >= b.left + 40 && x < b.right - 40 && y >= b.top + 14 &&
                       y < b.bottom - 14 && (x / 3 + y) % 4 != 0;
    return frame || label;
  }
  return false;
}

// A bottom-up 24-bit menu: a varied background, and the buttons' pixels
// brighter in the highlight picture.
zm::DibBlock Menu(bool highlight) {
  const size_t stride = (size_t{kWidth} * 24 + 31) / 32 * 4;
  std::vector<uint8_t> f(14 + 40 + stride * kHeight);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, 54);
  Put32(f, 14, 40);
  Put32(f, 18, kWidth);
  Put32(f, 22, kHeight);
  f[26] = 1;
  f[28] = 24;
  for (int32_t stored = 0; stored < kHeight; ++stored) {
    const int32_t y = kHeight - 1 - stored;
    uint8_t* row = f.data() + 54 + stride * static_cast<size_t>(stored);
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool lit = highlight && Lit(x, y);
      row[3 * x] = static_cast<uint8_t>(lit ? 250 : x * 7 + y);
      row[3 * x + 1] = static_cast<uint8_t>(lit ? 240 : x / 3 + y / 2);
      row[3 * x + 2] = static_cast<uint8_t>(lit ? 60 : (x ^ y) & 0x7F);
    }
  }
  std::optional<zm::DibBlock> block = zm::LoadBmpBytes(f);
  if (!block) std::abort();
  return std::move(*block);
}

const zm::DibBlock& Normal() {
  static const zm::DibBlock block = Menu(false);
  return block;
}
const zm::DibBlock& Highlight() {
  static const zm::DibBlock block = Menu(true);
  return block;
}

void BM_ProposeHotspots(benchmark::State& state) {
  // Measured only while it proposes the buttons.
  const std::vector<zm::Rect> proposals = zm::ProposeHotspots(Normal(), Highlight());
  if (proposals.size() != kButtons) std::abort();
  for (int32_t i = 0; i < kButtons; ++i)
    if (proposals[static_cast<size_t>(i)] != Button(i)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(zm::ProposeHotspots(Normal(), Highlight()));
}

// The whole normal picture painted into a surface of its size, as the
// runner shows a menu.
void BM_PaintWholePicture(benchmark::State& state) {
  const zm::DibView view = zm::DibViewOf(Normal());
  zm::Surface surface(kWidth, kHeight);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zm::StretchDibBits(surface, 0, 0, kWidth, kHeight, 0, 0, view));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_ProposeHotspots);
BENCHMARK(BM_PaintWholePicture);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_ProposeHotspots", "BM_PaintWholePicture", 3.0}})
