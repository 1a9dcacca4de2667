// The runner on a real X server of the benchmark's own (Xvfb), started as a
// user starts it from a medium.
//
// From exec until its first menu has reached the X server whole, the runner
// should take at most 1.5 times what bench/show_picture takes to show the
// same picture: open the display, make a window of the picture's size and
// put the picture in it, the least any program can do. Both are started in
// turns, fifteen times each, and their medians compared; the moment a
// program's picture has reached the server is taken by the same hook in
// both (bench/first_paint_hook.cpp).
//
// Once it has read every picture, with sound on, the memory the runner
// holds itself (its anonymous resident memory: heap, stacks, the pictures;
// not the shared libraries' pages, which every program using them shares)
// should be at most the bytes of the pictures plus 4 MiB, on the demo and on
// the full project (bench/full_project.h). Its peak total resident memory
// is printed beside it.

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

constexpr int kLaunches = 15;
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
// Each launch is a repetition of its own already: one run, its medians.
BENCHMARK(BM_StartToFirstPicture)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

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

// What a program started on a medium holds once it has read every
// picture: its anonymous resident memory then (the most seen in a short
// while after, as the sound thread settles) and its peak total resident
// memory, in bytes; none when it shows no picture or does not read them all.
struct Held {
  uint64_t anonymous = 0, peak = 0;
};
std::optional<Held> HeldOnceAllRead(const std::vector<std::string>& argv, const Medium& medium) {
  Launch launch = Start(argv, medium);
  if (!launch.toFirstPaint) return std::nullopt;
  const pid_t pid = launch.process.Pid();
  // Everything is read once the bytes read pass the files' and stay put,
  // and the pictures are in memory.
  uint64_t read = 0;
  const bool done = guitest::WaitUntil(
      [&] {
        const uint64_t before = read;
        read = ProcField(pid, "io", "rchar");
        return read >= medium.fileBytes && read == before &&
               ProcField(pid, "status", "RssAnon") * 1024 >= medium.pictureBytes;
      },
      30s);
  if (!done) return std::nullopt;
  Held held;
  for (int i = 0; i < 10; ++i) {
    held.anonymous = std::max(held.anonymous, ProcField(pid, "status", "RssAnon") * 1024);
    std::this_thread::sleep_for(20ms);
  }
  held.peak = ProcField(pid, "status", "VmHWM") * 1024;
  return held;
}

// The runner, sound on, left until it has read every picture: counters
// "rss_anon" (what it holds itself), "budget" (the bytes of the pictures it
// holds plus 4 MiB), "pictures" and "peak_rss" (its peak total resident
// memory), in MiB.
void RunnerMemory(benchmark::State& state, const Medium& medium) {
  if (!Session().Ready()) return state.SkipWithError(Session().Error().c_str());
  std::optional<Held> held;
  for (auto _ : state) held = HeldOnceAllRead({(medium.dir / "zelomar").string()}, medium);
  if (!held) return state.SkipWithError("the runner did not read every picture");
  auto mib = [](double bytes) { return benchmark::Counter(bytes / kMiB); };
  state.counters["rss_anon"] = mib(static_cast<double>(held->anonymous));
  state.counters["budget"] = mib(static_cast<double>(medium.pictureBytes) + 4 * kMiB);
  state.counters["pictures"] = mib(static_cast<double>(medium.pictureBytes));
  state.counters["peak_rss"] = mib(static_cast<double>(held->peak));
}

void BM_RunnerMemoryDemo(benchmark::State& s) {
  RunnerMemory(s, Demo());
}
void BM_RunnerMemoryFull(benchmark::State& s) {
  RunnerMemory(s, Full());
}
BENCHMARK(BM_RunnerMemoryDemo)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerMemoryFull)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Counters in milliseconds and MiB; Iterations(1) and Repetitions(1) are
// part of the names.
ZELOMAR_BENCH_MAIN(
    {{"BM_StartToFirstPicture/iterations:1/repeats:1:runner",
      "BM_StartToFirstPicture/iterations:1/repeats:1:xlib", 1.5,
      "issue 21: 1.2 to 1.55 over 20 quiet runs; what is left is mostly loading the toolkit's "
      "24 shared libraries before main, 2 to 3 ms more than the Xlib program's ten"},
     {"BM_RunnerMemoryDemo/iterations:1/repeats:1:rss_anon",
      "BM_RunnerMemoryDemo/iterations:1/repeats:1:budget", 1.0},
     {"BM_RunnerMemoryFull/iterations:1/repeats:1:rss_anon",
      "BM_RunnerMemoryFull/iterations:1/repeats:1:budget", 1.0}})
