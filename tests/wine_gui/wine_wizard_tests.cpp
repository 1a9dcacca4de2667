// The real zeloset.exe under Wine on Xvfb with openbox, driven by real
// pointer and key input through Windows' own context menu and dialogs: it
// opens a highlight picture (from its menu, or through Windows' file
// dialog), a drag draws the rubber band and asks what the
// hotspot does, the answers and the Configuration dialog land in
// zelomar.ini, byte for byte the file the Linux wizard writes for the same
// steps (tests/wizard_gui); the edit mode likewise, then zelomar.exe.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/gui/wizard_steps.h"
#include "tests/support/file_contents.h"
#include "tests/support/test_bmp.h"
#include "tests/wine_gui/wine_session.h"

namespace {

using namespace std::chrono_literals;
using zm::testing::MakeSolidBmp24;
using zm::testing::ReadText;
using zm::testing::WriteBytes;
using zm::testing::WriteText;

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu1 = 0x203080, kMenu1Lit = 0xF0E020;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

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

class WineWizardTest : public winetest::WineSessionTest {
 protected:
  void SetUp() override {
    WineSessionTest::SetUp();
    if (HasFatalFailure()) return;
    WriteBytes(dir_ + "/menu1.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu1));
    WriteBytes(dir_ + "/menu1h.bmp", MakeSolidBmp24(kWidth, kHeight, kMenu1Lit));
  }

  std::string Ini() { return ReadText(dir_ + "/zelomar.ini"); }
  std::string Output() { return ReadText(dir_ + "/program.out"); }

  // Waits for the window and notes its client area; with a size, waits
  // until the window has it.
  void Attach(const std::string& title, std::optional<std::pair<int, int>> size = {}) {
    auto window = x_->FindWindow(title, 90s);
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

  void MoveTo(int x, int y) { ASSERT_TRUE(view_.MoveTo(x, y)); }
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) ASSERT_TRUE(x_->Key(key));
  }
  void WaitForFocus(const std::string& title) {
    ASSERT_TRUE(guitest::WaitUntil([&] { return x_->FocusedWindowName() == title; }, 10s))
        << "focus: " << x_->FocusedWindowName();
  }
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
    const auto unseen = [&] { return std::find(seen.begin(), seen.end(), image) == seen.end(); };
    guitest::WaitUntil(
        [&] {
          image = x_->PointerImage();
          return unseen();
        },
        10s);
    return unseen() ? image : std::string();
  }

  // Right-clicks at a client point and picks the entry with the keyboard.
  void PickFromContextMenu(MenuEntry entry) {
    MoveTo(kWidth - 120, 10);
    const guitest::Image before = x_->Screenshot();
    ASSERT_TRUE(x_->Click(3));
    // Windows' menu covers the picture below and to the right of the pointer.
    ASSERT_TRUE(guitest::WaitUntil(
        [&] {
          const guitest::Image now = x_->Screenshot();
          int changed = 0;
          for (int dx = 4; dx < 100; dx += 8)
            changed += view_.PixelAt(now, kWidth - 120 + dx, 14) !=
                       view_.PixelAt(before, kWidth - 120 + dx, 14);
          return changed > 6;
        },
        15s))
        << "no context menu";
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
    ASSERT_TRUE(view_.Shows(x0, (y0 + y1) / 2, kBlack));
    ASSERT_TRUE(view_.Shows(x1 - 1, (y0 + y1) / 2, kBlack));
    guitest::Image shot = x_->Screenshot();
    EXPECT_EQ(view_.PixelAt(shot, (x0 + x1) / 2, (y0 + y1) / 2 + 3), kWhite);
    EXPECT_EQ(view_.PixelAt(shot, x1 + 5, y1 + 5), kMenu1Lit);
    ASSERT_TRUE(x_->MouseUp(1));
    ASSERT_TRUE(x_->FindWindow("Configure Highlight Actions", 20s)) << Output();
    WaitForFocus("Configure Highlight Actions");
  }

  guitest::Process program_;
  guitest::ClientView view_;
};

TEST_F(WineWizardTest, MarkAndConfigureWriteWhatLinuxWrites) {
  program_ = StartWine({winetest::WindowsBuild() + "/wizard/zeloset.exe", dir_}, "/",
                       dir_ + "/program.out");
  Attach("Zelomar Wizard");
  // The intro picture made by the build, at its own size.
  EXPECT_EQ(view_.client.w, 480);
  EXPECT_EQ(view_.client.h, 300);
  WaitForFocus("Zelomar Wizard");

  PickFromContextMenu(kOpenMenu1h);
  Attach("menu1h.bmp", std::pair{kWidth, kHeight});
  EXPECT_EQ(view_.client.w, kWidth);
  EXPECT_EQ(view_.client.h, kHeight);
  ASSERT_TRUE(view_.Shows(kWidth / 2, kHeight / 2, kMenu1Lit));

  // A program with its argument, closing the runner afterwards: the edit
  // field has the focus, the check box is next.
  Drag(20, 20, 140, 70);
  ASSERT_TRUE(x_->Type("record-args.sh one"));
  Keys({"Tab", "space", "Return"});
  WaitGone("Configure Highlight Actions");
  ASSERT_TRUE(
      IniHolds("[Rectangles1]\r\n1=20,20,140,70\r\n[Executable1]\r\n"
               "1=record-args.sh one\r\n[QuitAfterExecute1]\r\n1=TRUE\r\n"))
      << Ini();

  // A change to menu 2, chosen in the list four tabs from the edit field;
  // a closed Windows list steps through its entries with Down.
  Drag(20, 100, 140, 150);
  Keys({"Tab", "Tab", "Tab", "Tab", "Down", "Down", "Return"});
  WaitGone("Configure Highlight Actions");
  ASSERT_TRUE(IniHolds("2=_menu2\r\n")) << Ini();

  // The dialog manager selects an edit field's text as it gets the focus,
  // so typing replaces it.
  PickFromContextMenu(kConfigure);
  ASSERT_TRUE(x_->FindWindow("Configuration", 20s));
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
  std::optional<int> status = program_.Wait(30s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
}

// Windows' own file dialog: a name typed there opens that picture.
// The same keys as the Linux wizard's test over a title saved in
// Windows-1252: the same bytes, and the runner's title shows it alike.
TEST_F(WineWizardTest, AnAnsiTitleKeepsItsBytesAsOnLinux) {
  WriteText(dir_ + "/zelomar.ini", guitest::kAnsiTitleIni);
  program_ = StartWine({winetest::WindowsBuild() + "/wizard/zeloset.exe", dir_}, "/",
                       dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kConfigure);
  ASSERT_TRUE(x_->FindWindow("Configuration", 20s));
  WaitForFocus("Configuration");
  Keys({"Tab"});
  ASSERT_TRUE(x_->Type("pass.wav"));
  Keys({"Return"});
  WaitGone("Configuration");
  ASSERT_TRUE(IniIs(guitest::kAnsiTitleConfigured)) << Ini();
  PickFromContextMenu(kClose);
  ASSERT_TRUE(program_.Wait(30s)) << "the wizard did not end";

  CopyProgram("runner/zelomar.exe", "zelomar.exe");
  program_ = StartWine({dir_ + "/zelomar.exe"}, dir_, dir_ + "/program.out");
  Attach(guitest::kAnsiTitleShown);
}

TEST_F(WineWizardTest, OpenSpecificGoesThroughWindowsFileDialog) {
  program_ = StartWine({winetest::WindowsBuild() + "/wizard/zeloset.exe", dir_}, dir_,
                       dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenSpecific);
  ASSERT_TRUE(x_->FindWindow("Open", 30s)) << Output();
  WaitForFocus("Open");
  ASSERT_TRUE(x_->Type("menu1h.bmp"));
  Keys({"Return"});
  // The wizard says it cleared menu 1's marks, in a box of Windows'.
  ASSERT_TRUE(x_->FindWindow("zeloset", 30s)) << Output();
  WaitForFocus("zeloset");
  Keys({"Return"});
  // The caption is the path the dialog gave, a Windows one.
  std::string path = "Z:" + dir_ + "/menu1h.bmp";
  std::replace(path.begin(), path.end(), '/', '\\');
  Attach(path, std::pair{kWidth, kHeight});
  EXPECT_TRUE(view_.Shows(kWidth / 2, kHeight / 2, kMenu1Lit));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(30s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
}

// The edit mode through Windows' input: a click selects, drags move and
// resize, Delete deletes, Ctrl+Z and Ctrl+Y undo and redo, a double-click
// asks for the actions, the pointer changes its shape, and the file is
// byte for byte the Linux wizard's (tests/wizard_gui); zelomar.exe then
// lights exactly the moved rectangle.
TEST_F(WineWizardTest, EditStoredHotspotsThenTheRunnerLightsTheMovedOne) {
  WriteText(dir_ + "/zelomar.ini", guitest::kEditingStart);
  program_ = StartWine({winetest::WindowsBuild() + "/wizard/zeloset.exe", dir_}, "/",
                       dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  Attach("menu1h.bmp - the next marks replace 3 stored hotspots", std::pair{kWidth, kHeight});
  ASSERT_TRUE(view_.Shows(kWidth / 2, kHeight / 2, kMenu1Lit));
  MoveTo(300, 225);
  const std::string plain = PointerImageOtherThan({""});
  ASSERT_FALSE(plain.empty());

  PickFromContextMenu(kEditHotspots);
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp - Editing Hotspots", 20s)) << Output();
  ASSERT_TRUE(view_.Shows(20, 45, kBlack));
  guitest::Image shot = x_->Screenshot();
  EXPECT_EQ(view_.PixelAt(shot, 21, 45), kWhite);
  EXPECT_EQ(view_.PixelAt(shot, 19, 45), kMenu1Lit);
  EXPECT_EQ(view_.PixelAt(shot, 60, 199), kBlack);

  MoveTo(300, 225);
  const std::string cross = PointerImageOtherThan({plain});
  MoveTo(60, 45);
  const std::string move = PointerImageOtherThan({plain, cross});
  ASSERT_NE(cross, "");
  ASSERT_NE(move, "");

  ASSERT_TRUE(x_->Click(1));
  DragFromTo(70, 50, 100, 110);
  ASSERT_TRUE(IniIs(guitest::kEditingMoved)) << Ini();
  EXPECT_TRUE(view_.Shows(50, 95, kBlack));
  EXPECT_TRUE(view_.Shows(20, 45, kMenu1Lit));

  MoveTo(180, 45);
  ASSERT_TRUE(x_->Click(1));
  MoveTo(219, 69);
  EXPECT_NE(PointerImageOtherThan({plain, cross, move}), "");
  DragFromTo(219, 69, 249, 99);
  ASSERT_TRUE(IniIs(guitest::kEditingResized)) << Ini();

  MoveTo(60, 175);
  ASSERT_TRUE(x_->Click(1));
  Keys({"Delete"});
  ASSERT_TRUE(IniIs(guitest::kEditingDeleted)) << Ini();
  Keys({"ctrl+z"});
  ASSERT_TRUE(IniIs(guitest::kEditingResized)) << Ini();
  Keys({"ctrl+y"});
  ASSERT_TRUE(IniIs(guitest::kEditingDeleted)) << Ini();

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

  MoveTo(90, 105);
  ASSERT_EQ(x_->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
  ASSERT_TRUE(x_->FindWindow("Configure Highlight Actions", 20s)) << Output();
  WaitForFocus("Configure Highlight Actions");
  Keys({"Escape"});
  WaitGone("Configure Highlight Actions");

  WaitForFocus("menu1h.bmp - Editing Hotspots");
  Keys({"Escape"});
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp", 20s));
  EXPECT_TRUE(view_.Shows(50, 95, kMenu1Lit));
  MoveTo(300, 225);
  EXPECT_TRUE(guitest::WaitUntil([&] { return x_->PointerImage() == plain; }, 10s));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(30s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
  EXPECT_EQ(Ini(), guitest::kEditingDeleted);

  CopyProgram("runner/zelomar.exe", "zelomar.exe");
  program_ = StartWine({dir_ + "/zelomar.exe"}, dir_, dir_ + "/program.out");
  Attach("Editing GUI test", std::pair{kWidth, kHeight});
  ASSERT_TRUE(view_.Shows(300, 225, kMenu1, 30s)) << Output();
  MoveTo(90, 105);
  ASSERT_TRUE(view_.Shows(90, 105, kMenu1Lit)) << Output();
  shot = x_->Screenshot();
  EXPECT_EQ(view_.PixelAt(shot, 50, 80), kMenu1Lit);
  EXPECT_EQ(view_.PixelAt(shot, 129, 129), kMenu1Lit);
  EXPECT_EQ(view_.PixelAt(shot, 49, 105), kMenu1);
  EXPECT_EQ(view_.PixelAt(shot, 130, 105), kMenu1);
  EXPECT_EQ(view_.PixelAt(shot, 90, 79), kMenu1);
  EXPECT_EQ(view_.PixelAt(shot, 90, 130), kMenu1);
  EXPECT_EQ(view_.PixelAt(shot, 30, 30), kMenu1);
}

// A picture larger than the screen, shown scaled down by the Windows
// backend: presses and drags land in the picture's pixels.
TEST_F(WineWizardTest, EditingAScaledDownPictureWorksInPicturePixels) {
  x_ = std::make_unique<guitest::XSession>(
      guitest::XSession::Options{.windowManager = true, .width = 640, .height = 480});
  ASSERT_TRUE(x_->Ready()) << x_->Error();
  constexpr int kBigWidth = 800, kBigHeight = 600;
  WriteBytes(dir_ + "/menu1h.bmp", MakeSolidBmp24(kBigWidth, kBigHeight, kMenu1Lit));
  WriteText(dir_ + "/zelomar.ini", guitest::EditingStepsIni({{1, "100,100,300,250"}}));
  program_ = StartWine({winetest::WindowsBuild() + "/wizard/zeloset.exe", dir_}, "/",
                       dir_ + "/program.out");
  Attach("Zelomar Wizard");
  WaitForFocus("Zelomar Wizard");
  PickFromContextMenu(kOpenMenu1h);
  auto window = x_->FindWindow("menu1h.bmp - the next marks replace 1 stored hotspot", 20s);
  ASSERT_TRUE(window) << Output();
  std::optional<guitest::Rect> r;
  ASSERT_TRUE(guitest::WaitUntil(
      [&] {
        r = x_->ClientGeometry(*window);
        return r && r->w < kBigWidth && r->h < kBigHeight && r->w > 400;
      },
      10s));
  view_ = {x_.get(), *r};
  const int w = r->w, h = r->h;
  const guitest::ScaledAxis ax{kBigWidth, w}, ay{kBigHeight, h};
  ASSERT_TRUE(view_.Shows(w / 2, h / 2, kMenu1Lit));

  PickFromContextMenu(kEditHotspots);
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp - Editing Hotspots", 20s)) << Output();
  EXPECT_TRUE(guitest::WaitUntil(
      [&] {
        return view_.PixelAt(x_->Screenshot(), 100 * w / kBigWidth, ay.ToScreen(175)) != kMenu1Lit;
      },
      10s));

  const int x0 = ax.ToScreen(150), y0 = ay.ToScreen(150), x1 = x0 + 40, y1 = y0 + 30;
  DragFromTo(x0, y0, x1, y1);
  const int dx = ax.ToPicture(x1) - ax.ToPicture(x0), dy = ay.ToPicture(y1) - ay.ToPicture(y0);
  EXPECT_GT(dx, 40);
  EXPECT_GT(dy, 30);
  const guitest::PictureRect moved{100 + dx, 100 + dy, 300 + dx, 250 + dy};
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, moved.Text()}}))) << Ini();

  const int hx = ax.ToScreen(moved.right - 1), hy = ay.ToScreen(moved.bottom - 1);
  DragFromTo(hx, hy, hx + 20, hy + 10);
  const guitest::PictureRect resized{moved.left, moved.top,
                                     moved.right + ax.ToPicture(hx + 20) - ax.ToPicture(hx),
                                     moved.bottom + ay.ToPicture(hy + 10) - ay.ToPicture(hy)};
  ASSERT_TRUE(IniIs(guitest::EditingStepsIni({{1, resized.Text()}}))) << Ini();

  Keys({"Escape"});
  ASSERT_TRUE(x_->FindWindow("menu1h.bmp", 20s));
  PickFromContextMenu(kClose);
  std::optional<int> status = program_.Wait(30s);
  ASSERT_TRUE(status) << "the wizard did not end";
  EXPECT_EQ(*status, 0) << Output();
}

}  // namespace
