// The runner's start-up: which pictures and sections it reads, the window it
// makes, the debug log, and how the program ends.

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "runner/runner_fixture.h"
#include "runner/runner_main.h"

namespace zm::testing {
namespace {

using StartupTest = RunnerTest;

// Ordinary and highlight pictures are numbered on their own: here the first series breaks off at 3
// and the second at 2, and neither gap shortens the other series.
TEST_F(StartupTest, MenuPicturesLoadUpToTheFirstMissingNumber) {
  Picture("menu1.bmp", MakeSolidBmp24(20, 10, MenuColour(1)));
  Picture("menu2.bmp", MakeSolidBmp24(20, 10, MenuColour(2)));
  Picture("menu4.bmp", MakeSolidBmp24(20, 10, MenuColour(4)));
  Picture("menu1h.bmp", MakeSolidBmp24(20, 10, HighlightColour(1)));
  Picture("menu3h.bmp", MakeSolidBmp24(20, 10, HighlightColour(3)));
  auto& w = Open();
  platform::headless::HeadlessSystem::RunIdle(w);  // the pictures read after the first paint
  EXPECT_FALSE(w.HasPending());
  // Menu n's picture is in slot n - 1 and its highlight in slot 39 + n: menu1.bmp is slot 0,
  // menu1h.bmp slot 40 and menu3h.bmp slot 42.
  EXPECT_FALSE(w.Slot(0)->IsEmpty());
  EXPECT_FALSE(w.Slot(1)->IsEmpty());
  EXPECT_TRUE(w.Slot(2)->IsEmpty());
  EXPECT_TRUE(w.Slot(3)->IsEmpty());  // menu4.bmp is never looked at
  EXPECT_FALSE(w.Slot(40)->IsEmpty());
  EXPECT_TRUE(w.Slot(42)->IsEmpty());  // behind the missing menu2h.bmp
  EXPECT_TRUE(Filled({0, 0, 20, 10}, MenuColour(1)));
}

// The count of highlight pictures, not of menu pictures, decides how many sections are read: only
// menu1.bmp exists here, yet up to 40 menus get their hotspots.
TEST_F(StartupTest, SectionsAreReadForOneMenuMoreThanThereAreHighlightPictures) {
  MenuLadder(MAX_MENUS);
  Picture("menu1.bmp", MakeSolidBmp24(2 * MAX_MENUS + 2, 10, MenuColour(1)));
  struct Case {
    int highlights;
    int menusRead;
  };
  // The rule is highlights plus one, capped at MAX_MENUS: 0 gives 1, 3 gives 4, and 40 stays 40
  // instead of becoming 41.
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{40, 40}}) {
    SCOPED_TRACE(c.highlights);
    // The project folder is shared by the cases, so every number is either written or removed;
    // removing a file that is not there is no error.
    for (int n = 1; n <= MAX_MENUS; ++n) {
      const auto name = project / ("menu" + std::to_string(n) + "h.bmp");
      if (n <= c.highlights)
        WriteBytes(name, MakeSolidBmp24(1, 1, HighlightColour(n)));
      else
        std::filesystem::remove(name);
    }
    auto& w = Open();
    std::vector<int> read(static_cast<size_t>(c.menusRead));
    // Fills in 1, 2, 3 and so on; three highlight pictures make the expected list 1, 2, 3, 4.
    std::iota(read.begin(), read.end(), 1);
    EXPECT_EQ(MenusWithHotspots(MAX_MENUS), read);
    // The dialog is closed before the next case opens one over changed files.
    sys.CloseDialog(w);
  }
}

// No zelomar.ini entry is set, so this pins the defaults: an empty caption, a pointer and a click
// without effect, the start-up sound under its bare name and no debug log.
TEST_F(StartupTest, WithoutConfigurationTheCaptionIsEmptyAndThereAreNoHotspots) {
  Menus(30, 20, 1);
  auto& w = Open();
  EXPECT_EQ(w.GetWindowText(), "");
  EXPECT_EQ(sys.PeerOf(w)->caption, "");
  Activate();
  Move(5, 5);
  Click(5, 5);
  EXPECT_TRUE(Filled({0, 0, 30, 20}, MenuColour(1)));
  EXPECT_TRUE(sys.Launches().empty());
  EXPECT_EQ(SoundNames(), std::vector<std::string>{"startup.wav"});  // no directory added
  EXPECT_FALSE(std::filesystem::exists(project / "autodbg.txt"));
}

TEST_F(StartupTest, TitleBecomesTheCaption) {
  Menus(30, 20, 1);
  Set("General", "Title", "Setup Menu");
  auto& w = Open();
  EXPECT_EQ(sys.PeerOf(w)->caption, "Setup Menu");
  // Starting makes the project folder current, which is what lets bare file names from the
  // configuration be found there.
  EXPECT_EQ(std::filesystem::current_path(), project.Path());
}

// The title is 40 letters of two bytes and one of three, 83 bytes in all. A limit of 80 bytes
// would lose the last letter, and one of 81 or 82 would cut it in the middle.
TEST_F(StartupTest, ATitleOfNonAsciiLettersIsTheCaptionWhole) {
  Menus(30, 20, 1);
  std::string title;
  for (int i = 0; i < 40; ++i) title += "\xC3\xA9";  // 80 bytes, as the wizard lets it be typed
  title += "\xE2\x82\xAC";                           // and past it, a three-byte letter
  Set("General", "Title", title);
  auto& w = Open();
  EXPECT_EQ(sys.PeerOf(w)->caption, title);
}

TEST_F(StartupTest, WindowFitsMenuOnesPictureAtTheScreensCorner) {
  struct Case {
    int32_t edge, menuBar;
  };
  // Width grows by three edges, height by three edges and the menu bar: edge 2 and bar 19 give 646
  // x 505, edge 3 and bar 25 give 649 x 514.
  for (const Case c : {Case{2, 19}, Case{3, 25}}) {
    SCOPED_TRACE(c.edge);
    sys.SetMetric(platform::SystemMetric::kCyEdge, c.edge);
    sys.SetMetric(platform::SystemMetric::kCyMenu, c.menuBar);
    // Each pixel's colour tells its position modulo 256, so a shifted, flipped or scaled picture
    // fails the checks below; pixel (639, 479) holds red 127 and green 223.
    Picture("menu1.bmp", MakeBmp24(640, 480, [](int32_t x, int32_t y) {
              return Rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1);
            }));
    auto& w = Open();
    const Rect outer{0, 0, 640 + 3 * c.edge, 480 + c.menuBar + 3 * c.edge};
    EXPECT_EQ(w.GetWindowRect(), outer);
    EXPECT_EQ(sys.PeerOf(w)->outer, outer);
    EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(At(0, 0), Rgb(0, 0, 1));
    EXPECT_EQ(At(639, 479), Rgb(639 & 0xff, 479 & 0xff, 1));
    EXPECT_EQ(At(100, 300), Rgb(100, 300 & 0xff, 1));
    sys.CloseDialog(w);
  }
}

TEST_F(StartupTest, WithoutMenuOneTheWindowShrinksToItsFrameAndSaysWhereItLooked) {
  Picture("menu2.bmp", MakeSolidBmp24(30, 20, MenuColour(2)));
  Hotspot(1, 1, {0, 0, 5, 5}, "setup.exe");
  ::testing::internal::CaptureStderr();
  auto& w = Open();
  // Appending an empty path adds the closing separator, so the folder is expected with one at its
  // end.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zelomar: " + (project.Path() / "").string() +
                " holds no menu1.bmp, so there is no menu to show\n");
  // A picture of 0 x 0 leaves the frame alone: three edges of 2 make 6 wide, and the menu bar of
  // 19 on top of that makes 25 high.
  EXPECT_EQ(w.GetWindowRect(), (Rect{0, 0, 6, 19 + 6}));
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(w.PictureWidth(), 0);
  EXPECT_EQ(w.PictureHeight(), 0);
  Activate();
  Click(1, 1);  // the hotspots still exist
  ASSERT_EQ(sys.Launches().size(), 1u);
  EXPECT_EQ(sys.Launches()[0].file, "setup.exe");
}

// On Windows nobody sees standard error: the same words come in a box.
TEST_F(StartupTest, WhereTheBackendBoxesThemStartUpFailuresComeInABoxToo) {
  Picture("menu2.bmp", MakeSolidBmp24(30, 20, MenuColour(2)));
  sys.SetBoxesStartupFailures(true);
  ::testing::internal::CaptureStderr();
  Open();
  const std::string text =
      (project.Path() / "").string() + " holds no menu1.bmp, so there is no menu to show";
  // Standard error carries the program's name and a line end around the words; the box carries the
  // words alone.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "zelomar: " + text + "\n");
  ASSERT_EQ(sys.MessageBoxes().size(), 1u);
  EXPECT_EQ(sys.MessageBoxes()[0].text, text);
}

TEST_F(StartupTest, WhereTheBackendBoxesThemADebugLogThatCannotBeMadeEndsAfterItsBox) {
  Menus(8, 8, 1);
  Set("Debug", "Logging", "TRUE");
  // A folder under the log's name makes creating the log fail, whatever rights the tests run with.
  std::filesystem::create_directory(project / "autodbg.txt");
  // RunApplication gets a system of its own here, so the boxes and the exit code counted below
  // come from this run alone.
  platform::headless::HeadlessSystem run;
  run.SetModuleFileName((project / "zelomar").string());
  run.SetBoxesStartupFailures(true);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunApplication(app, run), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.ExitCode(), 1);
  ASSERT_EQ(run.MessageBoxes().size(), 1u);
  // Only the start is compared, because the log's path and the reason follow it.
  EXPECT_TRUE(run.MessageBoxes()[0].text.starts_with("cannot create the debug log "))
      << run.MessageBoxes()[0].text;
}

// What the program says before a backend runs goes to the notice as well:
// help and version as news, a command line it cannot use as a failure.
TEST(RunnerMainTest, HelpVersionAndBadCommandLinesReachTheNotice) {
  // Static, so that the lambda below can reach it without a capture; a lambda with captures would
  // not convert to a plain function pointer.
  static std::vector<std::pair<std::string, bool>> notices;
  const platform::EarlyNotice notice = [](const std::string& program, const std::string& text,
                                          bool failure) {
    EXPECT_EQ(program, "zelomar");
    notices.emplace_back(text, failure);
  };
  // Stands in for the backend, which none of these command lines may reach. Its 9 matches no
  // expected status, so a call would fail the status check as well.
  const auto never = [](platform::App&) {
    ADD_FAILURE() << "the program ran";
    return 9;
  };
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* starts;
    bool failure;
  };
  // News ends with status 0 and goes to standard output; a command line that cannot be used ends
  // with 2 and goes to standard error.
  const Case cases[] = {
      {{"--version"}, 0, "zelomar ", false},
      {{"--help"}, 0, "zelomar ", false},
      {{"--no-such-option"}, 2, "", true},
      {{"/no/such/folder/at/all"}, 2, "cannot show the menus in /no/such/folder/at/all: ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // The list outlives each case, and the check for exactly one notice needs it empty.
    notices.clear();
    std::vector<char*> argv{const_cast<char*>("zelomar")};
    // The pointers lead into the strings of the case, which stay unchanged until the call is over.
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(zm::runner::RunnerMain(static_cast<int>(argv.size()), argv.data(), never, notice),
              c.status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].first.starts_with(c.starts)) << notices[0].first;
    EXPECT_EQ(notices[0].second, c.failure);
    // The same words as printed.
    EXPECT_EQ(c.failure ? err : out,
              c.failure ? "zelomar: " + notices[0].first + "\n" : notices[0].first);
  }
}

TEST_F(StartupTest, AMenuOneThatIsNoPictureIsNamedOnStandardError) {
  // The data opens with a GIF signature where a bitmap has the letters BM, so the file is found
  // but cannot be read as a picture.
  Picture("menu1.bmp", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ::testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zelomar: " + (project.Path() / "").string() +
                "menu1.bmp is not a picture the runner can show\n");
  // The same test then opens a second dialog over a good menu1.bmp, to show that the message
  // depends on the file.
  sys.CloseDialog(*dlg);
  Menus(30, 20, 1);  // with its picture the runner says nothing
  ::testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(StartupTest, AHeaderClaimingAHugePictureGivesADesktopSizedWindow) {
  Bytes file = MakeSolidBmp24(8, 8, MenuColour(1));
  // The file header takes 14 bytes and the info header's own size 4 more, which puts the width at
  // offset 18 and the height at 22.
  Put32(file, 18, 100000);  // width and height far beyond the data
  Put32(file, 22, 100000);
  Picture("menu1.bmp", file);
  auto& w = Open();
  EXPECT_EQ(w.PictureWidth(), 100000);
  // The client area is held to the 1024 x 768 desktop and the frame is added after that, so the
  // outer window becomes 1030 x 793, larger than the desktop.
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(w.GetWindowRect(), (Rect{0, 0, 1024 + 6, 768 + 19 + 6}));
}

TEST_F(StartupTest, TopDownPictureSizesTheWindowByItsHeightAndShowsUpright) {
  // A top-down bitmap stores its height as a negative number and its top row first. The window
  // must still be 30 high, and the red ten rows must come out at the top, not the bottom.
  Picture("menu1.bmp",
          MakeBmp24(
              40, 30, [](int32_t, int32_t y) { return y < 10 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); },
              /*topDown=*/true));
  auto& w = Open();
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 40, 30}));
  EXPECT_TRUE(Filled({0, 0, 40, 10}, Rgb(255, 0, 0)));
  EXPECT_TRUE(Filled({0, 10, 40, 30}, Rgb(0, 0, 255)));
}

// Letter case in file names matters on Linux, so there the runner has to match the names itself
// for these two to load.
TEST_F(StartupTest, PictureNamesMatchInAnyLetterCase) {
  Picture("MENU1.BMP", MakeSolidBmp24(30, 20, MenuColour(1)));
  Picture("Menu1H.bmp", MakeSolidBmp24(30, 20, HighlightColour(1)));
  auto& w = Open();
  platform::headless::HeadlessSystem::RunIdle(w);
  EXPECT_FALSE(w.Slot(0)->IsEmpty());
  EXPECT_FALSE(w.Slot(40)->IsEmpty());
  EXPECT_TRUE(Filled({0, 0, 30, 20}, MenuColour(1)));
}

TEST_F(StartupTest, LoggingWritesOneCrLfLinePerPaintRequest) {
  Menus(64, 48, 2);
  Hotspot(1, 1, {10, 10, 20, 20});
  Set("Debug", "Logging", "TRUE");
  WriteBytes(project / "autodbg.txt", Bytes(100, 'x'));  // an old log is emptied
  auto& w = Open();
  Activate();
  Move(15, 15);  // entry: highlight, then restore of the empty rectangle
  Move(30, 30);  // exit: restore
  // The context's identity differs from run to run, so the expected lines are built from the live
  // one.
  const std::string dc = std::to_string(w.GetDC()->Identity());
  // Start-up paints the template's client area, then the first paint the
  // whole picture; activation repaints it.
  const Rect tmpl = [] {
    const auto& t = runner::MenuRunnerDialogTemplate();
    // A horizontal dialog unit is a quarter of the font's average width, here 8, and a vertical
    // one an eighth of its height, here 21: 278 x 224 units make 556 x 588 pixels.
    return Rect{0, 0, t.cx * 8 / 4, t.cy * 21 / 8};
  }();
  const std::string expected = "dc = " + dc + ", rect = 0,0," + std::to_string(tmpl.right) + "," +
                               std::to_string(tmpl.bottom) + "\r\n" +  //
                               "dc = " + dc + ", rect = 0,0,64,48\r\n" + "dc = " + dc +
                               ", rect = 0,0,64,48\r\n" + "dc = " + dc +
                               ", rect = 10,10,20,20\r\n" + "dc = " + dc + ", rect = 0,0,0,0\r\n" +
                               "dc = " + dc + ", rect = 10,10,20,20\r\n";
  // The whole log is compared, so a repaint too many, a changed order, a bare line feed or a rest
  // of the old content fails the test.
  EXPECT_EQ(Log(), expected);
}

TEST_F(StartupTest, LoggingIsOnOnlyForUpperCaseTrue) {
  Menus(8, 8, 1);
  Set("Debug", "Logging", "true");
  Open();
  EXPECT_FALSE(std::filesystem::exists(project / "autodbg.txt"));
}

TEST_F(StartupTest, TheProgramEndsWhenTheDialogEnds) {
  // Escape, Return and the close box each have to end the program in the same way, with code 0.
  const Message closers[] = {{.id = MessageId::kKeyDown, .value = platform::kVkEscape},
                             {.id = MessageId::kKeyDown, .value = platform::kVkReturn},
                             {.id = MessageId::kClose}};
  for (const Message& closer : closers) {
    SCOPED_TRACE(closer.value);
    platform::headless::HeadlessSystem run;
    run.SetModuleFileName((project / "zelomar").string());
    Menus(8, 8, 1);
    bool after = false;
    run.QueueMessage({.id = MessageId::kActivate, .value = platform::kActive});
    run.QueueMessage(closer);
    // Queued behind the closing message, this call shows whether the message loop went on after
    // the dialog had ended; it must never run.
    run.QueueCall([&after] { after = true; });
    EXPECT_EQ(platform::RunApplication(app, run), 0);
    EXPECT_FALSE(after);
    ASSERT_EQ(run.Peers().size(), 1u);
    EXPECT_TRUE(run.Peers()[0]->hidden);
    // One app object serves all three runs, so it must not keep a pointer to the dialog that has
    // ended.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
}

}  // namespace
}  // namespace zm::testing
