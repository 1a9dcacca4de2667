#pragma once
// The project the runner's benchmarks start on: what a full medium holds.
// 40 menus and 40 highlight pictures of 800 x 600 at 24 bits (111 MB),
// 2000 hotspots in zelomar.ini, every other one a menu change, and the
// start-up and three configured sounds; made once in a folder of its own.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
#include "tests/support/current_dir.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace bench {

inline constexpr int32_t kMenuWidth = 800, kMenuHeight = 600;

// Hotspot h of every menu: 49 small buttons in a 7 x 7 grid over the upper
// part, and one of 200 x 50 below them.
constexpr zm::Rect HotspotRect(int32_t h) {
  if (h == zm::MAX_HOTSPOTS) return {300, 480, 500, 530};
  const int32_t col = (h - 1) % 7, row = (h - 1) / 7;
  return {10 + 110 * col, 10 + 60 * row, 110 + 110 * col, 60 + 60 * row};
}

// The menu that hotspot h (even) of menu m changes to.
constexpr int32_t MenuChangeTarget(int32_t m, int32_t h) {
  return 1 + (m + h) % zm::MAX_MENUS;
}

inline std::string FullProjectIni(bool logging) {
  std::string text;
  for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) {
    const std::string n = std::to_string(m);
    text += "[Rectangles" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h)
      text += std::to_string(h) + "=" + zm::FormatRectText(HotspotRect(h)) + "\r\n";
    text += "[Executable" + n + "]\r\n";
    for (int32_t h = 1; h <= zm::MAX_HOTSPOTS; ++h) {
      std::string action = h % 2 == 0 ? "_menu" + std::to_string(MenuChangeTarget(m, h))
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
  if (logging) text += "[Debug]\r\nLogging=TRUE\r\n";
  return text;
}

// A silent 16-bit mono wave of a tenth of a second.
inline zm::testing::Bytes SilentWave() {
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

class FullProject {
 public:
  // With `logging`, the runner writes its trace to autodbg.txt.
  explicit FullProject(bool logging = false) : dir_("runner-bench") {
    for (int32_t m = 1; m <= zm::MAX_MENUS; ++m) {
      const auto shade = static_cast<uint8_t>(5 * m);
      for (const bool lit : {false, true}) {
        const std::string name = "menu" + std::to_string(m) + (lit ? "h" : "") + ".bmp";
        zm::testing::WriteBytes(
            dir_ / name, zm::testing::MakeBmp24(kMenuWidth, kMenuHeight, [&](int32_t x, int32_t y) {
              return zm::Rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), lit ? 255 : shade);
            }));
        pictures_.push_back((dir_ / name).string());
      }
    }
    const std::string ini = FullProjectIni(logging);
    zm::testing::WriteBytes(dir_ / "zelomar.ini", zm::testing::Bytes(ini.begin(), ini.end()));
    for (const char* wav : {"startup.wav", "passover.wav", "select.wav", "menuchange.wav"})
      zm::testing::WriteBytes(dir_ / wav, SilentWave());
  }

  const std::filesystem::path& Dir() const { return dir_.Path(); }
  std::string ProgramPath() const { return (dir_ / "zelomar").string(); }
  std::string Ini() const { return (dir_ / "zelomar.ini").string(); }
  // The 80 pictures, each menu's before its highlight picture.
  const std::vector<std::string>& Pictures() const { return pictures_; }
  // What the first screen needs: zelomar.ini, menu1.bmp and menu1h.bmp.
  std::vector<std::string> FirstScreenFiles() const { return {Ini(), pictures_[0], pictures_[1]}; }

 private:
  zm::testing::TempDir dir_;
  std::vector<std::string> pictures_;
};

// The project made once for the program, and made the current directory
// for the rest of it: the runner plays its sounds by bare name from there.
inline const FullProject& TheFullProjectAsCurrentDir() {
  struct InDir {
    FullProject files;
    zm::testing::ScopedCurrentDir inDir{files.Dir()};
  };
  static const InDir project;
  return project.files;
}

}  // namespace bench
