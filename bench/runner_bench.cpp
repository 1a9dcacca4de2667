// The runner on the headless backend, against the least any runner could do.
//
// Start-up of a full project (40 menus and 40 highlight pictures of
// 800 x 600 at 24 bits, 2000 hotspots in zelomar.ini), from process start to
// the window's end, should cost under twice the plain reads of all those
// files into memory. One hover (entering a 200 x 50 hotspot, then leaving
// it) should cost under four times copying the pixels it paints, two
// 200 x 50 rectangles of four-byte pixels.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
#include "runner/menu_runner_app.h"
#include "runner/menu_runner_dlg.h"
#include "tests/support/current_dir.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace {

using platform::Message;
using platform::MessageId;

constexpr int32_t kWidth = 800, kHeight = 600;
// The hotspot a hover enters: the last of menu 1, so the hit test passes
// the other 49 first.
constexpr zm::Rect kHoverRect{300, 480, 500, 530};
constexpr zm::Point kInside{400, 505};
constexpr zm::Point kOutside{700, 580};  // in no hotspot

// Hotspot h of a menu: 49 small buttons in a 7 x 7 grid over the upper
// part, and the 200 x 50 one below them.
zm::Rect HotspotRect(int32_t h) {
  if (h == zm::MAX_HOTSPOTS) return kHoverRect;
  const int32_t col = (h - 1) % 7, row = (h - 1) / 7;
  return {10 + 110 * col, 10 + 60 * row, 110 + 110 * col, 60 + 60 * row};
}

std::string FullProjectIni() {
  std::string text;
  for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) {
    const std::string n = std::to_string(m);
    text += "[Rectangles" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h)
      text += std::to_string(h) + "=" + zm::FormatRectText(HotspotRect(h)) + "\r\n";
    text += "[Executable" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h) {
      std::string action = h % 2 == 0 ? "_menu" + std::to_string(1 + (m + h) % zm::MAX_MENUS)
                                      : "setup\\setup" + std::to_string(h) + ".exe /s";
      text += std::to_string(h) + "=" + action + "\r\n";
    }
    text += "[QuitAfterExecute" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h)
      text += std::to_string(h) + "=" + zm::QuitFlagText(h % 2 == 1) + "\r\n";
  }
  text += "[General]\r\nTitle=Runner benchmark\r\n";
  text += "[PassOverSound]\r\n1=passover.wav\r\n";
  text += "[SelectSound]\r\n1=select.wav\r\n";
  text += "[MenuChangeSound]\r\n1=menuchange.wav\r\n";
  return text;
}

// A silent 16-bit mono wave of a tenth of a second.
zm::testing::Bytes SilentWave() {
  const uint32_t samples = 2205;
  zm::testing::Bytes b(44 + samples * 2, 0);
  std::memcpy(b.data(), "RIFF", 4);
  zm::testing::Put32(b, 4, static_cast<uint32_t>(b.size() - 8));
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  zm::testing::Put32(b, 16, 16);
  zm::testing::Put16(b, 20, 1);
  zm::testing::Put16(b, 22, 1);
  zm::testing::Put32(b, 24, 22050);
  zm::testing::Put32(b, 28, 44100);
  zm::testing::Put16(b, 32, 2);
  zm::testing::Put16(b, 34, 16);
  std::memcpy(b.data() + 36, "data", 4);
  zm::testing::Put32(b, 40, samples * 2);
  return b;
}

// The project directory, made once, and the current directory while the
// benchmarks run (the runner plays its sounds by bare name from there).
class Project {
 public:
  Project() : dir_("runner-bench") {
    for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) {
      const auto shade = static_cast<uint8_t>(5 * m);
      for (const bool lit : {false, true}) {
        const std::string name = "menu" + std::to_string(m) + (lit ? "h" : "") + ".bmp";
        zm::testing::WriteBytes(
            dir_ / name, zm::testing::MakeBmp24(kWidth, kHeight, [&](int32_t x, int32_t y) {
              return zm::Rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), lit ? 255 : shade);
            }));
        files_.push_back((dir_ / name).string());
      }
    }
    zm::testing::WriteBytes(dir_ / "zelomar.ini", [] {
      const std::string text = FullProjectIni();
      return zm::testing::Bytes(text.begin(), text.end());
    }());
    files_.push_back((dir_ / "zelomar.ini").string());
    for (const char* wav : {"startup.wav", "passover.wav", "select.wav", "menuchange.wav"})
      zm::testing::WriteBytes(dir_ / wav, SilentWave());
  }

  std::string ProgramPath() const { return (dir_ / "zelomar").string(); }
  // The 80 pictures and zelomar.ini.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  zm::testing::TempDir dir_;
  zm::testing::ScopedCurrentDir inDir_{dir_.Path()};
  std::vector<std::string> files_;
};

const Project& TheProject() {
  static const Project project;
  return project;
}

void BM_RunnerStartup(benchmark::State& state) {
  const Project& project = TheProject();
  for (auto _ : state) {
    platform::headless::HeadlessSystem sys;
    sys.SetModuleFileName(project.ProgramPath());
    zm::runner::CMenuRunnerApp app;
    // No input: the window starts, loads everything, paints menu 1 and is
    // then asked to close.
    benchmark::DoNotOptimize(platform::RunApplication(app, sys));
  }
}
BENCHMARK(BM_RunnerStartup)->Unit(benchmark::kMillisecond);

// Every file read once into memory of its own, all held at the same time as
// the runner holds its pictures, then freed.
void BM_ReadProjectFiles(benchmark::State& state) {
  const Project& project = TheProject();
  for (auto _ : state) {
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    blocks.reserve(project.Files().size());
    for (const std::string& path : project.Files()) {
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

void BM_HoverEnterLeave(benchmark::State& state) {
  const Project& project = TheProject();
  platform::headless::HeadlessSystem sys;
  sys.SetModuleFileName(project.ProgramPath());
  zm::runner::CMenuRunnerApp app;
  app.SetSystem(sys);
  zm::runner::CMenuRunnerDlg dlg;
  app.m_pMainWnd = &dlg;
  sys.OpenDialog(dlg);
  sys.Send(dlg, {.id = MessageId::kActivate, .value = platform::kActive});
  const Message enter{.id = MessageId::kMouseMove, .point = kInside};
  const Message leave{.id = MessageId::kMouseMove, .point = kOutside};
  // Check once that the hover really paints the rectangle both ways.
  sys.Send(dlg, enter);
  if (dlg.HoverRect() != kHoverRect) state.SkipWithError("the hover rectangle was not entered");
  sys.Send(dlg, leave);
  for (auto _ : state) {
    sys.Send(dlg, enter);
    sys.Send(dlg, leave);
    benchmark::ClobberMemory();
  }
  sys.CloseDialog(dlg);
}
BENCHMARK(BM_HoverEnterLeave);

// The pixels one hover paints, copied row by row between two surfaces of
// the picture's size: the highlight in, then the normal picture back.
void BM_CopyHoverPixels(benchmark::State& state) {
  const size_t stride = static_cast<size_t>(kWidth) * 4;
  std::vector<uint8_t> highlight(stride * kHeight, 0x5A), normal(stride * kHeight, 0x3C),
      screen(stride * kHeight, 0);
  const size_t rowBytes = static_cast<size_t>(kHoverRect.right - kHoverRect.left) * 4;
  auto copy = [&](const std::vector<uint8_t>& from) {
    for (int32_t y = kHoverRect.top; y < kHoverRect.bottom; ++y) {
      const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(kHoverRect.left) * 4;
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

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_RunnerStartup", "BM_ReadProjectFiles", 2.0},
                    {"BM_HoverEnterLeave", "BM_CopyHoverPixels", 4.0}})
