// The runner's first menu on screen from a medium: what it reads before its
// first paint, and how long that takes from a medium of 30 MB/s.
//
// Every read() of this program goes through the medium below (it stands in
// for the C library's), which counts the bytes and, when throttled, makes
// each read wait until a medium of that speed would have delivered it. On
// the full project (bench/full_project.h) the runner should read no more
// than 1.05 times zelomar.ini, menu1.bmp and menu1h.bmp before its first
// paint (the other pictures' headers count), and take no more than 1.3
// times what reading those three files takes from the throttled medium.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/full_project.h"
#include "bench/ratio_main.h"
#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "runner/menu_runner_app.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMediumBytesPerSecond = 30e6;

// The medium every read comes from while a benchmark watches it.
struct Medium {
  bool watched = false;
  bool throttled = false;
  uint64_t bytes = 0;
  Clock::time_point freeAt{};  // when the medium has delivered what was asked

  void Watch(bool slow) {
    watched = true;
    throttled = slow;
    bytes = 0;
    freeAt = Clock::now();
  }
  void Read(size_t n) {
    if (!watched) return;
    bytes += n;
    if (!throttled) return;
    const Clock::time_point now = Clock::now();
    if (freeAt < now) freeAt = now;  // the medium idled meanwhile
    freeAt += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(n) / kMediumBytesPerSecond));
    // Short waits add up until they are worth a sleep.
    if (freeAt - now > std::chrono::microseconds(200)) std::this_thread::sleep_until(freeAt);
  }
};

Medium& TheMedium() {
  static Medium medium;
  return medium;
}

}  // namespace

// Every read of the program, the runner's included, comes through here.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  const auto n = static_cast<ssize_t>(syscall(SYS_read, fd, buffer, count));
  if (n > 0) TheMedium().Read(static_cast<size_t>(n));
  return n;
}

namespace {

// Starts the runner on the project and stops the clock at its first paint;
// the bytes read until then go to the counter "bytes".
void FirstPaint(benchmark::State& state, bool throttled) {
  const bench::FullProject& project = bench::TheFullProjectAsCurrentDir();
  for (auto _ : state) {
    platform::headless::HeadlessSystem sys;
    sys.SetModuleFileName(project.ProgramPath());
    zm::runner::CMenuRunnerApp app;
    Clock::time_point painted{};
    uint64_t bytes = 0;
    // The first step of the input comes right after the first paint.
    sys.QueueCall([&] {
      painted = Clock::now();
      bytes = TheMedium().bytes;
      TheMedium().watched = false;
    });
    TheMedium().Watch(throttled);
    const Clock::time_point start = Clock::now();
    platform::RunApplication(app, sys);
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    state.counters["bytes"] = static_cast<double>(bytes);
  }
}

// Reads zelomar.ini, menu1.bmp and menu1h.bmp whole, as plainly as can be.
void ReadFirstScreenFiles(benchmark::State& state, bool throttled) {
  const std::vector<std::string> files = bench::TheFullProjectAsCurrentDir().FirstScreenFiles();
  std::vector<char> buffer(4 << 20);
  for (auto _ : state) {
    TheMedium().Watch(throttled);
    const Clock::time_point start = Clock::now();
    for (const std::string& path : files) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::abort();
      while (::read(fd, buffer.data(), buffer.size()) > 0) {
      }
      ::close(fd);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["bytes"] = static_cast<double>(TheMedium().bytes);
    TheMedium().watched = false;
  }
}

void BM_FirstPaint(benchmark::State& s) {
  FirstPaint(s, false);
}
void BM_ReadFirstScreen(benchmark::State& s) {
  ReadFirstScreenFiles(s, false);
}
void BM_FirstPaintFromMedium(benchmark::State& s) {
  FirstPaint(s, true);
}
void BM_ReadFirstScreenFromMedium(benchmark::State& s) {
  ReadFirstScreenFiles(s, true);
}
BENCHMARK(BM_FirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintFromMedium)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFirstScreenFromMedium)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Benchmarks timed by hand carry "/manual_time" in their names.
ZELOMAR_BENCH_MAIN(
    {{"BM_FirstPaint/manual_time:bytes", "BM_ReadFirstScreen/manual_time:bytes", 1.05},
     {"BM_FirstPaintFromMedium/manual_time", "BM_ReadFirstScreenFromMedium/manual_time", 1.3}})
