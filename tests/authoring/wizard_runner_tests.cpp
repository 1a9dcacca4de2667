// What the wizard writes, the runner shows: a whole author session, then the
// runner's start-up over the file it wrote, lighting and launching the
// hotspots that were marked.

#include <filesystem>
#include <memory>

#include "platform/headless/headless_system.h"
#include "runner/menu_runner_app.h"
#include "runner/menu_runner_dlg.h"
#include "wizard/wizard_fixture.h"

namespace zm::testing {
namespace {

using namespace wizard;
using WizardToRunnerTest = WizardTest;

constexpr Pixel kMenu1 = Rgb(10, 10, 10), kMenu2 = Rgb(20, 20, 20);

TEST_F(WizardToRunnerTest, TheRunnerLightsAndLaunchesWhatWasMarked) {
  // The author works in the project folder, where the runner will sit too.
  std::filesystem::current_path(program.Path());
  Highlights(2, program.Path(), 200, 150);
  WriteBytes(program / "menu1.bmp", MakeSolidBmp24(200, 150, kMenu1));
  WriteBytes(program / "menu2.bmp", MakeSolidBmp24(200, 150, kMenu2));

  Command(ID_OPEN_MENU1H);
  Mark({10, 10}, {90, 40}, Program("viewer.exe readme.txt"));
  Mark({90, 100}, {10, 60}, GoTo(2));  // dragged up and to the left
  Command(ID_OPEN_NEXT);
  Mark({100, 100}, {150, 140}, Program("setup.exe /s", true));
  sys.QueueDialog(IDD_CONFIGURATION, DialogScript{}
                                         .Text(IDC_TITLE, "My CD")
                                         .Text(IDC_PASS_OVER_SOUND, "pass.wav")
                                         .Text(IDC_SELECT_SOUND, "select.wav")
                                         .Text(IDC_MENU_CHANGE_SOUND, "change.wav"));
  Command(ID_CONFIGURE);
  Run();
  ASSERT_TRUE(sys.MessageBoxes().empty());

  platform::headless::HeadlessSystem runnerSys;
  runnerSys.SetModuleFileName((program / "zelomar").string());
  runner::CMenuRunnerApp runnerApp;
  runnerApp.SetSystem(runnerSys);
  auto dlg = std::make_unique<runner::CMenuRunnerDlg>();
  runnerApp.m_pMainWnd = dlg.get();
  runnerSys.OpenDialog(*dlg);
  auto send = [&](MessageId id, Point p) { runnerSys.Send(*dlg, {.id = id, .point = p}); };
  runnerSys.Send(*dlg, {.id = MessageId::kActivate, .value = platform::kActive});

  EXPECT_EQ(dlg->GetWindowText(), "My CD");

  // Hover lights the rectangle from the highlight picture, with its sound.
  send(MessageId::kMouseMove, {20, 20});
  EXPECT_EQ(dlg->GetSurface().At(10, 10), HighlightColour(1));
  EXPECT_EQ(dlg->GetSurface().At(89, 39), HighlightColour(1));
  EXPECT_EQ(dlg->GetSurface().At(90, 40), kMenu1);
  EXPECT_EQ(runnerSys.Sounds().back().name, "pass.wav");

  send(MessageId::kLButtonUp, {20, 20});
  ASSERT_EQ(runnerSys.Launches().size(), 1u);
  EXPECT_EQ(runnerSys.Launches()[0].file, "viewer.exe");
  EXPECT_EQ(runnerSys.Launches()[0].parameters, "readme.txt");
  EXPECT_FALSE(dlg->HasEnded());

  // The reversed drag was stored so that the runner finds it.
  send(MessageId::kLButtonUp, {50, 80});
  EXPECT_EQ(dlg->GetSurface().At(5, 5), kMenu2);
  EXPECT_EQ(runnerSys.Sounds().back().name, "change.wav");

  send(MessageId::kMouseMove, {120, 120});
  EXPECT_EQ(dlg->GetSurface().At(120, 120), HighlightColour(2));
  send(MessageId::kLButtonUp, {120, 120});
  ASSERT_EQ(runnerSys.Launches().size(), 2u);
  EXPECT_EQ(runnerSys.Launches()[1].file, "setup.exe");
  EXPECT_EQ(runnerSys.Launches()[1].parameters, "/s");
  EXPECT_TRUE(dlg->HasEnded());  // quit after execute
}

}  // namespace
}  // namespace zm::testing
