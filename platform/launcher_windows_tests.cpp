// Launch planning on Windows: what ShellExecuteExW is given (run under Wine
// by the test command).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "platform/launcher.h"
#include "platform/program_file.h"
#include "tests/support/current_dir.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class LaunchOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"setup.exe", "Install.CMD", "run.bat", "readme.txt"})
      std::ofstream(dir_ / name) << "x";
    fs::create_directory(dir_ / zm::Utf8Path("M\xC3\xBCsik"));
    std::ofstream(dir_ / zm::Utf8Path("M\xC3\xBCsik") / "play.exe") << "x";
  }
  std::string Full(const std::string& name) const {
    return zm::Utf8Name(fs::canonical(dir_ / zm::Utf8Path(name)));
  }

  zm::testing::TempDir dir_{"launch_windows"};
  zm::testing::ScopedCurrentDir here_{dir_.Path()};
  Launcher launcher_;
};

TEST_F(LaunchOnWindows, ProgramsGetTheirParametersVerbatimAndDocumentsNone) {
  const std::optional<LaunchPlan> program = launcher_.Plan("setup.exe", "one \"two words\" \"\"");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->kind, LaunchPlan::Kind::kProgram);
  EXPECT_EQ(zm::Utf8Path(program->file), fs::canonical(dir_ / "setup.exe"));
  EXPECT_EQ(program->parameters, "one \"two words\" \"\"");
  EXPECT_EQ(program->argv, (std::vector<std::string>{program->file, "one", "two words", ""}));

  const std::optional<LaunchPlan> document = launcher_.Plan("README.TXT", "ignored");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->kind, LaunchPlan::Kind::kDocument);
  EXPECT_FALSE(document->parameters);

  const std::optional<LaunchPlan> url = launcher_.Plan("https://example.org/", std::nullopt);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->kind, LaunchPlan::Kind::kDocument);
  EXPECT_EQ(url->file, "https://example.org/");

  const std::optional<LaunchPlan> inFolder = launcher_.Plan("M\xC3\xBCsik\\play.exe", "a");
  ASSERT_TRUE(inFolder);
  EXPECT_EQ(inFolder->file, Full("M\xC3\xBCsik/play.exe"));
  EXPECT_FALSE(launcher_.Plan("missing.exe", std::nullopt));
}

// cmd.exe reads a batch file's parameters as a command line of its own.
TEST_F(LaunchOnWindows, BatchFilesWithCommandCharactersInTheirParametersPlanNothing) {
  for (const char* parameters : {"& echo owned", "a | b", "<in", ">out", "^x", "%PATH%"}) {
    EXPECT_FALSE(launcher_.Plan("run.bat", std::string(parameters))) << parameters;
    EXPECT_FALSE(launcher_.Plan("install.cmd", std::string(parameters))) << parameters;
    EXPECT_TRUE(launcher_.Plan("setup.exe", std::string(parameters))) << parameters;
  }
  const std::optional<LaunchPlan> plain = launcher_.Plan("run.bat", "one \"two words\"");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->kind, LaunchPlan::Kind::kProgram);
}

TEST_F(LaunchOnWindows, ProgramsAreKnownByTheirExtension) {
  EXPECT_TRUE(IsExecutableFile(Full("setup.exe")));
  EXPECT_TRUE(IsExecutableFile(Full("Install.CMD")));
  EXPECT_FALSE(IsExecutableFile(Full("readme.txt")));
  EXPECT_FALSE(IsExecutableFile(Full("M\xC3\xBCsik")));
}

}  // namespace
}  // namespace platform
