// The real zelomar.exe under Wine on Xvfb with openbox, driven by real
// pointer and key input: the client area is the picture's size and shows
// every pixel of menu 1 as the file holds it; a hover lights exactly the
// hotspot's rectangle; clicks start a Windows program with its arguments
// split exactly as written, refuse a batch file whose parameters the
// command interpreter would read as more, change the menu, and quit after
// a launch, and refuse shortcuts and links that would carry the batch
// file's commands past that rule; the keys alone do the same, after the window was minimised and
// restored.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/test_bmp.h"
#include "tests/wine_gui/wine_session.h"

namespace {

using namespace std::chrono_literals;
using zm::testing::ReadText;
using zm::testing::WriteText;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu2 = 0x20A040, kMenu2Lit = 0xC020C0;
constexpr const char* kTitle = "Runner under Wine";

// Menu 1 and its highlight differ in every pixel, so a pixel in the wrong
// place or a row off by one shows.
uint32_t Menu1(int x, int y) {
  return (static_cast<uint32_t>(x * 3 & 0xFF) << 16) | (static_cast<uint32_t>(y * 5 & 0xFF) << 8) |
         0x40;
}
uint32_t Menu1Lit(int x, int y) {
  return 0xF0E000 | static_cast<uint32_t>((x + 2 * y) & 0xFF);
}

struct Box {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};
constexpr Box kToMenu2{20, 20, 140, 70};

// Hotspots 2 to 6 of menu 1: the parameters as the hotspot holds them and
// the arguments the program must get (its first names the record).
struct LaunchCase {
  Box box;
  const char* parameters;
  const char* arguments;
};
const LaunchCase kLaunches[] = {
    {{10, 100, 60, 130}, "q1 one \"two words\"", "[q1]\n[one]\n[two words]\n"},
    {{70, 100, 120, 130}, "q2 \"\" x", "[q2]\n[]\n[x]\n"},
    {{130, 100, 180, 130}, "q3 \"c:\\dir\\\\\" y", "[q3]\n[c:\\dir\\]\n[y]\n"},
    {{190, 100, 240, 130}, "q4 a\\\\\\\"b c\\d", "[q4]\n[a\\\"b]\n[c\\d]\n"},
    {{250, 100, 300, 130}, "q5 \"say \"\"hi\"\"\" \xC3\xBC", "[q5]\n[say \"hi\"]\n[\xC3\xBC]\n"},
};
// Hotspot 7 starts the batch file plainly; hotspot 8 holds "&" in its parameters.
constexpr Box kBatch{10, 150, 60, 180};
constexpr Box kRefusedBatch{70, 150, 120, 180};
// Hotspots 9 to 11 try to carry the same past the rule: a shortcut to the
// batch file, a shortcut to the command interpreter, and a link the shell
// decodes to the batch file. Each is refused with a box titled by its name.
struct Bypass {
  Box box;
  const char* name;  // the hotspot's file, before the folder's URL is known
};
const Bypass kBypasses[] = {{{130, 150, 180, 180}, "run.lnk"},
                            {{190, 150, 240, 180}, "shell.lnk"},
                            {{250, 150, 300, 180}, "url"}};
constexpr const char* kPwned = " & echo pwned>pwned.txt";

class WineRunnerTest : public winetest::WineSessionTest {
 protected:
  void SetUp() override {
    WineSessionTest::SetUp();
    if (HasFatalFailure()) return;
    CopyProgram("runner/zelomar.exe", "zelomar.exe");
    std::filesystem::copy_file(RECORD_ARGS_PATH, dir_ + "/record_args.exe");
    zm::testing::WriteBytes(dir_ + "/menu1.bmp", zm::testing::MakeBmp24(kWidth, kHeight, Menu1));
    zm::testing::WriteBytes(dir_ + "/menu1h.bmp",
                            zm::testing::MakeBmp24(kWidth, kHeight, Menu1Lit));
    zm::testing::WriteBytes(dir_ + "/menu2.bmp",
                            zm::testing::MakeSolidBmp24(kWidth, kHeight, kMenu2));
    zm::testing::WriteBytes(dir_ + "/menu2h.bmp",
                            zm::testing::MakeSolidBmp24(kWidth, kHeight, kMenu2Lit));
    WriteText(dir_ + "/run.bat", "@echo ran %1> bat-%1.txt\r\n");
    MakeLink("run.lnk", WindowsDir() + "\\run.bat", "");
    MakeLink("shell.lnk", "C:\\windows\\system32\\cmd.exe", "/c echo");
    std::string ini = "[Rectangles1]\r\n1=20,20,140,70\r\n";
    std::string actions = "[Executable1]\r\n1=_menu2\r\n";
    int n = 2;
    for (const LaunchCase& c : kLaunches) {
      ini += std::to_string(n) + "=" + Rect(c.box) + "\r\n";
      actions += std::to_string(n) + "=record_args.exe " + c.parameters + "\r\n";
      ++n;
    }
    ini += "7=" + Rect(kBatch) + "\r\n8=" + Rect(kRefusedBatch) + "\r\n";
    actions += "7=run.bat q7\r\n8=run.bat q8 & echo more> more.txt\r\n";
    n = 9;
    for (const Bypass& b : kBypasses) {
      ini += std::to_string(n) + "=" + Rect(b.box) + "\r\n";
      actions += std::to_string(n++) + "=" + BypassName(b) + kPwned + "\r\n";
    }
    WriteText(dir_ + "/zelomar.ini", ini + actions + "[QuitAfterExecute1]\r\n1=TRUE\r\n" +
                                         "[Rectangles2]\r\n1=180,20,300,70\r\n" +
                                         "[Executable2]\r\n1=record_args.exe last\r\n" +
                                         "[QuitAfterExecute2]\r\n1=TRUE\r\n" +
                                         "[General]\r\nTitle=" + kTitle + "\r\n");
  }

  // The folder as Windows sees it under Wine (drive Z: is the root).
  std::string WindowsDir() const {
    std::string dir = "Z:" + dir_;
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
  }
  std::string BypassName(const Bypass& b) const {
    if (std::string(b.name) != "url") return b.name;
    std::string url = "file:///Z:" + dir_ + "/run%2Ebat";
    return url;
  }
  // On this session's display: Wine's server outlives the program a moment,
  // and the runner started next joins it and its display.
  void MakeLink(const std::string& link, const std::string& target, const std::string& arguments) {
    guitest::Process made =
        StartWine({MAKE_LINK_PATH, WindowsDir() + "\\" + link, target, arguments}, dir_,
                  dir_ + "/make_link.out");
    const std::optional<int> status = made.Wait(60s);
    ASSERT_TRUE(status && *status == 0) << "make_link " << link;
  }

  static std::string Rect(const Box& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) +
           "," + std::to_string(b.bottom);
  }

  void StartRunner(int scale = 1) {
    runner_ = StartWine({dir_ + "/zelomar.exe"}, dir_, dir_ + "/zelomar.out",
                        {{"ZELOMAR_SCALE", std::to_string(scale)}});
    auto window = x_->FindWindow(kTitle, 90s);
    ASSERT_TRUE(window) << "no runner window; output:\n" << Output();
    std::optional<guitest::Rect> r;
    // The window manager places the window in its own time.
    guitest::WaitUntil([&] { return (r = x_->ClientGeometry(*window)) && r->w == kWidth * scale; },
                       10s);
    ASSERT_TRUE(r);
    view_ = {x_.get(), *r};
    ASSERT_TRUE(view_.Shows(250 * scale, 200 * scale, Menu1(250, 200), 30s))
        << "menu 1 was not painted";
  }

  std::string Output() { return ReadText(dir_ + "/zelomar.out"); }
  // Waits for a record to be written whole: every record ends its last line,
  // and the command interpreter creates its file, then writes the text and
  // the line end apart.
  std::string Record(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    std::string text;
    guitest::WaitUntil(
        [&] { return std::filesystem::exists(path) && (text = ReadText(path)).ends_with('\n'); },
        20s);
    return text;
  }

  // Client pixels that differ from `expected`, with the first few named.
  // At a scale, each picture pixel is a block of scale x scale screen pixels.
  std::string Mismatches(const std::function<uint32_t(int, int)>& expected, int scale = 1) {
    const guitest::Image shot = x_->Screenshot();
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight * scale; ++y) {
      for (int x = 0; x < kWidth * scale; ++x) {
        const uint32_t got = view_.PixelAt(shot, x, y);
        if (got == expected(x / scale, y / scale)) continue;
        if (++wrong <= 3) {
          char text[80];
          std::snprintf(text, sizeof text, " (%d,%d) %06X not %06X", x, y, got,
                        expected(x / scale, y / scale));
          first += text;
        }
      }
    }
    return wrong ? std::to_string(wrong) + " pixels wrong:" + first : std::string();
  }

  void MoveTo(int x, int y) { ASSERT_TRUE(view_.MoveTo(x, y)); }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    ASSERT_TRUE(x_->Click(1));
  }

  guitest::Process runner_;
  guitest::ClientView view_;
};

TEST_F(WineRunnerTest, PixelsHoverLaunchesMenuChangeAndQuit) {
  StartRunner();
  EXPECT_EQ(view_.client.w, kWidth);
  EXPECT_EQ(view_.client.h, kHeight);
  EXPECT_EQ(Mismatches(Menu1), "");

  // A click on the bare picture activates the window and does nothing else.
  ClickAt(250, 220);
  MoveTo(kToMenu2.CentreX(), kToMenu2.CentreY());
  ASSERT_TRUE(view_.Shows(kToMenu2.CentreX(), kToMenu2.CentreY(),
                          Menu1Lit(kToMenu2.CentreX(), kToMenu2.CentreY())))
      << Output();
  EXPECT_EQ(Mismatches([](int x, int y) {
              return kToMenu2.Contains(x, y) ? Menu1Lit(x, y) : Menu1(x, y);
            }),
            "");
  MoveTo(250, 220);
  ASSERT_TRUE(view_.Shows(kToMenu2.CentreX(), kToMenu2.CentreY(),
                          Menu1(kToMenu2.CentreX(), kToMenu2.CentreY())));

  for (const LaunchCase& c : kLaunches) {
    SCOPED_TRACE(c.parameters);
    ClickAt(c.box.CentreX(), c.box.CentreY());
    const std::string tag(c.parameters, 2);
    EXPECT_EQ(Record("args-" + tag + ".txt"), c.arguments) << Output();
  }
  // The batch file runs through the command interpreter; with "&" in its
  ClickAt(kBatch.CentreX(), kBatch.CentreY());
  EXPECT_EQ(Record("bat-q7.txt"), "ran q7\r\n");
  // parameters it does not start at all, and a box says why.
  ClickAt(kRefusedBatch.CentreX(), kRefusedBatch.CentreY());
  ASSERT_TRUE(x_->FindWindow("run.bat", 30s)) << Output();
  ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == "run.bat"; }, 10s))
      << "focus: " << x_->FocusedWindowName();
  ASSERT_TRUE(x_->Key("Return"));
  ASSERT_TRUE(guitest::WaitUntil([&] { return !x_->WindowVisible("run.bat"); }, 10s));
  // Shortcuts and links are judged by what they start: each is refused.
  for (const Bypass& b : kBypasses) {
    const std::string title = BypassName(b);
    SCOPED_TRACE(title);
    ClickAt(b.box.CentreX(), b.box.CentreY());
    ASSERT_TRUE(x_->FindWindow(title, 30s)) << Output();
    ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == title; }, 10s))
        << "focus: " << x_->FocusedWindowName();
    ASSERT_TRUE(x_->Key("Return"));
    ASSERT_TRUE(guitest::WaitUntil([&] { return !x_->WindowVisible(title); }, 10s));
  }
  ClickAt(kToMenu2.CentreX(), kToMenu2.CentreY());
  ASSERT_TRUE(view_.Shows(250, 200, kMenu2)) << Output();
  EXPECT_TRUE(runner_.Running());

  // Menu 2's hotspot starts the program and then closes the runner.
  MoveTo(241, 45);
  ASSERT_TRUE(view_.Shows(240, 45, kMenu2Lit));
  ASSERT_TRUE(x_->Click(1));
  std::optional<int> status = runner_.Wait(30s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(Record("args-last.txt"), "[last]\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/bat-q8.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/more.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/pwned.txt"));
}

TEST_F(WineRunnerTest, KeysAloneChangeTheMenuAndLaunch) {
  StartRunner();
  // Minimised and restored, the window shows the menu again, every pixel.
  auto window = x_->FindWindow(kTitle, 1s);
  ASSERT_TRUE(window);
  ASSERT_EQ(x_->Xdotool({"windowminimize", "--sync", std::to_string(*window)}).status, 0);
  ASSERT_TRUE(guitest::WaitUntil([&] { return !x_->WindowVisible(kTitle); }, 10s));
  ASSERT_EQ(x_->Xdotool({"windowactivate", "--sync", std::to_string(*window)}).status, 0);
  ASSERT_TRUE(x_->FindWindow(kTitle, 10s));
  ASSERT_TRUE(view_.Shows(250, 200, Menu1(250, 200))) << Output();
  EXPECT_EQ(Mismatches(Menu1), "");
  ClickAt(250, 220);  // activates; no hotspot there
  // Reading order starts at the top: the menu change.
  ASSERT_TRUE(x_->Key("Tab"));
  ASSERT_TRUE(view_.Shows(kToMenu2.CentreX(), kToMenu2.CentreY(),
                          Menu1Lit(kToMenu2.CentreX(), kToMenu2.CentreY())))
      << Output();
  ASSERT_TRUE(x_->Key("Tab"));  // on to the first launch, below it
  const Box& first = kLaunches[0].box;
  ASSERT_TRUE(
      view_.Shows(first.CentreX(), first.CentreY(), Menu1Lit(first.CentreX(), first.CentreY())));
  ASSERT_TRUE(x_->Key("Return"));
  EXPECT_EQ(Record("args-q1.txt"), kLaunches[0].arguments) << Output();
  ASSERT_TRUE(x_->Key("Home"));
  ASSERT_TRUE(x_->Key("space"));
  ASSERT_TRUE(view_.Shows(250, 200, kMenu2)) << Output();
  ASSERT_TRUE(x_->Key("End"));
  ASSERT_TRUE(view_.Shows(240, 45, kMenu2Lit));
  ASSERT_TRUE(x_->Key("Return"));
  std::optional<int> status = runner_.Wait(30s);
  ASSERT_TRUE(status) << "the runner did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(Record("args-last.txt"), "[last]\n");
}

// ZELOMAR_SCALE as on Linux (the monitor's dots per inch otherwise).
TEST_F(WineRunnerTest, AtTwiceTheScaleEachPixelIsABlockAndHoversFindTheirHotspot) {
  StartRunner(2);
  EXPECT_EQ(view_.client.w, 2 * kWidth);
  EXPECT_EQ(view_.client.h, 2 * kHeight);
  EXPECT_EQ(Mismatches(Menu1, 2), "");
  ClickAt(500, 440);  // activates; no hotspot there
  MoveTo(2 * kToMenu2.right - 1, 2 * kToMenu2.bottom - 1);
  ASSERT_TRUE(view_.Shows(2 * kToMenu2.CentreX(), 2 * kToMenu2.CentreY(),
                          Menu1Lit(kToMenu2.CentreX(), kToMenu2.CentreY())))
      << Output();
  EXPECT_EQ(
      Mismatches(
          [](int x, int y) { return kToMenu2.Contains(x, y) ? Menu1Lit(x, y) : Menu1(x, y); }, 2),
      "");
}

}  // namespace
