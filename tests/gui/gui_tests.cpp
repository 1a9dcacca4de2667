// Real windows under Xvfb, without and with a window manager: the probe
// program on the desktop backend shows its picture at the exact client size,
// gets real pointer and key input, plays sound through SDL, and runs a
// message box, a context menu and a dialog with controls.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/gui/gui_harness.h"
#include "tests/gui/probe_picture.h"
#include "tests/gui/session_test.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_wave.h"

namespace {

using namespace std::chrono_literals;
using guitest::Rect;

constexpr int kEdge = 2, kMenu = 19;  // the backend's fixed metrics

bool HasLine(const std::string& log, const std::string& line) {
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (l == line) return true;
  return false;
}

class GuiTest : public guitest::SessionTest {
 protected:
  // Starts the probe and waits for its window and first paint.
  void StartProbe(std::vector<std::string> extra = {}, const guitest::Env& env = {}) {
    std::vector<std::string> argv{GUI_PROBE_PATH,
                                  "--log",
                                  log_,
                                  "--size",
                                  std::to_string(width_) + "x" + std::to_string(height_),
                                  "--at",
                                  "40,30"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    probe_ = x_->Start(argv, env, dir_, dir_ + "/probe.out");
    window_ = x_->FindWindow("Zelomar probe", 20s);
    ASSERT_TRUE(window_) << "no probe window; output:\n"
                         << zm::testing::ReadText(dir_ + "/probe.out");
    ASSERT_TRUE(WaitForLog("erase"));
    auto r = x_->ClientGeometry(*window_);
    ASSERT_TRUE(r);
    client_ = *r;
  }

  bool WaitForLog(const std::string& line, std::chrono::milliseconds timeout = 10s) {
    return guitest::WaitUntil([&] { return HasLine(Log(), line); }, timeout);
  }
  std::string Log() { return zm::testing::ReadText(log_); }

  // Moves the pointer to a client point of the probe window.
  void MoveTo(int x, int y) { ASSERT_TRUE(x_->MouseMove(client_.x + x, client_.y + y)); }

  // Opens the probe's context menu at a client point and picks entry 1, 2 or 3.
  void PickFromContextMenu(int px, int py, int entry) {
    MoveTo(px, py);
    ASSERT_TRUE(x_->Click(3));
    ASSERT_TRUE(WaitForLog("context " + std::to_string(client_.x + px) + " " +
                           std::to_string(client_.y + py)));
    guitest::WaitUntil([] { return false; }, 300ms);  // the menu maps
    for (int i = 0; i < entry; ++i) ASSERT_TRUE(x_->Key("Down"));
    ASSERT_TRUE(x_->Key("Return"));
  }

  const std::string log_ = dir_ + "/probe.log";
  guitest::Process probe_;
  std::optional<unsigned long> window_;
  Rect client_;
  int width_ = 200, height_ = 120;
};

// Stands for any colour in an expected picture (screen pixels have no top byte).
constexpr uint32_t kAnyColour = 0xFF000000;

// Takes screenshots until every pixel of the client area is what `expected`
// says (screen coordinates within the client area); returns the wrong ones.
int WrongPixels(guitest::XSession& x, const Rect& client,
                const std::function<uint32_t(int, int)>& expected) {
  int wrong = -1;
  guitest::WaitUntil(
      [&] {
        guitest::Image shot = x.Screenshot();
        if (!shot.Contains(client.x, client.y) ||
            !shot.Contains(client.x + client.w - 1, client.y + client.h - 1))
          return false;
        wrong = 0;
        for (int y = 0; y < client.h; ++y)
          for (int x = 0; x < client.w; ++x)
            if (const uint32_t want = expected(x, y); want != kAnyColour)
              wrong += shot.At(client.x + x, client.y + y) != want;
        return wrong == 0;
      },
      5s);
  return wrong;
}

TEST_P(GuiTest, PictureFillsTheExactClientAreaWhereAsked) {
  StartProbe();
  EXPECT_EQ(client_.w, width_);
  EXPECT_EQ(client_.h, height_);
  // The frame's outer corner was asked at (40, 30); the client area sits
  // inside the frame insets, whatever decorations a window manager adds.
  EXPECT_EQ(client_.x, 40 + kEdge);
  EXPECT_EQ(client_.y, 30 + kEdge + kMenu);

  // The probe has painted its surface; the X server shows it a moment later.
  EXPECT_EQ(
      WrongPixels(*x_, client_, [&](int x, int y) { return ProbeColourAt(x, y, width_, height_); }),
      0);
  const guitest::Image shot = x_->Screenshot();
  auto found = guitest::FindPattern(
      shot, width_, height_, [&](int x, int y) { return ProbeColourAt(x, y, width_, height_); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->x, client_.x);
  EXPECT_EQ(found->y, client_.y);
}

TEST_P(GuiTest, AtTwiceTheScaleEachPicturePixelIsATwoByTwoBlock) {
  // A desktop of 192 dots per inch asks for twice the size.
  ASSERT_TRUE(x_->SetResources("Xft.dpi:\t192\n"));
  StartProbe();
  EXPECT_EQ(client_.w, 2 * width_);
  EXPECT_EQ(client_.h, 2 * height_);
  EXPECT_EQ(client_.x, 40 + kEdge);
  EXPECT_EQ(client_.y, 30 + kEdge + kMenu);
  EXPECT_EQ(WrongPixels(*x_, client_,
                        [&](int x, int y) { return ProbeColourAt(x / 2, y / 2, width_, height_); }),
            0);
  // The pointer arrives in picture pixels.
  MoveTo(2 * 30 + 1, 2 * 20);
  EXPECT_TRUE(WaitForLog("move 30 20"));
  MoveTo(2 * width_ - 1, 2 * height_ - 1);
  EXPECT_TRUE(WaitForLog("move " + std::to_string(width_ - 1) + " " + std::to_string(height_ - 1)));
}

TEST_P(GuiTest, APictureLargerThanTheScreenIsShownWholeScaledDown) {
  x_ = std::make_unique<guitest::XSession>(
      guitest::XSession::Options{.windowManager = GetParam(), .width = 640, .height = 480});
  ASSERT_TRUE(x_->Ready()) << x_->Error();
  width_ = 800;
  height_ = 600;
  StartProbe();
  // All of it on the screen, in the picture's proportions.
  EXPECT_GE(client_.x, 0);
  EXPECT_GE(client_.y, 0);
  EXPECT_LE(client_.x + client_.w, 640);
  EXPECT_LE(client_.y + client_.h, 480);
  EXPECT_GT(client_.h, 400);
  EXPECT_NEAR(client_.w * 600, client_.h * 800, 800);
  // Each quadrant shows in its colour; only the pixels that straddle the
  // middle lines are mixed.
  const int midX = client_.w * 400 / 800, midY = client_.h * 300 / 600;
  EXPECT_EQ(WrongPixels(*x_, client_,
                        [&](int x, int y) {
                          if (x == midX || y == midY) return kAnyColour;
                          return ProbeColourAt(x * 800 / client_.w, y * 600 / client_.h, 800, 600);
                        }),
            0);
  // The pointer maps back to the picture's pixels, corner to corner.
  MoveTo(0, 0);
  EXPECT_TRUE(WaitForLog("move 0 0"));
  MoveTo(client_.w - 1, client_.h - 1);
  EXPECT_TRUE(WaitForLog("move 799 599"));
  // A double-click too.
  ASSERT_EQ(x_->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
  EXPECT_TRUE(WaitForLog("ldblclk 799 599"));
}

TEST_P(GuiTest, PointerMovesAndClicksArriveInClientCoordinates) {
  StartProbe();
  MoveTo(30, 20);
  EXPECT_TRUE(WaitForLog("move 30 20"));
  ASSERT_TRUE(x_->Click(1));
  ASSERT_TRUE(WaitForLog("lup 30 20"));
  std::string log = Log();
  size_t down = log.find("ldown 30 20\n");
  ASSERT_NE(down, std::string::npos);
  // The window was activated (on showing, or by the press) before the press.
  size_t activated = std::min(log.find("activate 1\n"), log.find("activate 2\n"));
  EXPECT_LT(activated, down);

  // A release outside the window does not reach it, as without capture.
  MoveTo(150, 100);
  ASSERT_TRUE(WaitForLog("move 150 100"));
  ASSERT_TRUE(x_->MouseDown(1));
  ASSERT_TRUE(WaitForLog("ldown 150 100"));
  ASSERT_TRUE(x_->MouseMove(client_.x + width_ + 100, client_.y + height_ + 100));
  ASSERT_TRUE(x_->MouseUp(1));
  MoveTo(10, 10);
  ASSERT_TRUE(WaitForLog("move 10 10"));
  EXPECT_EQ(Log().find("lup 150 100"), std::string::npos);
  EXPECT_EQ(Log().find("lup " + std::to_string(width_ + 100)), std::string::npos);
}

// The lines of the log that start with one of `prefixes`, in order.
std::vector<std::string> LinesStarting(const std::string& log,
                                       const std::vector<std::string>& prefixes) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    for (const std::string& p : prefixes)
      if (l.starts_with(p)) lines.push_back(l);
  return lines;
}

TEST_P(GuiTest, DoubleClickAndEditingKeysArriveAsOnWindows) {
  StartProbe();
  MoveTo(30, 20);
  ASSERT_TRUE(WaitForLog("move 30 20"));
  ASSERT_EQ(x_->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
  ASSERT_TRUE(WaitForLog("ldblclk 30 20"));
  ASSERT_TRUE(guitest::WaitUntil([&] { return LinesStarting(Log(), {"lup"}).size() == 2; }, 5s));
  // The second press is the double-click, not another press.
  EXPECT_EQ(LinesStarting(Log(), {"ldown", "lup", "ldblclk"}),
            (std::vector<std::string>{"ldown 30 20", "lup 30 20", "ldblclk 30 20", "lup 30 20"}));

  // Each key with its modifiers (Shift 1, Control 2), none eaten on the way.
  const std::pair<const char*, const char*> keys[] = {
      {"Tab", "key 9 0"},       {"shift+Tab", "key 9 1"},    {"Left", "key 37 0"},
      {"shift+Up", "key 38 1"}, {"shift+Right", "key 39 1"}, {"Down", "key 40 0"},
      {"Delete", "key 46 0"},   {"ctrl+z", "key 90 2"},      {"ctrl+y", "key 89 2"},
      {"c", "pointer 1"},       {"c", "pointer 2"}};
  for (const auto& [key, line] : keys) {
    ASSERT_TRUE(x_->Key(key));
    EXPECT_TRUE(WaitForLog(line)) << key;
  }
  EXPECT_FALSE(HasLine(Log(), "cancel"));
  EXPECT_FALSE(HasLine(Log(), "ok"));
  // What the window leaves of Return is still OK.
  ASSERT_TRUE(x_->Key("Return"));
  std::optional<int> status = probe_.Wait(15s);
  ASSERT_TRUE(status) << "the probe did not end";
  EXPECT_TRUE(HasLine(Log(), "key 13 0"));
  EXPECT_TRUE(HasLine(Log(), "end 1"));
}

TEST_P(GuiTest, EscapeEndsTheProgram) {
  StartProbe();
  MoveTo(5, 5);
  ASSERT_TRUE(x_->Key("Escape"));
  std::optional<int> status = probe_.Wait(15s);
  ASSERT_TRUE(status) << "the probe did not end";
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(HasLine(Log(), "cancel"));
  EXPECT_TRUE(HasLine(Log(), "end 2"));
}

// FC_DEBUG makes fontconfig say on standard output when it reads its
// configuration, which it does when the toolkit first loads a font.
TEST_P(GuiTest, FontsAreReadOnlyOnceSomethingDrawsText) {
  constexpr const char* kFontsRead = "Loading config file";
  auto output = [&] { return zm::testing::ReadText(dir_ + "/probe.out"); };
  // A picture window, pointer input and the end: no text anywhere.
  StartProbe({}, {{"FC_DEBUG", "1024"}});
  MoveTo(20, 20);
  ASSERT_TRUE(x_->Click(1));
  ASSERT_TRUE(WaitForLog("lup 20 20"));
  ASSERT_TRUE(x_->Key("Escape"));
  ASSERT_EQ(probe_.Wait(15s), std::optional<int>(0));
  EXPECT_EQ(output().find(kFontsRead), std::string::npos) << output();

  // The context menu's entries are text.
  StartProbe({}, {{"FC_DEBUG", "1024"}});
  PickFromContextMenu(60, 40, 1);
  ASSERT_TRUE(WaitForLog("command 40001"));
  ASSERT_TRUE(x_->Key("Return"));
  ASSERT_TRUE(WaitForLog("messagebox 6"));
  ASSERT_TRUE(x_->Key("Escape"));
  ASSERT_EQ(probe_.Wait(15s), std::optional<int>(0));
  EXPECT_NE(output().find(kFontsRead), std::string::npos);
}

TEST_P(GuiTest, ClickPlaysTheWaveThroughSdl) {
  std::string wav = dir_ + "/tone.wav", raw = dir_ + "/audio.raw";
  zm::testing::WriteToneWave(wav, 0.5);
  StartProbe({"--wav", wav}, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
  MoveTo(20, 20);
  ASSERT_TRUE(x_->Click(1));
  ASSERT_TRUE(WaitForLog("lup 20 20"));
  // The disk driver writes what the device plays.
  auto loudSamples = [&] { return zm::testing::LoudSamples(raw); };
  EXPECT_TRUE(guitest::WaitUntil([&] { return loudSamples() > 1000; }, 15s))
      << "loud samples: " << loudSamples();
}

TEST_P(GuiTest, MissingSoundFileIsSilentAndHarmless) {
  std::string raw = dir_ + "/audio.raw";
  StartProbe({"--wav", dir_ + "/missing.wav"},
             {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw}});
  MoveTo(20, 20);
  ASSERT_TRUE(x_->Click(1));
  ASSERT_TRUE(WaitForLog("lup 20 20"));
  MoveTo(21, 21);
  EXPECT_TRUE(WaitForLog("move 21 21"));
  ASSERT_TRUE(x_->Key("Escape"));
  EXPECT_EQ(probe_.Wait(15s), std::optional<int>(0));
}

TEST_P(GuiTest, MessageBoxFromTheContextMenuIsModalAndAnswers) {
  width_ = 400;
  height_ = 300;
  StartProbe();
  PickFromContextMenu(100, 60, 1);
  ASSERT_TRUE(WaitForLog("command 40001"));
  // The box is captioned with the program's name.
  ASSERT_TRUE(x_->FindWindow("gui_probe", 10s));
  // The main window takes no input while the box is up.
  MoveTo(390, 290);
  ASSERT_TRUE(x_->Click(1));
  guitest::WaitUntil([] { return false; }, 500ms);
  EXPECT_EQ(Log().find("ldown 390 290"), std::string::npos);
  ASSERT_TRUE(x_->Key("Return"));
  ASSERT_TRUE(WaitForLog("messagebox 6"));  // Yes is the default button
  EXPECT_TRUE(guitest::WaitUntil([&] { return !x_->WindowVisible("gui_probe"); }, 5s));
  // And takes it again afterwards.
  MoveTo(380, 280);
  ASSERT_TRUE(x_->Click(1));
  EXPECT_TRUE(WaitForLog("lup 380 280"));
}

TEST_P(GuiTest, DialogControlsTakeTypingWithinTheirLimit) {
  StartProbe();
  PickFromContextMenu(60, 40, 2);
  ASSERT_TRUE(WaitForLog("command 40002"));
  ASSERT_TRUE(x_->FindWindow("Probe dialog", 10s));
  ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == "Probe dialog"; }, 5s))
      << "focus: " << x_->FocusedWindowName();
  // The edit control has the focus and takes at most 5 characters.
  ASSERT_TRUE(x_->Type("abcdefgh"));
  ASSERT_TRUE(x_->Key("Tab"));
  ASSERT_TRUE(x_->Key("space"));
  ASSERT_TRUE(x_->Key("Return"));
  EXPECT_TRUE(WaitForLog("dialog 1 text=abcde check=1")) << Log();
}

TEST_P(GuiTest, TheTypingLimitCountsBytesAndNeverSplitsALetter) {
  StartProbe();
  PickFromContextMenu(60, 40, 2);
  ASSERT_TRUE(WaitForLog("command 40002"));
  ASSERT_TRUE(x_->FindWindow("Probe dialog", 10s));
  ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == "Probe dialog"; }, 5s))
      << "focus: " << x_->FocusedWindowName();
  // Two bytes each: the third would pass the limit of 5 bytes, which the
  // check on OK counts.
  ASSERT_TRUE(x_->Type("\xC3\xA9\xC3\xA9\xC3\xA9"));
  ASSERT_TRUE(x_->Key("Return"));
  EXPECT_TRUE(WaitForLog("dialog 1 text=\xC3\xA9\xC3\xA9 check=0")) << Log();
}

TEST_P(GuiTest, OpenFileDialogAddsTheExtensionAndMovesToTheFolder) {
  std::string sub = dir_ + "/pics";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  std::ofstream(sub + "/menu3h.bmp") << "BM";
  StartProbe();
  PickFromContextMenu(60, 40, 3);
  ASSERT_TRUE(WaitForLog("command 40003"));
  ASSERT_TRUE(x_->FindWindow("Open", 10s));
  ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == "Open"; }, 5s));
  // A name without extension gets the default one; the chooser starts in
  // the current directory.
  ASSERT_TRUE(x_->Type("pics/menu3h"));
  ASSERT_TRUE(x_->Key("Return"));
  char real[4096];
  ASSERT_TRUE(realpath(sub.c_str(), real));
  std::string folder = real;
  EXPECT_TRUE(WaitForLog("open " + folder + "/menu3h.bmp cwd=" + folder)) << Log();
}

TEST_P(GuiTest, OpenFileDialogKeepsTheNameOfALinkChosen) {
  std::string sub = dir_ + "/pics";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  std::ofstream(sub + "/menu3h.bmp") << "BM";
  ASSERT_EQ(symlink("pics/menu3h.bmp", (dir_ + "/menu7h.bmp").c_str()), 0);
  StartProbe();
  PickFromContextMenu(60, 40, 3);
  ASSERT_TRUE(WaitForLog("command 40003"));
  ASSERT_TRUE(x_->FindWindow("Open", 10s));
  ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == "Open"; }, 5s));
  ASSERT_TRUE(x_->Type("menu7h.bmp"));
  ASSERT_TRUE(x_->Key("Return"));
  char real[4096];
  ASSERT_TRUE(realpath(dir_.c_str(), real));
  const std::string folder = real;
  // The name the user chose, not the file it links to.
  EXPECT_TRUE(WaitForLog("open " + folder + "/menu7h.bmp cwd=" + folder)) << Log();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, GuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "openbox" : "bare"; });

TEST(GuiNoDisplay, SaysSoAndFailsInsteadOfCrashing) {
  zm::testing::TempDir temp{"gui-nodisplay"};
  const std::string dir = temp.Path().string(), err = dir + "/err.txt";
  guitest::Process p = guitest::StartProcess({"env", "-u", "DISPLAY", "ASAN_OPTIONS=detect_leaks=0",
                                              GUI_PROBE_PATH, "--log", dir + "/log"},
                                             {}, {}, err);
  std::optional<int> status = p.Wait(20s);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, 2);
  EXPECT_EQ(zm::testing::ReadText(err),
            "gui_probe: no display to show a window on (DISPLAY is not set or cannot be "
            "opened)\n");
}

}  // namespace
