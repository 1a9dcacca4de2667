// The runner's start-up read of a full project (40 menus of 50 hotspots and
// the settings, 6000 values) should cost about one pass over the file: it is
// measured against reading the same file once into a string.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "project/config_file.h"
#include "project/hotspot_action.h"
#include "project/line_scan.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The file as the wizard leaves it when every hotspot of every menu is marked.
std::string FullProjectText() {
  std::string text;
  for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) {
    const std::string n = std::to_string(m);
    text += "[Rectangles" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h) {
      zm::Rect r{12 * h, 40 + m, 12 * h + 160, 72 + 3 * m};
      text += std::to_string(h) + "=" + zm::FormatRectText(r) + "\r\n";
    }
    text += "[Executable" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h) {
      std::string action = h % 3 == 0   ? zm::MakeMenuAction(1 + (m + h) % zm::MAX_MENUS)
                           : h % 3 == 1 ? "..\\bin\\setup" + std::to_string(h) + ".exe /s /q"
                                        : "docs\\readme" + std::to_string(h) + ".txt";
      text += std::to_string(h) + "=" + action + "\r\n";
    }
    text += "[QuitAfterExecute" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h) {
      text += std::to_string(h) + "=" + zm::QuitFlagText(h % 3 == 1) + "\r\n";
    }
  }
  text += "[General]\r\nTitle=Change this to the wording you want in the title bar\r\n";
  for (const char* sound : {"PassOverSound", "SelectSound", "MenuChangeSound"}) {
    text += std::string("[") + sound + "]\r\n1=chimes.wav\r\n";
  }
  return text;
}

class ProjectFile {
 public:
  ProjectFile() { zm::testing::WriteText(path_, FullProjectText()); }
  const std::string& Path() const { return path_; }

 private:
  zm::testing::TempDir dir_{"config-load-bench"};
  std::string path_ = (dir_ / "zelomar.ini").string();
};

const ProjectFile& Project() {
  static const ProjectFile file;
  return file;
}

void BM_LoadProject(benchmark::State& state) {
  const std::string& path = Project().Path();
  // The model is the runner's own, made once; each pass takes a fresh parse.
  auto config = std::make_unique<zm::MenuConfig>();
  for (auto _ : state) {
    zm::ConfigFile file(path);
    for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) config->LoadMenu(file, m);
    config->LoadSettings(file);
    benchmark::DoNotOptimize(config->actions[1999].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadProject);

void BM_ReadFileOnce(benchmark::State& state) {
  const std::string& path = Project().Path();
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) std::abort();
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    if (::read(fd, bytes.data(), bytes.size()) != st.st_size) std::abort();
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_ReadFileOnce);

// The scans that find each line's end and first '=', over the whole text:
// the wide scan stays only while it clearly beats the plain one.
template <typename Scan>
void ScanAllLines(benchmark::State& state, Scan scan) {
  const std::string text = FullProjectText();
  for (auto _ : state) {
    size_t lines = 0, equals = 0;
    for (size_t pos = 0; pos < text.size(); ++lines) {
      const zm::LineEnd line = scan(text.data(), pos, text.size());
      equals += line.equals != zm::kNoEquals;
      pos = line.end + 1;
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(equals);
  }
}

void BM_ScanLinesPlain(benchmark::State& state) {
  ScanAllLines(state,
               [](const char* b, size_t from, size_t n) { return zm::ScanLinePlain(b, from, n); });
}
BENCHMARK(BM_ScanLinesPlain);

#if defined(__SSE2__)
void BM_ScanLinesSse2(benchmark::State& state) {
  ScanAllLines(state,
               [](const char* b, size_t from, size_t n) { return zm::ScanLineSse2(b, from, n); });
}
BENCHMARK(BM_ScanLinesSse2);
#endif

// One pass over the file that parses it and fills 2000 rectangles and 4000
// texts; the whole load is a tiny part of start-up.
std::vector<bench::RatioTarget> Targets() {
  std::vector<bench::RatioTarget> targets = {
      {"BM_LoadProject", "BM_ReadFileOnce", 15.0,
       "issue 11: about 23x here, where one cached read of the file takes about 6 us"}};
#if defined(__SSE2__)
  targets.push_back({"BM_ScanLinesSse2", "BM_ScanLinesPlain", 0.8});
#endif
  return targets;
}

}  // namespace

ZELOMAR_BENCH_MAIN(Targets())
