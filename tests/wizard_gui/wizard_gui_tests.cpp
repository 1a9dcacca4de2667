// The real zeloset on a real X server (Xvfb, without and with openbox),
// driven by real pointer and key input: the context menu opens a highlight
// picture, a drag draws the rubber band and asks what the hotspot does, the
// answers and the Configuration dialog land in zelomar.ini, and the real
// zelomar started in that folder shows the title and lights the hotspot.
// The edit mode: stored hotspots selected, moved, resized, deleted, nudged,
// undone and redone by the pointer and the keys (also on a picture scaled
// down to the screen), the pointer's shapes, and the runner afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/gui_harness.h"
#include "tests/gui/session_test.h"
#include "tests/gui/wizard_steps.h"
#include "tests/support/file_contents.h"
#include "tests/support/test_bmp.h"

namespace {

using namespace std::chrono_literals;
using zm::testing::MakeSolidBmp24;
using zm::testing::ReadText;
using zm::testing::WriteBytes;
using zm::testing::WriteText;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu1 = 0x203080, kMenu1Lit = 0xF0E020;
constexpr uint32_t kMenu2 = 0x20A040, kMenu2Lit = 0xC020C0;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr uint32_t kMenuFace = 0xC0C0C0;  // the toolkit's menus

// Entries of the context menu, counted as the keyboard walks them.
enum MenuEntry {
  kClear = 1,
  kConfigure,
  kOpenMenu1h,
  kOpenNext,
  kOpenSpecific,
  kClose,
  kEditHotspots,
  kProposeHotspots,
  kAcceptProposals,
};

class WizardGuiTest : public guitest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The project as an author has it: pictures only; the runner joins it later.
    WriteBytes(dir_ + "/menu1.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu1));
    WriteBytes(dir_ + "/menu1h.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu1Lit));
    WriteBytes(dir_ + "/menu2.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu2));
    WriteBytes(dir_ + "/menu2h.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu2Lit));
  }

  std::string Ini() { return ReadText(dir_ + "/zelomar.ini"); }
  std::string Output() { return ReadText(dir_ + "/program.out"); }

  // Waits for the window and notes its client area; with a size, waits
  // until the window has it (a window manager resizes in its own time).
  void Attach(const std::string& title, std::optional<std::pair<int, int>> size = {}) {
    auto window = x_->FindWindow(title, 20s);
    ASSERT_TRUE(window) << "no window \"" << title << "\"; output:\n" << Output();
    std::optional<guitest::Rect> r;
    guitest::WaitUntil(
        [&] {
          r = x_->ClientGeometry(*window);
          return r && (!size || (r->w == size->first && r->h == size->second));
        },
        10s);
    ASSERT_TRUE(r);
    view_ = {x_.get(), *r};
  }

  uint32_t PixelAt(const guitest::Image& shot, int x, int y) { return view_.PixelAt(shot, x, y); }
  bool ScreenShows(int x, int y, uint32_t rgb) { return view_.Shows(x, y, rgb); }
  void MoveTo(int x, int y) { ASSERT_TRUE(view_.MoveTo(x, y)); }
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) ASSERT_TRUE(x_->Key(key));
  }
  void WaitForFocus(const std::string& title) {
    ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == title; }, 10s))
        << "focus: " << x_->FocusedWindowName();
  }

  // Right-clicks at a client point and picks the entry with the keyboard.
  void PickFromContextMenu(MenuEntry entry) {
    MoveTo(kWidth - 120, 10);
    const guitest::Image before = x_->Screenshot();
    // The menu covers the picture below and to the right of the pointer. A
    // click that reaches a loaded server before the window is ready is
    // given once more.
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
      ASSERT_TRUE(x_->Click(3));
      shown = guitest::WaitUntil(
          [&] {
            const guitest::Image now = x_->Screenshot();
            int changed = 0, menuFace = 0;
            for (int dx = 4; dx < 100; dx += 8) {
              const uint32_t pixel = PixelAt(now, kWidth - 120 + dx, 14);
              changed += pixel != PixelAt(before, kWidth - 120 + dx, 14);
              menuFace += pixel == kMenuFace;
            }
            return changed > 6 || menuFace > 6;
          },
          8s);
    }
    ASSERT_TRUE(shown) << "no context menu";
    for (int i = 0; i < entry; ++i) ASSERT_TRUE(x_->Key("Down"));
    ASSERT_TRUE(x_->Key("Return"));
  }

  // Drags with the left button and waits for the hotspot dialog.
  void Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    ASSERT_TRUE(x_->MouseDown(1));
    MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    MoveTo(x1, y1);
    // The rubber band: a black outline with a white inside, over the picture.
    // The last frame reaches the end point; the server may show it later.
    ASSERT_TRUE(ScreenShows(x0, (y0 + y1) / 2, kBlack));
    ASSERT_TRUE(ScreenShows(x1 - 1, (y0 + y1) / 2, kBlack));
    guitest::Image shot = x_->Screenshot();
    EXPECT_EQ(PixelAt(shot, (x0 + x1) / 2, (y0 + y1) / 2 + 3), kWhite);
    EXPECT_EQ(PixelAt(shot, x1 + 5, y1 + 5), kMenu1Lit);
    ASSERT_TRUE(x_->MouseUp(1));
    ASSERT_TRUE(x_->FindWindow("Configure Highlight Actions", 10s)) << Output();
    WaitForFocus("Configure Highlight Actions");
  }

  // A dialog still on the screen would take the next click.
  void WaitGone(const std::string& title) {
    ASSERT_TRUE(guitest::WaitUntil([&] { return !x_->WindowVisible(title); }, 10s))
        << "\"" << title << "\" stays open";
  }

  bool IniHolds(const std::string& text) {
    return guitest::WaitUntil([&] { return Ini().find(text) != std::string::npos; }, 10s);
  }
  bool IniIs(const std::string& text) {
    return guitest::WaitUntil([&] { return Ini() == text; }, 10s);
  }

  // Presses at one client point, moves to another on the way and releases there.
  void DragFromTo(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    ASSERT_TRUE(x_->MouseDown(1));
    MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
    MoveTo(x1, y1);
    ASSERT_TRUE(x_->MouseUp(1));
  }

  // The pointer's shape once it is none of `seen` ("" if it stays one of them).
  std::string PointerImageOtherThan(const std::vector<std::string>& seen) {
    std::string image;
    guitest::WaitUntil(
        [&] {
          image = x_->PointerImage();
          return std::find(seen.begin(), seen.end(), image) == seen.end();
        },
        5s);
    return std::find(seen.begin(), seen.end(), image) == seen.end() ? image : std::string();
  }

  // Starts the real zelomar beside the project and waits for its window.
  void StartRunner(const std::string& title) {
    std::filesystem::copy_file(ZELOMAR_PATH, dir_ + "/zelomar");
    ASSERT_EQ(chmod((dir_ + "/zelomar").c_str(), 0755), 0);
    program_ =
        x_->Start({dir_ + "/zelomar"}, {{"SDL_AUDIODRIVER", "dummy"}}, dir_, dir_ + "/program.out");
    Attach(title);
  }

  guitest::Process program_;
  guitest::ClientView view_;
};

TEST_P(WizardGuiTest, MarkConfigureAndRunTheResult) {
  program_ = x_->Start({ZELOSET_PATH, dir_}, {}, "/", dir_ + "/program.out");
  Attach("Zelomar Wizard");
  // The intro picture made by the build, at its own size.
  EXPECT_EQ(view_.client.w, 480);
  EXPECT_EQ(view_.client.h, 300);

  // A new window takes the focus when it is mapped; until then a click may
  // reach the server before the window does.
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  Attach("menu1h.bmp", std::pair{kWidth, kHeight});
  EXPECT_EQ(view_.client.w, kWidth);
  EXPECT_EQ(view_.client.h, kHeight);
  ASSERT_TRUE(ScreenShows(kWidth / 2, kHeight / 2, kMenu1Lit));

  // A program with its argument, closing the runner afterwards.
  Drag(20, 20, 140, 70);
  ASSERT_TRUE(x_->Type("record-args.sh one"));
  Keys({"Tab", "space", "Return"});
  WaitGone("Configure Highlight Actions");
  ASSERT_TRUE(
      IniHolds("[Rectangles1]\r\n1=20,20,140,70\r\n[Executable1]\r\n"
               "1=record-args.sh one\r\n[QuitAfterExecute1]\r\n1=TRUE\r\n"))
      << Ini();

  // A change to menu 2, chosen in the list four tabs from the edit field:
  // the same keys as under Wine, where a closed list steps through its
  // entries with Down.
  Drag(20, 100, 140, 150);
  Keys({"Tab", "Tab", "Tab", "Tab", "Down", "Down", "Return"});
  WaitGone("Configure Highlight Actions");
  ASSERT_TRUE(IniHolds("2=_menu2\r\n")) << Ini();

  // The first field has its text selected as the dialog starts, the next
  // one as Tab reaches it, so typing replaces the placeholders.
  PickFromContextMenu(kConfigure);
  ASSERT_TRUE(x_->FindWindow("Configuration", 10s));
  WaitForFocus("Configuration");
  ASSERT_TRUE(x_->Type("Wizard GUI test"));
  Keys({"Tab"});
  ASSERT_TRUE(x_->Type("pass.wav"));
  Keys({"Return"});
  WaitGone("Configuration");
  ASSERT_TRUE(IniHolds("[General]\r\nTitle=Wizard GUI test\r\n[PassOverSound]\r\n1=pass.wav\r\n"))
      << Ini();
  EXPECT_EQ(Ini(), guitest::kWizardStepsIni);

  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(10s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();

  // The runner, beside the project, shows what was marked.
  StartRunner("Wizard GUI test");
  ASSERT_TRUE(ScreenShows(250, 200, kMenu1)) << Output();
  MoveTo(250, 200);
  ASSERT_TRUE(x_->Click(1));  // activates the window
  MoveTo(80, 45);
  ASSERT_TRUE(ScreenShows(80, 45, kMenu1Lit)) << Output();
  guitest::Image shot = x_->Screenshot();
  EXPECT_EQ(PixelAt(shot, 20, 20), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 139, 69), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 140, 45), kMenu1);
  EXPECT_EQ(PixelAt(shot, 80, 70), kMenu1);
  MoveTo(80, 120);
  ASSERT_TRUE(x_->Click(1));
  EXPECT_TRUE(ScreenShows(250, 200, kMenu2));
}

// A title an editor on Windows saved in Windows-1252: the runner's window
// shows it as Windows does, and the wizard writes it back byte for byte.
TEST_P(WizardGuiTest, AnAnsiTitleShowsAsOnWindowsAndKeepsItsBytes) {
  WriteText(dir_ + "/zelomar.ini", guitest::kAnsiTitleIni);
  program_ = x_->Start({ZELOSET_PATH, dir_}, {}, "/", dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kConfigure);
  ASSERT_TRUE(x_->FindWindow("Configuration", 10s));
  WaitForFocus("Configuration");
  Keys({"Tab"});
  ASSERT_TRUE(x_->Type("pass.wav"));
  Keys({"Return"});
  WaitGone("Configuration");
  ASSERT_TRUE(IniIs(guitest::kAnsiTitleConfigured)) << Ini();
  PickFromContextMenu(kClose);
  ASSERT_TRUE(program_.Wait(10s)) << "the wizard did not end";

  StartRunner(guitest::kAnsiTitleShown);
}

TEST_P(WizardGuiTest, EditStoredHotspotsByPointerAndKeysThenTheRunnerLightsTheMovedOne) {
  WriteText(dir_ + "/zelomar.ini", guitest::kEditingStart);
  program_ = x_->Start({ZELOSET_PATH, dir_}, {}, "/", dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  Attach("menu1h.bmp - the next marks replace 3 stored hotspots", std::pair{kWidth, kHeight});
  ASSERT_TRUE(ScreenShows(kWidth / 2, kHeight / 2, kMenu1Lit));
  // The pointer over the picture outside the mode: the window's own shape
  // (the server shows it once the pointer moves over the window).
  MoveTo(300, 225);
  const std::string plain = x_->PointerImage();
  ASSERT_FALSE(plain.empty());
  PickFromContextMenu(kEditHotspots);
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp - Editing Hotspots", 10s)) << Output();
  // The stored hotspots outlined where the file has them: dark, lined in light.
  ASSERT_TRUE(ScreenShows(20, 45, kBlack));
  guitest::Image shot = x_->Screenshot();
  EXPECT_EQ(PixelAt(shot, 21, 45), kWhite);
  EXPECT_EQ(PixelAt(shot, 19, 45), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 140, 45), kBlack);
  EXPECT_EQ(PixelAt(shot, 60, 199), kBlack);

  // The pointer says what a press would do: new, move, resize.
  MoveTo(300, 225);
  const std::string cross = PointerImageOtherThan({plain});
  MoveTo(60, 45);
  const std::string move = PointerImageOtherThan({plain, cross});
  ASSERT_NE(cross, "");
  ASSERT_NE(move, "");

  // 1 selected by a click, then dragged by (30, 60) from another point
  // (a press where the click was would be a double-click).
  ASSERT_TRUE(x_->Click(1));
  DragFromTo(70, 50, 100, 110);
  ASSERT_TRUE(IniIs(guitest::kEditingMoved)) << Ini();
  EXPECT_TRUE(ScreenShows(50, 95, kBlack));
  EXPECT_TRUE(ScreenShows(20, 45, kMenu1Lit));

  // 2 selected, its bottom-right handle (on the outline's corner pixel)
  // pulled out by (30, 30).
  MoveTo(180, 45);
  ASSERT_TRUE(x_->Click(1));
  MoveTo(219, 69);
  EXPECT_NE(PointerImageOtherThan({plain, cross, move}), "");
  DragFromTo(219, 69, 249, 99);
  ASSERT_TRUE(IniIs(guitest::kEditingResized)) << Ini();

  // 3 selected and deleted with its three entries; undone and done again.
  MoveTo(60, 175);
  ASSERT_TRUE(x_->Click(1));
  Keys({"Delete"});
  ASSERT_TRUE(IniIs(guitest::kEditingDeleted)) << Ini();
  Keys({"ctrl+z"});
  ASSERT_TRUE(IniIs(guitest::kEditingResized)) << Ini();
  EXPECT_TRUE(ScreenShows(20, 175, kBlack));
  Keys({"ctrl+y"});
  ASSERT_TRUE(IniIs(guitest::kEditingDeleted)) << Ini();
  EXPECT_TRUE(ScreenShows(20, 175, kMenu1Lit));

  // Tab selects 1; an arrow moves it by a pixel, Shift and an arrow
  // pulls its bottom edge; both undone.
  Keys({"Tab", "Right"});
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, "51,80,131,130"}, {2, "140,20,250,100"}})))
      << Ini();
  Keys({"shift+Down"});
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, "51,80,131,131"}, {2, "140,20,250,100"}})))
      << Ini();
  Keys({"ctrl+z", "ctrl+z"});
  ASSERT_TRUE(IniIs(guitest::kEditingDeleted)) << Ini();

  // A double-click on a hotspot asks for its actions; Cancel changes nothing.
  MoveTo(90, 105);
  ASSERT_EQ(x_->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
  ASSERT_TRUE(x_->FindWindow("Configure Highlight Actions", 10s)) << Output();
  WaitForFocus("Configure Highlight Actions");
  Keys({"Escape"});
  WaitGone("Configure Highlight Actions");

  // Escape ends the mode: the caption and the picture plain again.
  WaitForFocus("menu1h.bmp - Editing Hotspots");
  Keys({"Escape"});
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp", 10s));
  EXPECT_TRUE(ScreenShows(50, 105, kMenu1Lit));
  MoveTo(300, 225);
  EXPECT_TRUE(guitest::WaitUntil([&] { return x_->PointerImage() == plain; }, 5s));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(10s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(Ini(), guitest::kEditingDeleted);

  // The runner lights exactly the moved rectangle, 50,80 to 130,130.
  StartRunner("Editing GUI test");
  ASSERT_TRUE(ScreenShows(300, 225, kMenu1)) << Output();
  MoveTo(300, 225);
  ASSERT_TRUE(x_->Click(1));  // activates the window
  MoveTo(90, 105);
  ASSERT_TRUE(ScreenShows(90, 105, kMenu1Lit)) << Output();
  shot = x_->Screenshot();
  EXPECT_EQ(PixelAt(shot, 50, 80), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 129, 129), kMenu1Lit);
  EXPECT_EQ(PixelAt(shot, 49, 105), kMenu1);
  EXPECT_EQ(PixelAt(shot, 130, 105), kMenu1);
  EXPECT_EQ(PixelAt(shot, 90, 79), kMenu1);
  EXPECT_EQ(PixelAt(shot, 90, 130), kMenu1);
  // Where it was, nothing is lit.
  EXPECT_EQ(PixelAt(shot, 30, 30), kMenu1);
}

// The window holds the pointer during a drag: a release beyond it ends the
// drag there, and the hotspot no longer follows the pointer.
TEST_P(WizardGuiTest, ADragReleasedBeyondTheWindowEndsThere) {
  WriteText(dir_ + "/zelomar.ini", guitest::kEditingStart);
  program_ = x_->Start({ZELOSET_PATH, dir_}, {}, "/", dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  Attach("menu1h.bmp - the next marks replace 3 stored hotspots", std::pair{kWidth, kHeight});
  PickFromContextMenu(kEditHotspots);
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp - Editing Hotspots", 10s)) << Output();
  ASSERT_TRUE(ScreenShows(140, 45, kBlack));

  MoveTo(180, 45);
  ASSERT_TRUE(x_->MouseDown(1));
  MoveTo(200, 45);
  MoveTo(kWidth + 40, 45);
  ASSERT_TRUE(x_->MouseUp(1));
  const std::string moved =
      guitest::EditingStepsIni({{1, "20,20,100,70"}, {2, "240,20,320,70"}, {3, "20,150,100,200"}});
  ASSERT_TRUE(IniIs(moved)) << Ini();
  // Back over the window with the button up, then a click on no hotspot.
  MoveTo(150, 120);
  MoveTo(160, 130);
  ASSERT_TRUE(x_->Click(1));
  EXPECT_TRUE(ScreenShows(240, 45, kBlack));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(10s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(Ini(), moved);
}

// A picture larger than the screen is shown scaled down: the outline is
// drawn, and presses and drags land, in the picture's pixels.
TEST_P(WizardGuiTest, EditingAScaledDownPictureWorksInPicturePixels) {
  x_ = std::make_unique<guitest::XSession>(
      guitest::XSession::Options{.windowManager = GetParam(), .width = 640, .height = 480});
  ASSERT_TRUE(x_->Ready()) << x_->Error();
  constexpr int kBigWidth = 800, kBigHeight = 600;
  WriteBytes(dir_ + "/menu1h.bmp", MakeSolidBmp24(kBigWidth, kBigHeight, kMenu1Lit));
  WriteText(dir_ + "/zelomar.ini", guitest::EditingStepsIni({{1, "100,100,300,250"}}));
  program_ = x_->Start({ZELOSET_PATH, dir_}, {}, "/", dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  // Marks from 1 would replace the stored hotspot: the caption says so.
  const std::string kOneStored = "menu1h.bmp - the next marks replace 1 stored hotspot";
  Attach(kOneStored);
  ASSERT_TRUE(guitest::WaitUntil(
      [&] {
        Attach(kOneStored);
        return view_.client.w < kBigWidth && view_.client.h < kBigHeight;
      },
      10s))
      << view_.client.w << "x" << view_.client.h;
  const int w = view_.client.w, h = view_.client.h;
  const guitest::ScaledAxis ax{kBigWidth, w}, ay{kBigHeight, h};
  ASSERT_TRUE(ScreenShows(w / 2, h / 2, kMenu1Lit));

  PickFromContextMenu(kEditHotspots);
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp - Editing Hotspots", 10s)) << Output();
  // The outline's dark left edge darkens the screen column that covers it.
  EXPECT_TRUE(guitest::WaitUntil(
      [&] { return PixelAt(x_->Screenshot(), 100 * w / kBigWidth, ay.ToScreen(175)) != kMenu1Lit; },
      10s));

  // Moved by a drag from inside.
  const int x0 = ax.ToScreen(150), y0 = ay.ToScreen(150), x1 = x0 + 40, y1 = y0 + 30;
  DragFromTo(x0, y0, x1, y1);
  const int dx = ax.ToPicture(x1) - ax.ToPicture(x0), dy = ay.ToPicture(y1) - ay.ToPicture(y0);
  EXPECT_GT(dx, 40);  // more picture pixels than screen pixels
  EXPECT_GT(dy, 30);
  const guitest::PictureRect moved{100 + dx, 100 + dy, 300 + dx, 250 + dy};
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, moved.Text()}}))) << Ini();

  // Resized by the bottom-right handle, a few picture pixels wide on the screen.
  const int hx = ax.ToScreen(moved.right - 1), hy = ay.ToScreen(moved.bottom - 1);
  DragFromTo(hx, hy, hx + 20, hy + 10);
  const guitest::PictureRect resized{moved.left, moved.top,
                                     moved.right + ax.ToPicture(hx + 20) - ax.ToPicture(hx),
                                     moved.bottom + ay.ToPicture(hy + 10) - ay.ToPicture(hy)};
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, resized.Text()}}))) << Ini();

  Keys({"Escape"});
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp", 10s));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(10s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, WizardGuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

}  // namespace
