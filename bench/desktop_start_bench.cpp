// The runner on a real X server of the benchmark's own (Xvfb), started as a
// user starts it from a medium.
//
// From exec until its first menu has reached the X server whole, the runner
// should take at most 1.5 times what bench/show_picture takes to show the
// same picture: open the display, make a window of the picture's size and
// put the picture in it, the least any program can do. Both are started in
// turns, seven times each, and their medians compared; the moment a
// program's picture has reached the server is taken by the same hook in
// both (bench/first_paint_hook.cpp).
//
// Once it has read every picture, the runner's peak resident memory should
// be at most the bytes of the pictures it holds plus 10 MiB, on the demo
// and on the full project (bench/full_project.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/full_project.h"
#include "bench/ratio_main.h"
#include "tests/gui/gui_harness.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 7;
constexpr double kMiB = 1024.0 * 1024.0;

guitest::XSession& Session() {
  static guitest::XSession session;
  return session;
}

// A project folder with the runner in it, as on a medium.
struct Medium {
  fs::path dir;
  int32_t width = 0, height = 0;  // menu 1's picture
  uint64_t pictureBytes = 0;      // every picture the runner holds
  uint64_t fileBytes = 0;         // those and zelomar.ini
};

Medium Describe(const fs::path& dir, int32_t width, int32_t height) {
  fs::copy_file(ZELOMAR_PATH, dir / "zelomar", fs::copy_options::overwrite_existing);
  Medium m{dir, width, height, 0, 0};
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".bmp")) m.pictureBytes += e.file_size();
    if (name.ends_with(".bmp") || name == "zelomar.ini") m.fileBytes += e.file_size();
  }
  return m;
}

const Medium& Demo() {
  static const zm::testing::TempDir dir{"demo-medium"};
  static const Medium medium = [] {
    fs::copy(ZELOMAR_DEMO_DIR, dir.Path(), fs::copy_options::recursive);
    return Describe(dir.Path(), 640, 480);
  }();
  return medium;
}

const Medium& Full() {
  static const bench::FullProject project;
  static const Medium medium = Describe(project.Dir(), bench::kMenuWidth, bench::kMenuHeight);
  return medium;
}

// A program started on the session's display with the paint hook in it.
struct Launch {
  guitest::Process process;
  std::optional<Clock::duration> toFirstPaint;  // none: no picture within 20 s
};

Launch Start(const std::vector<std::string>& argv, const Medium& medium) {
  const fs::path stamp = medium.dir / "paint.stamp";
  fs::remove(stamp);
  const guitest::Env env = Session().ProgramEnv(
      {{"LD_PRELOAD", FIRST_PAINT_HOOK_PATH},
       {"ZELOMAR_BENCH_PAINT_STAMP", stamp.string()},
       {"ZELOMAR_BENCH_PICTURE_PIXELS", std::to_string(int64_t{medium.width} * medium.height)},
       {"SDL_AUDIODRIVER", "dummy"}});
  Launch launch;
  const Clock::time_point start = Clock::now();
  launch.process =
      guitest::StartProcess(argv, env, medium.dir.string(), (medium.dir / "program.out").string());
  // The hook writes the steady clock's own count (CLOCK_MONOTONIC).
  guitest::WaitUntil(
      [&] {
        std::ifstream in(stamp);
        int64_t ns = 0;
        if (!(in >> ns)) return false;
        launch.toFirstPaint = Clock::time_point(std::chrono::nanoseconds(ns)) - start;
        return true;
      },
      20s);
  return launch;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The runner, show_picture, and the runner with --mute (no sound at all, to
// show what starting the sound costs), on the demo and in turns: the
// medians in milliseconds from exec to the first picture, counters
// "runner", "xlib" and "muted".
void BM_StartToFirstPicture(benchmark::State& state) {
  if (!Session().Ready()) return state.SkipWithError(Session().Error().c_str());
  const Medium& demo = Demo();
  const std::string runner = (demo.dir / "zelomar").string();
  const struct {
    const char* counter;
    std::vector<std::string> argv;
  } programs[] = {{"runner", {runner}},
                  {"xlib", {SHOW_PICTURE_PATH, (demo.dir / "menu1.bmp").string()}},
                  {"muted", {runner, "--mute"}}};
  std::vector<std::vector<double>> times(std::size(programs));
  for (auto _ : state) {
    for (int i = 0; i < kLaunches; ++i) {
      for (size_t p = 0; p < std::size(programs); ++p) {
        Launch launch = Start(programs[p].argv, demo);
        if (!launch.toFirstPaint) return state.SkipWithError("no picture on the screen");
        times[p].push_back(Milliseconds(*launch.toFirstPaint));
      }
    }
  }
  for (size_t p = 0; p < std::size(programs); ++p)
    state.counters[programs[p].counter] = Median(times[p]);
}
BENCHMARK(BM_StartToFirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond);

// What /proc says about a running process: a field of its status (in kB)
// or of its io.
uint64_t ProcField(pid_t pid, const std::string& file, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(field + ":")) continue;
    std::istringstream value(line.substr(field.size() + 1));
    uint64_t n = 0;
    value >> n;
    return n;
  }
  return 0;
}

// The peak resident memory of a program started on a medium, once it has
// read every picture; 0 when it shows no picture or does not read them all.
uint64_t PeakOnceAllRead(const std::vector<std::string>& argv, const Medium& medium) {
  Launch launch = Start(argv, medium);
  if (!launch.toFirstPaint) return 0;
  const pid_t pid = launch.process.Pid();
  // Everything is read once the bytes read pass the files' and stay put,
  // and the pictures are in memory.
  uint64_t read = 0;
  const bool done = guitest::WaitUntil(
      [&] {
        const uint64_t before = read;
        read = ProcField(pid, "io", "rchar");
        return read >= medium.fileBytes && read == before &&
               ProcField(pid, "status", "VmRSS") * 1024 >= medium.pictureBytes;
      },
      30s);
  return done ? ProcField(pid, "status", "VmHWM") * 1024 : 0;
}

// The runner left until it has read every picture: counters "peak_rss",
// "pictures" (the bytes of the pictures it holds) and "budget" (those plus
// 10 MiB), in MiB; and "peak_rss_muted", the same with --mute (no sound
// library loaded), to show what sound costs.
void RunnerMemory(benchmark::State& state, const Medium& medium) {
  if (!Session().Ready()) return state.SkipWithError(Session().Error().c_str());
  const std::string runner = (medium.dir / "zelomar").string();
  uint64_t peak = 0, muted = 0;
  for (auto _ : state) {
    peak = PeakOnceAllRead({runner}, medium);
    muted = PeakOnceAllRead({runner, "--mute"}, medium);
  }
  if (peak == 0 || muted == 0) return state.SkipWithError("the runner did not read every picture");
  auto mib = [](double bytes) { return benchmark::Counter(bytes / kMiB); };
  state.counters["peak_rss"] = mib(static_cast<double>(peak));
  state.counters["peak_rss_muted"] = mib(static_cast<double>(muted));
  state.counters["pictures"] = mib(static_cast<double>(medium.pictureBytes));
  state.counters["budget"] = mib(static_cast<double>(medium.pictureBytes) + 10 * kMiB);
}

void BM_RunnerMemoryDemo(benchmark::State& s) {
  RunnerMemory(s, Demo());
}
void BM_RunnerMemoryFull(benchmark::State& s) {
  RunnerMemory(s, Full());
}
BENCHMARK(BM_RunnerMemoryDemo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerMemoryFull)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Counters in milliseconds and MiB; Iterations(1) is part of the names.
ZELOMAR_BENCH_MAIN(
    {{"BM_StartToFirstPicture/iterations:1:runner", "BM_StartToFirstPicture/iterations:1:xlib", 1.5,
      "issue 11: FLTK's own start-up (input method, X extensions) takes the rest"},
     {"BM_RunnerMemoryDemo/iterations:1:peak_rss", "BM_RunnerMemoryDemo/iterations:1:budget", 1.0,
      "issue 11: SDL2 and its libraries take about 4 MiB"},
     {"BM_RunnerMemoryFull/iterations:1:peak_rss", "BM_RunnerMemoryFull/iterations:1:budget", 1.0,
      "issue 11: SDL2 and its libraries take about 4 MiB"}})
