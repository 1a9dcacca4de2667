// The runner on the headless backend, against the least any runner could do.
//
// Start-up of a full project (bench/full_project.h), from process start
// until every picture is read and the window is asked to close, should cost
// under twice the plain reads of all those files into memory. One hover
// (entering a 200 x 50 hotspot, then leaving it) should cost under four
// times copying the pixels it paints, two 200 x 50 rectangles of four-byte
// pixels. A click that changes the menu, once every picture is read, should
// cost within a tenth more than painting the new menu.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/full_project.h"
#include "bench/ratio_main.h"
#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "runner/menu_runner_app.h"
#include "runner/menu_runner_dlg.h"

namespace {

using bench::HotspotRect;
using platform::Message;
using platform::MessageId;
using platform::headless::HeadlessSystem;

// The hotspot a hover enters: the last of menu 1, so the hit test passes
// the other 49 first.
constexpr int32_t kHoverHotspot = zm::MAX_HOTSPOTS;
constexpr zm::Point kInside{400, 505};
constexpr zm::Point kOutside{700, 580};  // in no hotspot

// Menu 1's hotspot 2 goes to menu 4, whose hotspot 36 comes back.
constexpr int32_t kThere = 2, kBack = 36;
static_assert(bench::MenuChangeTarget(1, kThere) == 4 && bench::MenuChangeTarget(4, kBack) == 1);

zm::Point Centre(const zm::Rect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void BM_RunnerStartup(benchmark::State& state) {
  const bench::FullProject& project = bench::TheFullProjectAsCurrentDir();
  for (auto _ : state) {
    HeadlessSystem sys;
    sys.SetModuleFileName(project.ProgramPath());
    // No input: the window starts, paints menu 1, reads every other
    // picture while idle, and is then asked to close.
    sys.QueueIdle();
    zm::runner::CMenuRunnerApp app;
    benchmark::DoNotOptimize(platform::RunApplication(app, sys));
  }
}
BENCHMARK(BM_RunnerStartup)->Unit(benchmark::kMillisecond);

// Every file read once into memory of its own, all held at the same time as
// the runner holds its pictures, then freed.
void BM_ReadProjectFiles(benchmark::State& state) {
  const bench::FullProject& project = bench::TheFullProjectAsCurrentDir();
  std::vector<std::string> files = project.Pictures();
  files.push_back(project.Ini());
  for (auto _ : state) {
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    blocks.reserve(files.size());
    for (const std::string& path : files) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st;
      if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
      auto block = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(st.st_size));
      if (::read(fd, block.get(), static_cast<size_t>(st.st_size)) != st.st_size) std::abort();
      ::close(fd);
      blocks.push_back(std::move(block));
    }
    benchmark::DoNotOptimize(blocks.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadProjectFiles)->Unit(benchmark::kMillisecond);

// The runner's window on the full project, every picture read, activated.
class OpenRunner {
 public:
  OpenRunner() {
    sys_.SetModuleFileName(bench::TheFullProjectAsCurrentDir().ProgramPath());
    app_.SetSystem(sys_);
    app_.m_pMainWnd = &dlg_;
    sys_.OpenDialog(dlg_);
    HeadlessSystem::RunIdle(dlg_);
    sys_.Send(dlg_, {.id = MessageId::kActivate, .value = platform::kActive});
  }
  ~OpenRunner() { sys_.CloseDialog(dlg_); }
  zm::runner::CMenuRunnerDlg& Dlg() { return dlg_; }
  void Send(const Message& m) { sys_.Send(dlg_, m); }
  void Click(zm::Point p) {
    Send({.id = MessageId::kLButtonDown, .point = p});
    Send({.id = MessageId::kLButtonUp, .point = p});
  }

 private:
  HeadlessSystem sys_;
  zm::runner::CMenuRunnerApp app_;
  zm::runner::CMenuRunnerDlg dlg_;
};

void BM_HoverEnterLeave(benchmark::State& state) {
  OpenRunner runner;
  const Message enter{.id = MessageId::kMouseMove, .point = kInside};
  const Message leave{.id = MessageId::kMouseMove, .point = kOutside};
  // Check once that the hover really paints the rectangle both ways.
  const zm::Pixel before = runner.Dlg().GetSurface().At(kInside.x, kInside.y);
  runner.Send(enter);
  if (runner.Dlg().GetSurface().At(kInside.x, kInside.y) == before)
    state.SkipWithError("the hover rectangle was not lit");
  runner.Send(leave);
  for (auto _ : state) {
    runner.Send(enter);
    runner.Send(leave);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HoverEnterLeave);

// The pixels one hover paints, copied row by row between two surfaces of
// the picture's size: the highlight in, then the normal picture back.
void BM_CopyHoverPixels(benchmark::State& state) {
  const zm::Rect r = HotspotRect(kHoverHotspot);
  const size_t stride = static_cast<size_t>(bench::kMenuWidth) * 4;
  std::vector<uint8_t> highlight(stride * bench::kMenuHeight, 0x5A),
      normal(stride * bench::kMenuHeight, 0x3C), screen(stride * bench::kMenuHeight, 0);
  const size_t rowBytes = static_cast<size_t>(r.right - r.left) * 4;
  auto copy = [&](const std::vector<uint8_t>& from) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(r.left) * 4;
      std::memcpy(screen.data() + at, from.data() + at, rowBytes);
    }
  };
  for (auto _ : state) {
    copy(highlight);
    copy(normal);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyHoverPixels);

// Two clicks, from menu 1 to menu 4 and back, each painting the new menu,
// and the two whole-menu paints they cannot do without, taken in turns so
// that a busy machine slows both alike (counters "click" and "paint", in
// microseconds per pair).
void BM_ClickMenuChange(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  OpenRunner runner;
  zm::runner::CMenuRunnerDlg& dlg = runner.Dlg();
  const zm::Point there = Centre(HotspotRect(kThere)), back = Centre(HotspotRect(kBack));
  const std::vector<zm::Pixel> menu1 = dlg.GetSurface().Pixels();
  runner.Click(there);
  if (dlg.GetSurface().Pixels() == menu1) state.SkipWithError("the click did not change the menu");
  runner.Click(back);
  auto timed = [](auto&& work) {
    const Clock::time_point start = Clock::now();
    work();
    benchmark::ClobberMemory();
    return Clock::now() - start;
  };
  auto clicks = [&] {
    runner.Click(there);
    runner.Click(back);
  };
  auto paints = [&] {
    dlg.PaintSlotRect(dlg.GetClientRect(), dlg.GetDC(), 3);
    dlg.PaintSlotRect(dlg.GetClientRect(), dlg.GetDC(), 0);
  };
  Clock::duration click{}, paint{};
  bool clicksFirst = true;  // each goes first every other time
  for (auto _ : state) {
    if (clicksFirst) click += timed(clicks);
    paint += timed(paints);
    if (!clicksFirst) click += timed(clicks);
    clicksFirst = !clicksFirst;
  }
  auto perPair = [](Clock::duration d) {
    return benchmark::Counter(std::chrono::duration<double, std::micro>(d).count(),
                              benchmark::Counter::kAvgIterations);
  };
  state.counters["click"] = perPair(click);
  state.counters["paint"] = perPair(paint);
}
BENCHMARK(BM_ClickMenuChange);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_RunnerStartup", "BM_ReadProjectFiles", 2.0},
                    {"BM_HoverEnterLeave", "BM_CopyHoverPixels", 4.0},
                    {"BM_ClickMenuChange:click", "BM_ClickMenuChange:paint", 1.1,
                     "issue 19: 1.16 to 1.21 on a machine with AVX-512, before this round's "
                     "changes too: there two whole-menu paints take 140 us and a click's own "
                     "work (its hotspot's entries, the sound's lookup) adds some 13 us; it "
                     "held on the machines without"}})
