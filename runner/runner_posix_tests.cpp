// The runner's tests that need Linux: a full disk made by the file size
// limit, a FIFO or a link where the debug log goes, and launches as Linux
// plans them (a #! script is a program there, a document on Windows).

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "runner/runner_fixture.h"

namespace zm::testing {
namespace {

using PosixRunnerTest = RunnerTest;

TEST_F(PosixRunnerTest, ATraceLineThatCannotBeWrittenIsDropped) {
  Set("Debug", "Logging", "TRUE");
  TwoMenusWithSounds();
  Hotspot(1, 1, {10, 10, 60, 60}, "_menu2");
  Start();
  // A full disk, as the file size limit makes it, even for root.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(Log().size());
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  Move(20, 20);
  Click(20, 20);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(2)));
  EXPECT_EQ(Log().size(), limited.rlim_cur);
}

TEST_F(PosixRunnerTest, ALogThatCannotBeCreatedEndsTheProgramWithCodeOneAndSaysWhy) {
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

TEST_F(PosixRunnerTest, RelativeNamesMeanFilesOfTheProgramsFolder) {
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

TEST_F(PosixRunnerTest, AMenuFolderIsUsedAsIfTheRunnerWereInIt) {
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

}  // namespace
}  // namespace zm::testing
