// A medium made by scripts/make-medium.sh for both systems: its autorun.inf
// names the Windows runner beside the Linux one, and that zelomar.exe,
// started under Wine from elsewhere (as Explorer or AutoPlay starts it),
// shows the medium's menus and follows a click.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/test_bmp.h"
#include "tests/wine_gui/wine_session.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zm::testing::ReadText;
using zm::testing::WriteText;

constexpr int kWidth = 200, kHeight = 150;
constexpr uint32_t kMenu2 = 0x20A040;

// Red follows the row and green the column, both modulo 256, so a shifted or flipped picture gives
// wrong pixels. At (190, 140) red is 980 & 0xFF = 0xD4 and green 570 & 0xFF = 0x3A: 0xD43A11.
uint32_t Menu(int x, int y) {
  return (static_cast<uint32_t>(y * 7 & 0xFF) << 16) | (static_cast<uint32_t>(x * 3 & 0xFF) << 8) |
         0x11;
}
// Differs from Menu at every pixel of the picture: at (60, 40) this is 0xE0F0A0 and Menu 0x18B411.
uint32_t Lit(int x, int y) {
  return 0xE0F000 | static_cast<uint32_t>((2 * x + y) & 0xFF);
}
// Must agree with the 20,20,120,70 written to zelomar.ini below. Right and bottom edges are
// outside: column 119 is lit, column 120 is not.
bool InHotspot(int x, int y) {
  return x >= 20 && x < 120 && y >= 20 && y < 70;
}

class WineMediumTest : public winetest::WineSessionTest {};

TEST_F(WineMediumTest, TheMediumsWindowsRunnerShowsItsMenus) {
  const fs::path project = temp_.Path() / "project", medium = temp_.Path() / "medium";
  fs::create_directories(project);
  zm::testing::WriteBytes(project / "menu1.bmp", zm::testing::MakeBmp24(kWidth, kHeight, Menu));
  zm::testing::WriteBytes(project / "menu1h.bmp", zm::testing::MakeBmp24(kWidth, kHeight, Lit));
  // One colour for both pictures of menu 2, so its look does not depend on the pointer, which is
  // still over a hotspot after the click.
  zm::testing::WriteBytes(project / "menu2.bmp",
                          zm::testing::MakeSolidBmp24(kWidth, kHeight, kMenu2));
  zm::testing::WriteBytes(project / "menu2h.bmp",
                          zm::testing::MakeSolidBmp24(kWidth, kHeight, kMenu2));
  // The title is used twice more: as the label expected in autorun.inf and to find the runner's
  // window.
  WriteText(project / "zelomar.ini",
            "[Rectangles1]\r\n1=20,20,120,70\r\n[Executable1]\r\n1=_menu2\r\n"
            "[Rectangles2]\r\n1=20,20,120,70\r\n[Executable2]\r\n1=_menu1\r\n"
            "[General]\r\nTitle=Medium under Wine\r\n");
  const std::string windowsRunner = winetest::WindowsBuild() + "/runner/zelomar.exe";
  ASSERT_TRUE(fs::exists(windowsRunner))
      << windowsRunner << " is missing: build it with scripts/build.sh windows";
  const guitest::CommandResult made =
      guitest::RunCommand({ZELOMAR_SOURCE_DIR "/scripts/make-medium.sh", "--runner", ZELOMAR_PATH,
                           "--windows-runner", windowsRunner, project.string(), medium.string()},
                          {{"ZELOMAR_CHECKER", ZELOCHECK_PATH}}, 120s);
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_TRUE(fs::exists(medium / "zelomar"));
  EXPECT_TRUE(fs::exists(medium / "autorun.sh"));
  EXPECT_EQ(ReadText(medium / "autorun.inf"),
            "[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\nlabel=Medium under Wine\r\n");

  // Keeps the pointer off the hotspot, since the first full comparison expects an unlit menu.
  ASSERT_TRUE(x_->MouseMove(0, 0));
  const std::string output = (temp_.Path() / "output.txt").string();
  guitest::Process runner = StartWine({(medium / "zelomar.exe").string()}, "/", output);
  auto window = x_->FindWindow("Medium under Wine", 90s);
  ASSERT_TRUE(window) << "no runner window; output:\n" << ReadText(output);
  std::optional<guitest::Rect> r;
  // The window may be found before it has its final size. The wait's result is not checked here: r
  // keeps the last geometry read, and the checks below report a wrong one.
  guitest::WaitUntil([&] { return (r = x_->ClientGeometry(*window)) && r->w == kWidth; }, 10s);
  ASSERT_TRUE(r);
  const guitest::ClientView view{x_.get(), *r};
  EXPECT_EQ(r->w, kWidth);
  EXPECT_EQ(r->h, kHeight);
  // Waits for a painted pixel first, as wrong() takes a single screenshot and does not retry.
  ASSERT_TRUE(view.Shows(kWidth - 10, kHeight - 10, Menu(kWidth - 10, kHeight - 10), 30s));
  const auto wrong = [&](const std::function<uint32_t(int, int)>& expected) {
    const guitest::Image shot = x_->Screenshot();
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += view.PixelAt(shot, x, y) != expected(x, y);
    return count;
  };
  EXPECT_EQ(wrong(Menu), 0);

  ASSERT_TRUE(view.MoveTo(kWidth - 10, kHeight - 10));
  ASSERT_TRUE(x_->Click(1));  // activates; no hotspot there
  ASSERT_TRUE(view.MoveTo(60, 40));
  ASSERT_TRUE(view.Shows(60, 40, Lit(60, 40)));
  EXPECT_EQ(wrong([](int x, int y) { return InHotspot(x, y) ? Lit(x, y) : Menu(x, y); }), 0);
  ASSERT_TRUE(x_->Click(1));
  // This pixel was 0xD43A11 on menu 1, so kMenu2 here shows that the link was followed.
  EXPECT_TRUE(view.Shows(kWidth - 10, kHeight - 10, kMenu2)) << ReadText(output);
  EXPECT_TRUE(runner.Running());
}

}  // namespace
