// The real zelomar.exe under Wine in a folder named in Chinese, Russian and
// German: it shows menu 1, lights a hotspot and plays the pass-over sound
// named Glöckchen.wav (Wine's winmm says it read the file as a wave), and a
// click starts the batch file Prüfung.bat with its parameters, whose record
// the test reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/test_bmp.h"
#include "tests/support/test_wave.h"
#include "tests/wine_gui/wine_session.h"

namespace {

using namespace std::chrono_literals;
using zm::testing::ReadText;

constexpr int kWidth = 200, kHeight = 120;
constexpr uint32_t kMenu = 0x2060A0, kLit = 0xE0C020;
constexpr const char* kTitle = "Names under Wine";

class WineNamesTest : public winetest::WineSessionTest {};

TEST_F(WineNamesTest, AFolderNamedInChineseRussianAndGermanShowsPlaysAndStarts) {
  const std::string folder = dir_ + "/菜单 Меню Menü";
  std::filesystem::create_directory(folder);
  CopyProgram("runner/zelomar.exe", "菜单 Меню Menü/zelomar.exe");
  zm::testing::WriteBytes(folder + "/menu1.bmp",
                          zm::testing::MakeSolidBmp24(kWidth, kHeight, kMenu));
  zm::testing::WriteBytes(folder + "/menu1h.bmp",
                          zm::testing::MakeSolidBmp24(kWidth, kHeight, kLit));
  zm::testing::WriteToneWave(folder + "/Glöckchen.wav", 0.2);
  zm::testing::WriteText(folder + "/Prüfung.bat", "@echo [%1] [%2]> bat-args.txt\r\n");
  zm::testing::WriteText(folder + "/zelomar.ini",
                         std::string("[General]\r\nTitle=") + kTitle +
                             "\r\n[PassOverSound]\r\n1=Glöckchen.wav\r\n"
                             "[Rectangles1]\r\n1=20,20,120,80\r\n"
                             "[Executable1]\r\n1=Prüfung.bat one \"two words\"\r\n"
                             "[QuitAfterExecute1]\r\n1=TRUE\r\n");

  // Wine's winmm traces each sound it opens; the names on the disk are UTF-8.
  const std::string output = dir_ + "/zelomar.out";
  guitest::Process runner = StartWine({folder + "/zelomar.exe"}, folder, output,
                                      {{"WINEDEBUG", "-all,trace+winmm"}, {"LC_ALL", "C.UTF-8"}});
  auto window = x_->FindWindow(kTitle, 90s);
  ASSERT_TRUE(window) << "no runner window; output:\n" << ReadText(output);
  std::optional<guitest::Rect> r;
  guitest::WaitUntil([&] { return (r = x_->ClientGeometry(*window)) && r->w == kWidth; }, 10s);
  ASSERT_TRUE(r);
  guitest::ClientView view{x_.get(), *r};
  ASSERT_TRUE(view.Shows(150, 100, kMenu, 30s)) << "menu 1 was not painted";

  ASSERT_TRUE(view.MoveTo(180, 110));
  ASSERT_TRUE(x_->Click(1));  // activates; no hotspot there
  ASSERT_TRUE(view.MoveTo(70, 50));
  ASSERT_TRUE(view.Shows(70, 50, kLit)) << "the hotspot was not lit";
  // PlaySound reads the wave's RIFF header only once it has opened the file.
  const auto played = [&] {
    const std::string text = ReadText(output);
    const size_t named = text.find("ckchen.wav");
    return named != std::string::npos && text.find("ckid=RIFF", named) != std::string::npos;
  };
  EXPECT_TRUE(guitest::WaitUntil(played, 20s)) << "Glöckchen.wav was not played:\n"
                                               << ReadText(output);

  ASSERT_TRUE(x_->Click(1));
  const std::string record = folder + "/bat-args.txt";
  std::string args;
  guitest::WaitUntil(
      [&] { return std::filesystem::exists(record) && (args = ReadText(record)).ends_with('\n'); },
      20s);
  EXPECT_EQ(args, "[one] [\"two words\"]\r\n");
  const std::optional<int> status = runner.Wait(30s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0);
}

}  // namespace
