// The headless backend's own promises: defaults, scripted answers in order,
// recorded effects, and the file dialog's change of directory.
#include "platform/headless/headless_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/current_dir.h"
#include "tests/support/temp_dir.h"

namespace platform::headless {
namespace {

namespace fs = std::filesystem;

// Gives the tests an application to attach the backend to and, through m_pMainWnd, a way to name
// the main window. No test here runs InitInstance; the dialogs are started directly.
class TestApp : public App {
 public:
  bool InitInstance() override { return false; }
};

TEST(HeadlessSystem, DefaultsDescribeASmallDesktop) {
  HeadlessSystem system;
  EXPECT_EQ(system.DesktopRect(), (zm::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCyEdge), 2);
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCyMenu), 19);
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCxIcon), 32);
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCyIcon), 32);
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCxDrag), 4);
  EXPECT_EQ(system.GetSystemMetrics(SystemMetric::kCyDrag), 4);
  // Only the folder is compared, so the default program name itself stays free to change.
  EXPECT_EQ(fs::path(system.ModuleFileName()).parent_path(), fs::current_path());
  system.SetModuleFileName("/cd/zeloset");
  EXPECT_EQ(system.ModuleFileName(), "/cd/zeloset");
}

TEST(HeadlessSystem, AnswersComeFromTheQueuesInOrder) {
  HeadlessSystem system;
  TestApp app;
  app.SetSystem(system);
  Dialog owner(DialogTemplate{.id = 102});
  MenuTemplate menu{.id = 130, .popupCaption = "hello", .items = {{32772, "Clear"}}};
  // One choice and one explicit dismissal are queued for three calls, so the third call finds the
  // queue empty. Dismissed menus are recorded as well, which is why three records are expected.
  system.QueuePopupChoice(32772);
  system.QueuePopupChoice(std::nullopt);
  EXPECT_EQ(system.TrackPopupMenu(menu, {5, 6}, owner), 32772);
  EXPECT_EQ(system.TrackPopupMenu(menu, {7, 8}, owner), std::nullopt);
  EXPECT_EQ(system.TrackPopupMenu(menu, {9, 9}, owner), std::nullopt);  // default: dismissed
  ASSERT_EQ(system.Popups().size(), 3u);
  EXPECT_EQ(system.Popups()[0].menuId, 130);
  EXPECT_EQ(system.Popups()[1].screen, (zm::Point{7, 8}));

  system.QueueMessageBoxAnswer(kIdNo);
  // The single queued answer is used up here. The next box falls back to its first button, Yes,
  // and the one after it must still give OK although an icon flag is mixed into its type.
  EXPECT_EQ(system.MessageBox(nullptr, "a", "c", kMbYesNo), kIdNo);
  EXPECT_EQ(system.MessageBox(nullptr, "b", "c", kMbYesNo), kIdYes);
  EXPECT_EQ(system.MessageBox(nullptr, "c", "c", kMbOk | kMbIconExclamation), kIdOk);
  EXPECT_EQ(system.ShowOpenFileDialog({}, nullptr), std::nullopt);  // default: cancel
}

// A dialog with three pieces of idle work, each posting a command that
// notes how much work was left when it was handled.
class IdleDialog : public Dialog {
 public:
  IdleDialog() : Dialog(DialogTemplate{.id = 102}) {}
  // Returns whether work remains: true, true, then false as left goes 3, 2, 1, 0. The last piece
  // posts its command and returns false in the same call, so the loop has to deliver what is
  // pending even after a false.
  bool OnIdle() override {
    if (left == 0) return false;
    --left;
    PostCommand(40000);
    return left > 0;
  }
  void OnCommand(int32_t) override { leftWhenHandled.push_back(left); }
  int left = 3;
  std::vector<int> leftWhenHandled;
};

TEST(HeadlessSystem, TheMainWindowIdlesOnlyInAPauseOfTheScript) {
  HeadlessSystem system;
  TestApp app;
  app.SetSystem(system);
  IdleDialog dialog;
  app.m_pMainWnd = &dialog;
  std::vector<int> seen;
  // Steps queued before the pause must see all three pieces untouched, and the call after it must
  // see none left.
  system.QueueCall([&] { seen.push_back(dialog.left); });
  system.QueueIdle();
  system.QueueCall([&] { seen.push_back(dialog.left); });
  // The whole script runs inside this call. Once the steps are used up the window gets a close
  // request, which lets DoModal return.
  dialog.DoModal();
  EXPECT_EQ(seen, (std::vector<int>{3, 0}));
  // What each piece posted was handled before the next piece.
  EXPECT_EQ(dialog.leftWhenHandled, (std::vector<int>{2, 1, 0}));
}

// Takes the pointer on a press and notes the releases that reach it.
class DragDialog : public Dialog {
 public:
  DragDialog() : Dialog(DialogTemplate{.id = 102}) {}
  void OnLButtonDown(uint32_t, zm::Point) override { SetCapture(true); }
  void OnLButtonUp(uint32_t, zm::Point point) override {
    releases.push_back(point);
    SetCapture(false);
  }
  std::vector<zm::Point> releases;
};

TEST(HeadlessSystem, AReleaseBeyondTheWindowReachesItOnlyWhileItHoldsThePointer) {
  HeadlessSystem system;
  TestApp app;
  app.SetSystem(system);
  DragDialog dialog;
  app.m_pMainWnd = &dialog;
  // The two outside releases differ in y, 7 and 9, so the recorded point tells which of them
  // arrived.
  system.QueueOutside({.id = MessageId::kLButtonUp, .point = {-5, 7}});  // not held: lost
  system.QueueMessage({.id = MessageId::kLButtonDown, .point = {3, 3}});
  // The capture state is checked from within the script because it changes again before DoModal
  // returns.
  system.QueueCall([&] { EXPECT_TRUE(system.Peers().front()->captured); });
  system.QueueOutside({.id = MessageId::kLButtonUp, .point = {-5, 9}});
  system.QueueCall([&] { EXPECT_FALSE(system.Peers().front()->captured); });
  dialog.DoModal();
  EXPECT_EQ(dialog.releases, (std::vector<zm::Point>{{-5, 9}}));
}

TEST(HeadlessSystem, ChoosingAFileMakesItsFolderCurrent) {
  zm::testing::TempDir dir{"headless"};
  // Declared after dir and so destroyed before it: the process has left the temporary folder by
  // the time dir goes away.
  zm::testing::ScopedCurrentDir back;  // the dialog moves into the chosen folder
  fs::create_directories(dir / "CD2");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // dialog is asked for it.
  std::ofstream(dir / "CD2" / "MENU7H.BMP") << "x";

  HeadlessSystem system;
  system.QueueOpenFile((dir / "CD2" / "MENU7H.BMP").string());
  system.QueueOpenFile(std::nullopt);
  OpenFileOptions options{.defaultExtension = "bmp",
                          .filters = {{"bmp Files (*.bmp)", "*.bmp"}, {"All Files (*.*)", "*.*"}}};
  EXPECT_EQ(system.ShowOpenFileDialog(options, nullptr), (dir / "CD2" / "MENU7H.BMP").string());
  EXPECT_EQ(fs::current_path(), dir / "CD2");
  EXPECT_EQ(system.ShowOpenFileDialog(options, nullptr), std::nullopt);
  // Cancelling leaves the current directory where the earlier choice put it.
  EXPECT_EQ(fs::current_path(), dir / "CD2");
  ASSERT_EQ(system.OpenFileDialogs().size(), 2u);
  EXPECT_EQ(system.OpenFileDialogs()[0].options.defaultExtension, "bmp");
}

TEST(HeadlessSystem, RecordsSoundsAndLaunchesWithoutStartingThem) {
  zm::testing::TempDir dir{"headless"};
  zm::testing::ScopedCurrentDir inDir{dir.Path()};
  std::ofstream("Chimes.wav") << "RIFF";
  std::ofstream("setup.sh") << "#!/bin/sh\ntouch ran\n";
  // The execute bits make this script a direct start, while tool.sh has to go through the
  // interpreter on its #! line.
  fs::permissions("setup.sh", fs::perms::owner_all);
  std::ofstream("tool.sh") << "#!/bin/sh -e\ntouch ran\n";  // no execute bits

  HeadlessSystem system;
  system.PlaySoundAsync("CHIMES.WAV");
  system.PlaySoundAsync("");
  ASSERT_EQ(system.Sounds().size(), 2u);
  // The record keeps the name as asked for beside the file found, whose case differs on disk.
  EXPECT_EQ(system.Sounds()[0], (SoundRequest{"CHIMES.WAV", "Chimes.wav"}));
  EXPECT_EQ(system.Sounds()[1], (SoundRequest{"", std::nullopt}));

  system.OpenWithShell("SETUP.SH", "/s \"a b\"");
  system.OpenWithShell("nothing.exe", std::nullopt);
  system.OpenWithShell("Tool.sh", "x");
  ASSERT_EQ(system.Launches().size(), 3u);
  EXPECT_EQ(system.Launches()[0].file, "SETUP.SH");
  EXPECT_EQ(system.Launches()[0].parameters, "/s \"a b\"");
  EXPECT_EQ(system.Launches()[0].argv, (std::vector<std::string>{"./setup.sh", "/s", "a b"}));
  // A launch that finds nothing is still recorded, with an empty argv.
  EXPECT_TRUE(system.Launches()[1].argv.empty());
  // The order matters: interpreter, the #! line's own argument, the script's path, then the
  // caller's parameters.
  EXPECT_EQ(system.Launches()[2].argv,
            (std::vector<std::string>{"/bin/sh", "-e", "./tool.sh", "x"}));
  // Either script would create this file in the current folder if it were run.
  EXPECT_FALSE(fs::exists("ran"));
}

TEST(HeadlessSystem, ExitProcessIsRecordedAndUnwinds) {
  HeadlessSystem system;
  // The code has to be stored before the throw, since ExitProcess never returns and ExitCode is
  // read after the unwinding.
  EXPECT_THROW(system.ExitProcess(3), ProcessExit);
  EXPECT_EQ(system.ExitCode(), 3);
}

}  // namespace
}  // namespace platform::headless
