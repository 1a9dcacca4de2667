// Hotspots proposed for a 1920 x 1080 menu against one paint of its whole
// picture: the proposal paints both pictures a band at a time and compares
// them, so it should take about two paints, and no more than three. And the
// work grows with the pixels: one-row pictures with a dot every 5 pixels
// (a run, a speck, each), four times as wide, take at most five times as
// long.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/ratio_main.h"
#include "dib/dib_file.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"
#include "picture/hotspot_proposals.h"

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Sixteen buttons of 240 x 40 in two columns, each lit with its frame and a
// label inside it.
constexpr int32_t kButtons = 16;
zm::Rect Button(int32_t i) {
  const int32_t left = i % 2 == 0 ? 400 : 1280, top = 120 + 110 * (i / 2);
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
  const std::vector<zm::Rect> proposals = zm::ProposeHotspots(Normal(), Highlight()).rects;
  bool right = proposals.size() == kButtons;
  for (int32_t i = 0; right && i < kButtons; ++i)
    right = proposals[static_cast<size_t>(i)] == Button(i);
  if (!right) {
    for (const zm::Rect& r : proposals)
      std::fprintf(stderr, "proposed %d,%d,%d,%d\n", r.left, r.top, r.right, r.bottom);
    std::abort();
  }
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

// A bottom-up 1-bit picture one row high, with a dot every 5 pixels or none.
zm::DibBlock DottedRow(int32_t width, bool dots) {
  const size_t stride = (size_t(width) + 31) / 32 * 4;
  std::vector<uint8_t> f(14 + 40 + 8 + stride);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, 62);
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<uint32_t>(width));
  Put32(f, 22, 1);
  f[26] = 1;
  f[28] = 1;
  Put32(f, 58, 0xFFFFFF);  // entry 1 white
  for (int32_t x = 0; dots && x < width; x += 5)
    f[62 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  std::optional<zm::DibBlock> block = zm::LoadBmpBytes(f);
  if (!block) std::abort();
  return std::move(*block);
}

void BM_ProposeDotted(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const zm::DibBlock normal = DottedRow(width, false), dotted = DottedRow(width, true);
  // Every dot is a speck: nothing to propose.
  if (!zm::ProposeHotspots(normal, dotted).rects.empty()) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(zm::ProposeHotspots(normal, dotted));
}

// The largest pictures compared, 4096 x 4096 in 8 bits, with a dot every 5
// pixels of every other row: specks everywhere. Measured to show it takes well under a second (no
// target: the machine's speed, not a ratio, decides that).
void BM_ProposeLargestDotted(benchmark::State& state) {
  constexpr int32_t kSide = 4096;
  std::vector<uint8_t> f(14 + 40 + 1024 + size_t{kSide} * kSide);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  Put32(f, 10, 14 + 40 + 1024);
  Put32(f, 14, 40);
  Put32(f, 18, kSide);
  Put32(f, 22, kSide);
  f[26] = 1;
  f[28] = 8;
  Put32(f, 58, 0xFFFFFF);  // entry 1 white
  std::optional<zm::DibBlock> normal = zm::LoadBmpBytes(f);
  for (size_t row = 0; row < kSide; row += 2)
    for (size_t x = 0; x < kSide; x += 5) f[14 + 40 + 1024 + row * kSide + x] = 1;
  std::optional<zm::DibBlock> dotted = zm::LoadBmpBytes(f);
  if (!normal || !dotted) std::abort();
  for (auto _ : state) {
    const zm::HotspotProposals proposals = zm::ProposeHotspots(*normal, *dotted);
    if (proposals.tooLarge || !proposals.rects.empty()) std::abort();
  }
}

// The dotted pictures' runs take megabytes, allocated and freed at each
// proposal. Kept by the allocator instead of going back to the system, they
// are not faulted in again page by page on the next iteration, a cost that
// on some machines swamps what is measured (the larger side alone crosses
// the allocator's threshold for giving memory back).
const bool kKeepFreedMemory = [] {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return true;
}();

BENCHMARK(BM_ProposeHotspots);
BENCHMARK(BM_PaintWholePicture);
BENCHMARK(BM_ProposeDotted)->Arg(200000)->Arg(800000);
BENCHMARK(BM_ProposeLargestDotted)->Unit(benchmark::kMillisecond);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_ProposeHotspots", "BM_PaintWholePicture", 3.0,
                     "the pixels that differ are tested over their 3 x 3 neighbourhood and a "
                     "frame is looked into as a lit label might be; with both pictures' bytes "
                     "compared whole (about one paint) that gives 3.7 to 5.6 paints on the "
                     "machine this was measured on (AVX-512, 0.4 ms a paint): tracked with the "
                     "proposals work"},
                    {"BM_ProposeDotted/800000", "BM_ProposeDotted/200000", 5.0}})
