// The runner's start-up: which pictures and sections it reads, the window it
// makes, the debug log, and how the program ends.

#include <filesystem>
#include <functional>
#include <numeric>

#include "runner/runner_fixture.h"

namespace zm::testing {
namespace {

using StartupTest = RunnerTest;

TEST_F(StartupTest, MenuPicturesLoadUpToTheFirstMissingNumber) {
  Picture("menu1.bmp", MakeSolidBmp24(20, 10, MenuColour(1)));
  Picture("menu2.bmp", MakeSolidBmp24(20, 10, MenuColour(2)));
  Picture("menu4.bmp", MakeSolidBmp24(20, 10, MenuColour(4)));
  Picture("menu1h.bmp", MakeSolidBmp24(20, 10, HighlightColour(1)));
  Picture("menu3h.bmp", MakeSolidBmp24(20, 10, HighlightColour(3)));
  auto& w = Open();
  platform::headless::HeadlessSystem::RunIdle(w);  // the pictures read after the first paint
  EXPECT_FALSE(w.HasPending());
  EXPECT_FALSE(w.Slot(0)->IsEmpty());
  EXPECT_FALSE(w.Slot(1)->IsEmpty());
  EXPECT_TRUE(w.Slot(2)->IsEmpty());
  EXPECT_TRUE(w.Slot(3)->IsEmpty());  // menu4.bmp is never looked at
  EXPECT_FALSE(w.Slot(40)->IsEmpty());
  EXPECT_TRUE(w.Slot(42)->IsEmpty());  // behind the missing menu2h.bmp
  EXPECT_TRUE(Filled({0, 0, 20, 10}, MenuColour(1)));
}

TEST_F(StartupTest, SectionsAreReadForOneMenuMoreThanThereAreHighlightPictures) {
  MenuLadder(MAX_MENUS);
  Picture("menu1.bmp", MakeSolidBmp24(2 * MAX_MENUS + 2, 10, MenuColour(1)));
  struct Case {
    int highlights;
    int menusRead;
  };
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{40, 40}}) {
    SCOPED_TRACE(c.highlights);
    for (int n = 1; n <= MAX_MENUS; ++n) {
      const auto name = project / ("menu" + std::to_string(n) + "h.bmp");
      if (n <= c.highlights)
        WriteBytes(name, MakeSolidBmp24(1, 1, HighlightColour(n)));
      else
        std::filesystem::remove(name);
    }
    auto& w = Open();
    std::vector<int> read(static_cast<size_t>(c.menusRead));
    std::iota(read.begin(), read.end(), 1);
    EXPECT_EQ(MenusWithHotspots(MAX_MENUS), read);
    sys.CloseDialog(w);
  }
}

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
  EXPECT_EQ(std::filesystem::current_path(), project.Path());
}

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
  for (const Case c : {Case{2, 19}, Case{3, 25}}) {
    SCOPED_TRACE(c.edge);
    sys.SetMetric(platform::SystemMetric::kCyEdge, c.edge);
    sys.SetMetric(platform::SystemMetric::kCyMenu, c.menuBar);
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
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zelomar: " + project.Path().string() +
                "/ holds no menu1.bmp, so there is no menu to show\n");
  EXPECT_EQ(w.GetWindowRect(), (Rect{0, 0, 6, 19 + 6}));
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(w.PictureWidth(), 0);
  EXPECT_EQ(w.PictureHeight(), 0);
  Activate();
  Click(1, 1);  // the hotspots still exist
  ASSERT_EQ(sys.Launches().size(), 1u);
  EXPECT_EQ(sys.Launches()[0].file, "setup.exe");
}

TEST_F(StartupTest, AMenuOneThatIsNoPictureIsNamedOnStandardError) {
  Picture("menu1.bmp", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  ::testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "zelomar: " + project.Path().string() + "/menu1.bmp is not a picture the runner can show\n");
  sys.CloseDialog(*dlg);
  Menus(30, 20, 1);  // with its picture the runner says nothing
  ::testing::internal::CaptureStderr();
  Open();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(StartupTest, AHeaderClaimingAHugePictureGivesADesktopSizedWindow) {
  Bytes file = MakeSolidBmp24(8, 8, MenuColour(1));
  Put32(file, 18, 100000);  // width and height far beyond the data
  Put32(file, 22, 100000);
  Picture("menu1.bmp", file);
  auto& w = Open();
  EXPECT_EQ(w.PictureWidth(), 100000);
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(w.GetWindowRect(), (Rect{0, 0, 1024 + 6, 768 + 19 + 6}));
}

TEST_F(StartupTest, TopDownPictureSizesTheWindowByItsHeightAndShowsUpright) {
  Picture("menu1.bmp",
          MakeBmp24(
              40, 30, [](int32_t, int32_t y) { return y < 10 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); },
              /*topDown=*/true));
  auto& w = Open();
  EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 40, 30}));
  EXPECT_TRUE(Filled({0, 0, 40, 10}, Rgb(255, 0, 0)));
  EXPECT_TRUE(Filled({0, 10, 40, 30}, Rgb(0, 0, 255)));
}

TEST_F(StartupTest, PictureNamesMatchInAnyLetterCase) {
  Picture("MENU1.BMP", MakeSolidBmp24(30, 20, MenuColour(1)));
  Picture("Menu1H.bmp", MakeSolidBmp24(30, 20, HighlightColour(1)));
  auto& w = Open();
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
  const std::string dc = std::to_string(w.WindowDC()->Identity());
  // Start-up paints the template's client area, then the first paint the
  // whole picture; activation repaints it.
  const Rect tmpl = [] {
    const auto& t = runner::MenuRunnerDialogTemplate();
    return Rect{0, 0, t.cx * 8 / 4, t.cy * 21 / 8};
  }();
  const std::string expected = "dc = " + dc + ", rect = 0,0," + std::to_string(tmpl.right) + "," +
                               std::to_string(tmpl.bottom) + "\r\n" +  //
                               "dc = " + dc + ", rect = 0,0,64,48\r\n" + "dc = " + dc +
                               ", rect = 0,0,64,48\r\n" + "dc = " + dc +
                               ", rect = 10,10,20,20\r\n" + "dc = " + dc + ", rect = 0,0,0,0\r\n" +
                               "dc = " + dc + ", rect = 10,10,20,20\r\n";
  EXPECT_EQ(Log(), expected);
}

TEST_F(StartupTest, LoggingIsOnOnlyForUpperCaseTrue) {
  Menus(8, 8, 1);
  Set("Debug", "Logging", "true");
  Open();
  EXPECT_FALSE(std::filesystem::exists(project / "autodbg.txt"));
}

TEST_F(StartupTest, ALogThatCannotBeCreatedEndsTheProgramWithCodeOneAndSaysWhy) {
  Menus(8, 8, 1);
  Set("Debug", "Logging", "TRUE");
  const std::filesystem::path log = project / "autodbg.txt";
  const std::filesystem::path elsewhere = cwd / "notes.txt";
  struct Case {
    const char* why;
    std::function<void()> make;
  };
  // Tests run as root, where permissions do not stop a write: what stands
  // in the log's place does. A link could lead to any file of the user's,
  // and a FIFO would stop the runner until something read it.
  const Case cases[] = {
      {"it is a folder", [&] { std::filesystem::create_directory(log); }},
      {"it is a symbolic link", [&] { std::filesystem::create_symlink(elsewhere, log); }},
      {"it is not a regular file", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(log);
    WriteText(elsewhere, "keep");
    c.make();
    platform::headless::HeadlessSystem run;
    run.SetModuleFileName((project / "zelomar").string());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::RunApplication(app, run), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zelomar: cannot create the debug log " + log.string() + ": " + c.why + "\n");
    EXPECT_EQ(run.ExitCode(), 1);
    ASSERT_EQ(run.Peers().size(), 1u);
    EXPECT_EQ(run.Peers()[0]->showCount, 0);  // never shown
    EXPECT_TRUE(run.MessageBoxes().empty());
    EXPECT_EQ(ReadText(elsewhere), "keep");
  }
}

TEST_F(StartupTest, RelativeNamesMeanFilesOfTheProgramsFolder) {
  // The folder the runner is started from holds a program of the same
  // name; the medium does not, so nothing of the start folder runs.
  Menus(40, 40, 1);
  Hotspot(1, 1, {0, 0, 20, 20}, "probe.sh arg1");
  Set("SelectSound", "1", "click.wav");
  for (const auto& dir : {cwd.Path(), project.Path()}) {
    WriteText(dir / "click.wav", "RIFF");
    WriteText(dir / "probe.sh", "#!/bin/sh\n");
    std::filesystem::permissions(dir / "probe.sh", std::filesystem::perms::owner_all);
  }
  std::filesystem::remove(project / "probe.sh");
  std::filesystem::remove(project / "click.wav");
  Start();
  EXPECT_EQ(std::filesystem::current_path(), project.Path());
  Click(10, 10);
  ASSERT_EQ(sys.Launches().size(), 1u);
  EXPECT_TRUE(sys.Launches()[0].argv.empty());
  ASSERT_FALSE(sys.Sounds().empty());
  EXPECT_FALSE(sys.Sounds().back().path);

  // With the files on the medium, those are the ones used.
  WriteText(project / "click.wav", "RIFF");
  WriteText(project / "probe.sh", "#!/bin/sh\n");
  std::filesystem::permissions(project / "probe.sh", std::filesystem::perms::owner_all);
  Click(10, 10);
  ASSERT_EQ(sys.Launches().size(), 2u);
  EXPECT_EQ(sys.Launches()[1].argv, (std::vector<std::string>{"./probe.sh", "arg1"}));
  EXPECT_EQ(sys.Sounds().back().path, "click.wav");
}

TEST_F(StartupTest, AMenuFolderIsUsedAsIfTheRunnerWereInIt) {
  // The runner lives elsewhere (say, installed) beside another project.
  TempDir installed("installed");
  WriteBytes(installed / "menu1.bmp", MakeSolidBmp24(30, 30, MenuColour(9)));
  WriteText(installed / "zelomar.ini", "[General]\nTitle=Installed\n");
  sys.SetModuleFileName((installed / "zelomar").string());
  Menus(40, 40, 1);
  Set("General", "Title", "On the medium");
  Set("Debug", "Logging", "TRUE");
  Hotspot(1, 1, {0, 0, 20, 20}, "probe.sh arg1");
  WriteText(project / "probe.sh", "#!/bin/sh\n");
  std::filesystem::permissions(project / "probe.sh", std::filesystem::perms::owner_all);

  dlg = std::make_unique<runner::CMenuRunnerDlg>();
  dlg->SetMenuFolder(project.Path().string() + "/");
  app.m_pMainWnd = dlg.get();
  sys.OpenDialog(*dlg);
  Activate();
  EXPECT_EQ(std::filesystem::current_path(), project.Path());
  EXPECT_EQ(sys.PeerOf(*dlg)->caption, "On the medium");
  EXPECT_EQ(At(5, 5), MenuColour(1));
  EXPECT_FALSE(Log().empty());
  Click(10, 10);
  ASSERT_EQ(sys.Launches().size(), 1u);
  EXPECT_EQ(sys.Launches()[0].argv, (std::vector<std::string>{"./probe.sh", "arg1"}));
}

TEST_F(StartupTest, TheProgramEndsWhenTheDialogEnds) {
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
    run.QueueCall([&after] { after = true; });
    EXPECT_EQ(platform::RunApplication(app, run), 0);
    EXPECT_FALSE(after);
    ASSERT_EQ(run.Peers().size(), 1u);
    EXPECT_TRUE(run.Peers()[0]->hidden);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
}

}  // namespace
}  // namespace zm::testing
