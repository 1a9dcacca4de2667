// The real zelomar on a real X server (Xvfb, without and with openbox),
// driven by real pointer and key input: the client area is the picture's
// size, a hotspot lights up exactly over its rectangle and goes dark again,
// a click switches menus, another starts a program with its arguments, and a
// quit-after-execute click ends the runner with exit code 0; the keys alone
// do the same; at twice the scale the pointer still finds its hotspot.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/gui_harness.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu1 = 0x203080, kMenu1Lit = 0xF0E020;
constexpr uint32_t kMenu2 = 0x20A040, kMenu2Lit = 0xC020C0;
constexpr const char* kTitle = "Runner GUI test";

// A solid 24-bit bottom-up BMP with the 40-byte header.
void WriteSolidBmp(const std::string& path, uint32_t rgb) {
  const uint32_t stride = (kWidth * 3 + 3) & ~3u;
  const uint32_t pixelBytes = stride * kHeight;
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  b.push_back('B');
  b.push_back('M');
  u32(54 + pixelBytes);
  u32(0);
  u32(54);
  u32(40);
  u32(kWidth);
  u32(kHeight);
  u16(1);
  u16(24);
  u32(0);
  u32(pixelBytes);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      b.push_back(rgb & 0xFF);
      b.push_back((rgb >> 8) & 0xFF);
      b.push_back((rgb >> 16) & 0xFF);
    }
    b.resize(b.size() + stride - kWidth * 3, 0);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class RunnerGuiTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_ = guitest::MakeTempDir("runner_gui_");
    ASSERT_FALSE(dir_.empty());
    Stage();
    x_ = std::make_unique<guitest::XSession>(
        guitest::XSession::Options{.windowManager = GetParam()});
    ASSERT_TRUE(x_->Ready()) << x_->Error();
  }
  void TearDown() override {
    runner_ = guitest::Process();
    x_.reset();
    guitest::RemoveTree(dir_);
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
    env["SDL_AUDIODRIVER"] = "dummy";
    runner_ = x_->Start({dir_ + "/zelomar"}, env, dir_, dir_ + "/zelomar.out");
    auto window = x_->FindWindow(kTitle, 20s);
    ASSERT_TRUE(window) << "no runner window; output:\n" << Output();
    auto r = x_->ClientGeometry(*window);
    ASSERT_TRUE(r);
    client_ = *r;
    ASSERT_TRUE(ScreenShows(250, 200, kMenu1)) << "menu 1 was not painted";
  }

  std::string Output() { return guitest::ReadFile(dir_ + "/zelomar.out"); }
  // Waits for the program's record of its arguments.
  std::string ArgsOf(const std::string& first) {
    const std::string path = dir_ + "/args-" + first + ".txt";
    if (!guitest::WaitUntil([&] { return std::filesystem::exists(path); }, 10s)) return {};
    return guitest::ReadFile(path);
  }

  // A client pixel as on screen now.
  uint32_t PixelAt(const guitest::Image& shot, int x, int y) {
    return shot.At(client_.x + x, client_.y + y);
  }
  // Waits until the client pixel shows the colour.
  bool ScreenShows(int x, int y, uint32_t rgb) {
    return guitest::WaitUntil([&] { return PixelAt(x_->Screenshot(), x, y) == rgb; }, 10s);
  }

  // xdotool's synced move never returns when the pointer is already there.
  void MoveTo(int x, int y) {
    if (pointer_ && pointer_->first == x && pointer_->second == y) return;
    ASSERT_TRUE(x_->MouseMove(client_.x + x, client_.y + y));
    pointer_ = {x, y};
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(x_->Click(1));
  }

  std::string dir_;
  std::unique_ptr<guitest::XSession> x_;
  guitest::Process runner_;
  guitest::Rect client_;
  std::optional<std::pair<int, int>> pointer_;
};

TEST_P(RunnerGuiTest, ClientAreaIsThePictureSize) {
  StartRunner();
  EXPECT_EQ(client_.w, kWidth);
  EXPECT_EQ(client_.h, kHeight);
}

TEST_P(RunnerGuiTest, HighlightMenuChangeLaunchAndQuit) {
  StartRunner();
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

  ASSERT_TRUE(x_->Key("Tab"));  // round to the first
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
  EXPECT_EQ(client_.w, 2 * kWidth);
  EXPECT_EQ(client_.h, 2 * kHeight);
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

INSTANTIATE_TEST_SUITE_P(Desktops, RunnerGuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

TEST(RunnerCommandLine, AnUnknownOptionIsNamedAndEndsWithTwo) {
  const std::string dir = guitest::MakeTempDir("runner_args_");
  guitest::Process p = guitest::StartProcess({ZELOMAR_PATH, "--loud"}, {}, dir, dir + "/err.txt");
  const std::optional<int> status = p.Wait(20s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 2);
  EXPECT_EQ(guitest::ReadFile(dir + "/err.txt"),
            "zelomar: unknown option \"--loud\" (usage: zelomar [--mute])\n");
  guitest::RemoveTree(dir);
}

}  // namespace
