// Resolving names written on Windows, and the sound requests built on it.
#include "platform/windows_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sound_request.h"
#include "tests/support/current_dir.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory made current for the test, with a few files in it.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("Sounds/More Sounds");
    Touch("Sounds/Chimes.WAV");
    Touch("Sounds/More Sounds/Ding.wav");
    Touch("readme.TXT");
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  zm::testing::TempDir dir_{"names"};
  zm::testing::ScopedCurrentDir inDir_{dir_.Path()};
};

TEST_F(InTempDir, WindowsNamesResolveIgnoringCaseAndBackslashes) {
  const std::string base = dir_.Path().filename().string();
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Sounds/Chimes.WAV", "Sounds/Chimes.WAV"},  // as given
      {"sounds\\chimes.wav", "Sounds/Chimes.WAV"},
      {"SOUNDS\\MORE SOUNDS\\DING.WAV", "Sounds/More Sounds/Ding.wav"},
      {".\\Sounds\\\\chimes.wav", "./Sounds/Chimes.WAV"},
      {"README.txt", "readme.TXT"},
      {"..\\" + base + "\\readme.txt", "../" + base + "/readme.TXT"},
      // ".." cancels the folder before it by name, as on Windows.
      {"missing\\..\\readme.txt", "readme.TXT"},
      {"sounds\\.\\..\\..\\" + base + "\\Sounds\\chimes.wav", "../" + base + "/Sounds/Chimes.WAV"},
      {"Sounds\\..", "."},
      {"\\..\\" + dir_.Path().relative_path().string() + "\\readme.txt",
       (dir_ / "readme.TXT").string()},
      {"sounds", "Sounds"},
      {"", std::nullopt},
      {"missing.wav", std::nullopt},
      {"Sounds\\missing\\Chimes.wav", std::nullopt},
      {"C:\\Sounds\\Chimes.wav", std::nullopt},
      // The system would see only "readme.TXT".
      {std::string("readme.TXT\0.exe", 14), std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(ResolveWindowsName(name), expected) << name;
  }
  std::string absolute = dir_.Path().string() + "\\SOUNDS\\chimes.wav";
  EXPECT_EQ(ResolveWindowsName(absolute), (dir_ / "Sounds/Chimes.WAV").string());
}

TEST_F(InTempDir, AnExactMatchWinsOverOtherCases) {
  Touch("Sounds/chimes.wav");
  EXPECT_EQ(ResolveWindowsName("Sounds\\chimes.wav"), "Sounds/chimes.wav");
  EXPECT_EQ(ResolveWindowsName("Sounds\\CHIMES.wav"), "Sounds/Chimes.WAV");  // first by name
  // A file named like a folder in another case does not stop the walk.
  Touch("sounds");
  EXPECT_EQ(ResolveWindowsName("sounds\\more sounds\\ding.wav"), "Sounds/More Sounds/Ding.wav");
  EXPECT_EQ(ResolveWindowsName("sounds"), "sounds");
}

TEST_F(InTempDir, SoundRequestsKeepTheNameAndPlayOnlyFiles) {
  EXPECT_EQ(ResolveSound("sounds\\chimes.wav"),
            (SoundRequest{"sounds\\chimes.wav", "Sounds/Chimes.WAV"}));
  EXPECT_EQ(ResolveSound(""), (SoundRequest{"", std::nullopt}));
  EXPECT_EQ(ResolveSound("nothing.wav"), (SoundRequest{"nothing.wav", std::nullopt}));
  EXPECT_EQ(ResolveSound("Sounds"), (SoundRequest{"Sounds", std::nullopt}));  // a folder
}

}  // namespace
}  // namespace platform
