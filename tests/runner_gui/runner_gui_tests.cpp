// The real zelomar on a real X server (Xvfb, without and with openbox),
// driven by real pointer and key input: the client area is the picture's
// size, a hotspot lights up exactly over its rectangle and goes dark again,
// a click switches menus, another starts a program with its arguments, and a
// quit-after-execute click ends the runner with exit code 0; the keys alone
// do the same; at twice the scale the pointer still finds its hotspot;
// without a sound card one line says so; an opener's failure is told.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/gui/gui_harness.h"
#include "tests/gui/session_test.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"
#include "tests/support/test_wave.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu1 = 0x203080, kMenu1Lit = 0xF0E020;
constexpr uint32_t kMenu2 = 0x20A040, kMenu2Lit = 0xC020C0;
constexpr const char* kTitle = "Runner GUI test";

using zm::testing::ReadText;
using zm::testing::WriteText;

// A one-colour picture of the window's size.
void WriteSolidBmp(const std::string& path, uint32_t rgb) {
  zm::testing::WriteBytes(path, zm::testing::MakeSolidBmp24(kWidth, kHeight, rgb));
}

class RunnerGuiTest : public guitest::SessionTest {
 protected:
  void SetUp() override {
    Stage();
    SessionTest::SetUp();
  }

  // The project folder as on a medium: the runner, its pictures, the
  // configuration the wizard writes, and a program that records its
  // arguments one per line.
  void Stage() {
    namespace fs = std::filesystem;
    fs::copy_file(ZELOMAR_PATH, dir_ + "/zelomar");
    WriteSolidBmp(dir_ + "/menu1.bmp", kMenu1);
    WriteSolidBmp(dir_ + "/menu1h.bmp", kMenu1Lit);
    WriteSolidBmp(dir_ + "/menu2.bmp", kMenu2);
    WriteSolidBmp(dir_ + "/menu2h.bmp", kMenu2Lit);
    WriteText(dir_ + "/zelomar.ini",
              "[Rectangles1]\r\n1=20,20,140,70\r\n2=20,90,140,140\r\n"
              "[Executable1]\r\n1=_menu2\r\n2=record-args.sh alpha \"two words\"\r\n"
              "[QuitAfterExecute1]\r\n1=TRUE\r\n2=FALSE\r\n"
              "[Rectangles2]\r\n1=180,20,300,70\r\n2=20,20,140,70\r\n"
              "[Executable2]\r\n1=record-args.sh second\r\n2=\r\n"
              "[QuitAfterExecute2]\r\n1=TRUE\r\n2=FALSE\r\n"
              "[General]\r\nTitle=Runner GUI test\r\n");
    // Written under another name, then renamed, so a reader never sees half.
    WriteText(dir_ + "/record-args.sh",
              "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > args.tmp && mv args.tmp \"args-$1.txt\"\n");
    ASSERT_EQ(chmod((dir_ + "/record-args.sh").c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir_ + "/zelomar").c_str(), 0755), 0);
  }

  void StartRunner(guitest::Env env = {}) {
    env.emplace("SDL_AUDIODRIVER", "dummy");
    runner_ = x_->Start({dir_ + "/zelomar"}, env, dir_, dir_ + "/zelomar.out");
    auto window = x_->FindWindow(kTitle, 20s);
    ASSERT_TRUE(window) << "no runner window; output:\n" << Output();
    auto r = x_->ClientGeometry(*window);
    ASSERT_TRUE(r);
    view_ = {x_.get(), *r};
    ASSERT_TRUE(view_.Shows(250, 200, kMenu1)) << "menu 1 was not painted";
  }

  std::string Output() { return ReadText(dir_ + "/zelomar.out"); }
  // Waits for the program's record of its arguments.
  std::string ArgsOf(const std::string& first) {
    const std::string path = dir_ + "/args-" + first + ".txt";
    if (!guitest::WaitUntil([&] { return std::filesystem::exists(path); }, 10s)) return {};
    return ReadText(path);
  }

  uint32_t PixelAt(const guitest::Image& shot, int x, int y) { return view_.PixelAt(shot, x, y); }
  bool ScreenShows(int x, int y, uint32_t rgb) { return view_.Shows(x, y, rgb); }
  void MoveTo(int x, int y) { ASSERT_TRUE(view_.MoveTo(x, y)); }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(x_->Click(1));
  }

  guitest::Process runner_;
  guitest::ClientView view_;
};

TEST_P(RunnerGuiTest, ClientAreaIsThePictureSize) {
  StartRunner();
  EXPECT_EQ(view_.client.w, kWidth);
  EXPECT_EQ(view_.client.h, kHeight);
}

TEST_P(RunnerGuiTest, HighlightMenuChangeLaunchAndQuit) {
  // FC_DEBUG makes fontconfig report reading its configuration: the runner
  // draws no text, so it never should.
  StartRunner({{"FC_DEBUG", "1024"}});
  // A click on the bare picture activates the window and does nothing else.
  ClickAt(250, 200);

  // Entering hotspot 1 lights exactly its rectangle from the highlight picture.
  MoveTo(60, 45);
  ASSERT_TRUE(ScreenShows(60, 45, kMenu1Lit)) << Output();
  guitest::Image shot = x_->Screenshot();
  EXPECT_EQ(PixelAt(shot, 20, 20), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 139, 69), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 19, 20), kMenu1);
  EXPECT_EQ(PixelAt(shot, 140, 45), kMenu1);
  EXPECT_EQ(PixelAt(shot, 60, 70), kMenu1);
  EXPECT_EQ(PixelAt(shot, 60, 110), kMenu1);  // hotspot 2 stays dark

  // Leaving it for the bare picture restores it.
  MoveTo(250, 200);
  ASSERT_TRUE(ScreenShows(60, 45, kMenu1));

  // Hotspot 2 starts the program with its arguments split as on the
  // command line; the runner stays open (its quit flag is FALSE).
  ClickAt(60, 110);
  EXPECT_EQ(ArgsOf("alpha"), "[alpha]\n[two words]\n") << Output();
  EXPECT_TRUE(runner_.Running());
  // The click repainted the whole menu, which wipes the highlight under the
  // pointer; it comes back only on the next entry.
  EXPECT_TRUE(ScreenShows(60, 110, kMenu1));

  // Hotspot 1 goes to menu 2; its quit flag (TRUE) is ignored for a menu change.
  ClickAt(60, 45);
  ASSERT_TRUE(ScreenShows(250, 200, kMenu2)) << Output();
  EXPECT_TRUE(runner_.Running());
  // Menu 2 has a hotspot under the pointer too; it lights only once the
  // mouse moves (the menu change cleared the hover state, and a click is
  // not a move).
  EXPECT_EQ(PixelAt(x_->Screenshot(), 60, 45), kMenu2);
  MoveTo(61, 45);
  ASSERT_TRUE(ScreenShows(60, 45, kMenu2Lit));
  MoveTo(200, 45);
  ASSERT_TRUE(ScreenShows(200, 45, kMenu2Lit));

  // Menu 2's hotspot starts the program and then closes the runner.
  ClickAt(200, 45);
  std::optional<int> status = runner_.Wait(15s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(ArgsOf("second"), "[second]\n");
  EXPECT_EQ(Output().find("Loading config file"), std::string::npos) << Output();
}

TEST_P(RunnerGuiTest, TheStartUpSoundPlaysOnceTheMenuIsUp) {
  const std::string raw = dir_ + "/audio.raw";
  zm::testing::WriteToneWave(dir_ + "/startup.wav", 0.5);
  StartRunner({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
  // SDL's disk driver writes what the device plays.
  EXPECT_TRUE(guitest::WaitUntil([&] { return zm::testing::LoudSamples(raw) > 1000; }, 15s))
      << Output();
}

TEST_P(RunnerGuiTest, KeysAloneChangeTheMenuAndLaunch) {
  StartRunner();
  // Menu 1 in reading order: the menu change, then the program. From
  // nothing, Shift+Tab starts at the last.
  ASSERT_TRUE(x_->Key("shift+Tab"));
  ASSERT_TRUE(ScreenShows(60, 110, kMenu1Lit)) << Output();
  EXPECT_EQ(PixelAt(x_->Screenshot(), 60, 45), kMenu1);
  ASSERT_TRUE(x_->Key("Return"));
  EXPECT_EQ(ArgsOf("alpha"), "[alpha]\n[two words]\n") << Output();
  EXPECT_TRUE(runner_.Running());

  // The launch repainted the menu and put the light out: Tab starts again.
  ASSERT_TRUE(x_->Key("Tab"));
  ASSERT_TRUE(ScreenShows(60, 45, kMenu1Lit));
  ASSERT_TRUE(x_->Key("space"));
  ASSERT_TRUE(ScreenShows(250, 200, kMenu2)) << Output();
  // Menu 2: the last hotspot starts the program and closes the runner.
  ASSERT_TRUE(x_->Key("End"));
  ASSERT_TRUE(ScreenShows(200, 45, kMenu2Lit));
  ASSERT_TRUE(x_->Key("Return"));
  std::optional<int> status = runner_.Wait(15s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(ArgsOf("second"), "[second]\n");
}

TEST_P(RunnerGuiTest, AtTwiceTheScaleAHoverLightsTheHotspotUnderIt) {
  StartRunner({{"ZELOMAR_SCALE", "2"}});
  EXPECT_EQ(view_.client.w, 2 * kWidth);
  EXPECT_EQ(view_.client.h, 2 * kHeight);
  ClickAt(500, 400);  // activates; no hotspot there
  // Screen (2x, 2y) is picture (x, y): the hotspot's last pixel lights it,
  // the pixel past it does not.
  MoveTo(2 * 139, 2 * 69);
  ASSERT_TRUE(ScreenShows(2 * 60, 2 * 45, kMenu1Lit)) << Output();
  const guitest::Image shot = x_->Screenshot();
  EXPECT_EQ(PixelAt(shot, 2 * 20, 2 * 20), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 2 * 140 - 1, 2 * 70 - 1), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 2 * 20 - 1, 2 * 20), kMenu1);
  EXPECT_EQ(PixelAt(shot, 2 * 140, 2 * 45), kMenu1);
  MoveTo(2 * 140, 2 * 69);
  ASSERT_TRUE(ScreenShows(2 * 60, 2 * 45, kMenu1));
}

TEST_P(RunnerGuiTest, ALinkToTheRunnerWorksOnItsTargetsFolderAndSaysItHoldsNoMenu) {
  // Installed elsewhere, linked into the project: the runner's folder is
  // the one its file really is in, which holds no pictures.
  zm::testing::TempDir installed{"runner_installed"};
  std::filesystem::copy_file(ZELOMAR_PATH, installed / "zelomar");
  ASSERT_EQ(chmod((installed / "zelomar").c_str(), 0755), 0);
  std::filesystem::create_symlink(installed / "zelomar", dir_ + "/menu-link");
  const std::string folder = std::filesystem::canonical(installed.Path()).string() + "/";
  runner_ =
      x_->Start({dir_ + "/menu-link"}, {{"SDL_AUDIODRIVER", "dummy"}}, dir_, dir_ + "/zelomar.out");
  const std::string line =
      "zelomar: " + folder + " holds no menu1.bmp, so there is no menu to show\n";
  EXPECT_TRUE(guitest::WaitUntil([&] { return Output() == line; }, 20s)) << Output();
  EXPECT_TRUE(runner_.Running());  // the window stays, as it always has
}

INSTANTIATE_TEST_SUITE_P(Desktops, RunnerGuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

// What a machine may lack: on the bare server alone.
class RunnerBareGuiTest : public RunnerGuiTest {};

// ALSA would print a screenful of configuration errors; the runner says it
// in one line. ALSA_CARD names a card no machine has.
TEST_P(RunnerBareGuiTest, WithoutASoundCardOneLineSaysSo) {
  zm::testing::WriteToneWave(dir_ + "/startup.wav", 0.5);
  StartRunner({{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "ZelomarNoSuchCard"}});
  ASSERT_TRUE(guitest::WaitUntil([&] { return !Output().empty(); }, 15s)) << "nothing said";
  const std::string output = Output();
  EXPECT_TRUE(output.starts_with("zelomar: no sound device, so the menu plays no sounds ("))
      << output;
  EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
  EXPECT_TRUE(runner_.Running());
}

// An opener's failure shows only in its exit status, after the hotspot
// has closed the menu: the runner still says it, then ends as asked.
TEST_P(RunnerBareGuiTest, AnOpenerThatFailsIsReportedAfterTheMenuQuits) {
  WriteText(dir_ + "/zelomar.ini",
            "[Rectangles1]\r\n1=20,20,140,70\r\n[Executable1]\r\n1=doc.txt\r\n"
            "[QuitAfterExecute1]\r\n1=TRUE\r\n[General]\r\nTitle=Runner GUI test\r\n");
  WriteText(dir_ + "/doc.txt", "text");
  // As xdg-open ends when no program opens this kind of file.
  WriteText(dir_ + "/no-handler", "#!/bin/sh\nsleep 0.3\nexit 3\n");
  ASSERT_EQ(chmod((dir_ + "/no-handler").c_str(), 0755), 0);
  StartRunner({{"ZELOMAR_OPENER", dir_ + "/no-handler"}});
  ClickAt(60, 45);
  ASSERT_TRUE(x_->FindWindow("doc.txt", 10s)) << "no message box; output:\n" << Output();
  EXPECT_TRUE(runner_.Running());
  ASSERT_TRUE(x_->Key("Return"));
  const std::optional<int> status = runner_.Wait(10s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0) << Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, RunnerBareGuiTest, ::testing::Values(false),
                         [](const auto&) { return "BareX"; });

TEST(RunnerCommandLine, WhatCannotBeUsedIsNamedAndEndsWithTwo) {
  zm::testing::TempDir temp{"runner_args"};
  const std::string dir = temp.Path().string();
  WriteText(temp / "menu1.bmp", "not a folder");
  const struct {
    std::string argument;
    std::string error;
  } cases[] = {
      {"--loud", "zelomar: unknown option \"--loud\" (usage: zelomar [--mute] [FOLDER])\n"},
      {dir + "/gone",
       "zelomar: cannot show the menus in " + dir + "/gone: No such file or directory\n"},
      {dir + "/menu1.bmp",
       "zelomar: cannot show the menus in " + dir + "/menu1.bmp: Not a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    std::filesystem::remove(temp / "err.txt");
    guitest::Process p =
        guitest::StartProcess({ZELOMAR_PATH, c.argument}, {}, dir, dir + "/err.txt");
    const std::optional<int> status = p.Wait(20s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 2);
    EXPECT_EQ(ReadText(dir + "/err.txt"), c.error);
  }
}

}  // namespace
