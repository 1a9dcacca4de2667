// The wizard's start-up: the intro picture, where the window goes, where
// zelomar.ini goes, and what a missing intro picture does.

#include <filesystem>

#include "wizard/wizard_fixture.h"
#include "wizard/wizard_messages.h"

namespace zm::testing {
namespace {

using StartupTest = WizardTest;

TEST_F(StartupTest, WindowIsCentredOnTheDesktopAroundTheIntroPicture) {
  struct Case {
    int32_t width, height;
    // Expected corner for a 1024 by 768 desktop, worked out from the picture's size and not the
    // framed window's: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234. The larger picture gives
    // (1024 - 1200) / 2 = -88 and (768 - 900) / 2 = -66.
    Point at;
  };
  // A picture larger than the desktop is not pulled back onto the screen.
  for (const Case c : {Case{400, 300, {312, 234}}, Case{1200, 900, {-88, -66}}}) {
    SCOPED_TRACE(c.width);
    Intro(c.width, c.height);
    Check([&](CMenuWizardDlg& w) {
      const Rect outer = w.GetWindowRect();
      EXPECT_EQ((Point{outer.left, outer.top}), c.at);
      if (c.width == 400) {
        // The frame adds 6 to the width and 25 to the height, while the client area keeps the
        // picture's exact size. The pixel at (399, 299) is its last one, so the picture has to
        // reach the far corner.
        EXPECT_EQ(outer.Width(), 406);
        EXPECT_EQ(outer.Height(), 325);
        EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 400, 300}));
        EXPECT_EQ(w.GetSurface().At(399, 299), kIntroColour);
      }
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(sys.Peers().back()->caption, "Zelomar Wizard");
    EXPECT_TRUE(sys.Peers().back()->hidden);
  }
  EXPECT_TRUE(sys.MessageBoxes().empty());
  EXPECT_FALSE(std::filesystem::exists(IniPath()));  // only named at start-up
}

// Covers both ways the picture can fail to load: no file at all, then a file that starts with the
// letters BM but holds no usable picture. Both have to end in the same message.
TEST_F(StartupTest, WithoutAnIntroPictureTheWizardSaysSoAndClosesWritingNothing) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present);
    if (present)
      WriteBytes(program / "zeloset.bmp", {'B', 'M', 0, 1, 2});  // not a picture
    else
      std::filesystem::remove(program / "zeloset.bmp");
    // A mark and a configure command are supplied although the wizard should close first. If it
    // went on regardless, they would show up below as a written zelomar.ini or an extra modal run.
    Mark({10, 10}, {50, 50}, Program("setup.exe"));
    sys.QueueDialog(wizard::IDD_CONFIGURATION, {});
    Command(wizard::ID_CONFIGURE);
    Run();
    EXPECT_EQ(Messages().back(),
              "ZELOSET.EXE can't load ZELOSET.BMP. Please make sure they are both in the same "
              "sub-directory");
    EXPECT_EQ(sys.MessageBoxes().back().caption, "zeloset");
    EXPECT_TRUE(sys.Peers().back()->hidden);
  }
  // The counts run over both passes of the loop, so two means exactly one message box for each.
  EXPECT_EQ(sys.MessageBoxes().size(), 2u);
  EXPECT_TRUE(sys.ModalRuns() == (std::vector<int32_t>{102, 102}));  // no dialog ran
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(StartupTest, IntroPictureComesFromAnInstallationWhenNoneIsBesideTheProgram) {
  // An installation: bin/zeloset, share/zelomar/zeloset.bmp.
  std::filesystem::create_directories(program / "bin");
  std::filesystem::create_directories(program / "share/zelomar");
  // Moving the program's name into bin leaves no picture beside it, so the search has to go on to
  // the installation folders.
  sys.SetModuleFileName((program / "bin/zeloset").string());
  TempDir prefix{"wizard-prefix"};
  const std::string installed = (prefix / "zeloset.bmp").string();
  const std::string near = (program / "bin/../share/zelomar/zeloset.bmp").string();
  // The fixture's own picture is moved, not remade, which is why the second run below expects
  // kIntroColour.
  std::filesystem::rename(program / "zeloset.bmp", installed);
  // The one near the program, where it is, shows first.
  const Pixel nearColour = Rgb(1, 2, 3);
  WriteBytes(program / "share/zelomar/zeloset.bmp", MakeSolidBmp24(10, 10, nearColour));
  app.SetFolders({.project = "",
                  .installedNearProgram = "../share/zelomar/",
                  .installed = prefix.Path().string() + "/"});
  Check([&](CMenuWizardDlg& w) { EXPECT_EQ(w.GetSurface().At(0, 0), nearColour); });
  Run();
  // Removing the nearer picture is the only change between the two runs, so the new colour shows
  // that the search falls back to the installed folder.
  std::filesystem::remove(near);
  Check([&](CMenuWizardDlg& w) { EXPECT_EQ(w.GetSurface().At(0, 0), kIntroColour); });
  Run();
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

TEST_F(StartupTest, AProjectFolderTakesZelomarIniInsteadOfTheProgramsFolder) {
  TempDir project{"wizard-project"};
  app.SetFolders(NoInstallation(project.Path().string() + "/"));
  Mark({10, 10}, {50, 50}, Program("setup.exe"));
  Run();
  // Compares the whole file, so the order of the sections, the CRLF line ends and the explicit
  // FALSE are all fixed by this test. The sections come in the order HotspotChanges lists them.
  EXPECT_EQ(ReadText(project / "zelomar.ini"),
            "[Rectangles1]\r\n1=10,10,50,50\r\n[Executable1]\r\n1=setup.exe\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n");
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(StartupTest, MinimisedTheWindowShowsItsIconCentred) {
  Check([](CMenuWizardDlg& w) {
    // The surface is read straight after this call, so the icon has to be drawn before Dispatch
    // returns.
    w.Dispatch({.id = MessageId::kMinimize, .value = 1});
    const platform::IconResource& icon = wizard::MainFrameIcon();
    // The frame outline at the icon's (1, 2), placed at ((320 - 32 + 1) / 2, (240 - 32 + 1) / 2).
    EXPECT_EQ(w.GetSurface().At(144 + 1, 104 + 2), icon.pixels[2 * 32 + 1]);
  });
  Run();
}

}  // namespace
}  // namespace zm::testing
