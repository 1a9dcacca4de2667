// The real zeloset on a real X server (Xvfb, without and with openbox),
// driven by real pointer and key input: the context menu opens a highlight
// picture, a drag draws the rubber band and asks what the hotspot does, the
// answers and the Configuration dialog land in zelomar.ini, and the real
// zelomar started in that folder shows the title and lights the hotspot.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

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

constexpr int kWidth = 320, kHeight = 240;
constexpr uint32_t kMenu1 = 0x203080, kMenu1Lit = 0xF0E020;
constexpr uint32_t kMenu2 = 0x20A040, kMenu2Lit = 0xC020C0;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr uint32_t kMenuFace = 0xC0C0C0;  // the toolkit's menus

// Entries of the context menu, counted as the keyboard walks them.
enum MenuEntry { kClear = 1, kConfigure, kOpenMenu1h, kOpenNext, kOpenSpecific, kClose };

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

  // A change to menu 2, chosen in the list (four tabs from the edit field).
  Drag(20, 100, 140, 150);
  Keys({"Tab", "Tab", "Tab", "Tab", "space"});
  guitest::WaitUntil([] { return false; }, 300ms);  // the list drops down
  Keys({"Down", "Down", "Return", "Return"});
  WaitGone("Configure Highlight Actions");
  ASSERT_TRUE(IniHolds("2=_menu2\r\n")) << Ini();

  PickFromContextMenu(kConfigure);
  ASSERT_TRUE(x_->FindWindow("Configuration", 10s));
  WaitForFocus("Configuration");
  Keys({"ctrl+a"});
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
  std::filesystem::copy_file(ZELOMAR_PATH, dir_ + "/zelomar");
  ASSERT_EQ(chmod((dir_ + "/zelomar").c_str(), 0755), 0);
  program_ =
      x_->Start({dir_ + "/zelomar"}, {{"SDL_AUDIODRIVER", "dummy"}}, dir_, dir_ + "/program.out");
  Attach("Wizard GUI test");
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

INSTANTIATE_TEST_SUITE_P(Desktops, WizardGuiTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "BareX"; });

}  // namespace
