// Launching: how files and parameters become a process, and real launches
// that check the arguments arrived as given and nothing ran through a shell.
#include "platform/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/current_dir.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(SplitCommandLine, FollowsTheWindowsRules) {
  using Args = std::vector<std::string>;
  const std::pair<const char*, Args> cases[] = {
      {"", {}},
      {"/s", {"/s"}},
      {"  a \t b  c ", {"a", "b", "c"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"C:\\dir\\ \\\\server", {"C:\\dir\\", "\\\\server"}},
      {"\\\"q\\\"", {"\"q\""}},
      {"\"c:\\path\\\\\" next", {"c:\\path\\", "next"}},
      {"; touch x", {";", "touch", "x"}},
      {"$(touch x) `id` | &&", {"$(touch", "x)", "`id`", "|", "&&"}},
      {"\"unterminated quote", {"unterminated quote"}},
  };
  for (const auto& [line, args] : cases) EXPECT_EQ(SplitCommandLine(line), args) << line;
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Writes its arguments, one a line, to <its name>.out beside it; the
    // rename makes the file appear complete.
    WriteScript("record.sh",
                "#!/bin/sh\n"
                "out=\"$0.out\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                "mv \"$out.tmp\" \"$out\"\n");
    fs::copy_file("record.sh", "opener.sh");
    std::ofstream("readme.txt") << "text";
    std::ofstream("-notes.txt") << "text";
    // As on FAT or ISO media, where every file is executable.
    WriteScript("manual.pdf", "%PDF-1.4\n");
  }
  static void WriteScript(const std::string& name, const std::string& text) {
    std::ofstream(name) << text;
    fs::permissions(name, fs::perms::owner_all);
  }
  // The lines the script wrote, waiting up to ten seconds for them.
  static std::optional<std::vector<std::string>> WaitForLines(const fs::path& file) {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(file)) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  static bool NoChildrenLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
  Launcher OpenerHere() const { return Launcher({(dir_ / "opener.sh").string()}); }

  zm::testing::TempDir dir_{"launch"};
  zm::testing::ScopedCurrentDir inDir_{dir_.Path()};
};

TEST_F(LaunchTest, PlansProgramsDocumentsAndUrls) {
  Launcher launcher = OpenerHere();
  const std::string opener = (dir_ / "opener.sh").string();
  using Args = std::vector<std::string>;
  struct Case {
    std::string file;
    std::optional<std::string> params;
    std::optional<Args> argv;
  };
  const Case cases[] = {
      {"record.sh", "/s \"a b\"", Args{"./record.sh", "/s", "a b"}},
      {"RECORD.SH", std::nullopt, Args{"./record.sh"}},
      {".\\record.sh", "", Args{"./record.sh"}},
      {"readme.txt", "ignored", Args{opener, "readme.txt"}},
      {"README.TXT", std::nullopt, Args{opener, "readme.txt"}},
      {"-notes.txt", std::nullopt, Args{opener, "./-notes.txt"}},
      {"Manual.pdf", "/x", Args{opener, "manual.pdf"}},
      {"http://example.org/a b", std::nullopt, Args{opener, "http://example.org/a b"}},
      {"mailto:someone@example.org", std::nullopt, Args{opener, "mailto:someone@example.org"}},
      {"missing.exe", "/s", std::nullopt},
      {"sub\\missing.exe", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<LaunchPlan> plan = launcher.Plan(c.file, c.params);
    ASSERT_EQ(plan.has_value(), c.argv.has_value()) << c.file;
    if (plan) {
      EXPECT_EQ(plan->argv, *c.argv) << c.file;
    }
  }
  // A bare name found nowhere here comes from PATH.
  std::optional<LaunchPlan> sh = launcher.Plan("sh", "-c true");
  ASSERT_TRUE(sh);
  EXPECT_TRUE(sh->argv[0].ends_with("/sh"));
  EXPECT_EQ(sh->argv, (Args{sh->argv[0], "-c", "true"}));
}

TEST_F(LaunchTest, StartsTheProgramWithItsArgumentsAndLeavesNoZombie) {
  ASSERT_TRUE(OpenerHere().Open("record.sh", "one \"two words\" ; touch pwned $(touch pwned2)"));
  EXPECT_TRUE(NoChildrenLeft());  // Open did not wait for the program, nor left it to us
  auto lines = WaitForLines("record.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two words", ";", "touch", "pwned", "$(touch",
                                              "pwned2)"}));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(LaunchTest, DocumentsGoToTheOpener) {
  ASSERT_TRUE(OpenerHere().Open("README.TXT", "; touch pwned"));
  auto lines = WaitForLines("opener.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, std::vector<std::string>{"readme.txt"});
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_TRUE(NoChildrenLeft());
}

TEST_F(LaunchTest, OpenerComesFromTheEnvironment) {
  ::setenv("ZELOMAR_OPENER", "/some/opener", 1);
  EXPECT_EQ(Launcher().Opener(), std::vector<std::string>{"/some/opener"});
  ::unsetenv("ZELOMAR_OPENER");
  EXPECT_EQ(Launcher().Opener(), std::vector<std::string>{"xdg-open"});
}

TEST_F(LaunchTest, ABareOpenerNameIsFoundOnPath) {
  fs::create_directory("bin");
  WriteScript("bin/my-opener", "#!/bin/sh\necho \"$1\" > opened.out\n");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  Launcher launcher({"my-opener"});
  std::optional<LaunchPlan> plan = launcher.Plan("readme.txt", std::nullopt);
  bool opened = launcher.Open("readme.txt", std::nullopt);
  Launcher nowhere({"no-such-opener"});
  std::optional<LaunchPlan> none = nowhere.Plan("readme.txt", std::nullopt);
  ::setenv("PATH", oldPath.c_str(), 1);

  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->argv,
            (std::vector<std::string>{(dir_ / "bin/my-opener").string(), "readme.txt"}));
  EXPECT_TRUE(opened);
  auto lines = WaitForLines("opened.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, std::vector<std::string>{"readme.txt"});
  EXPECT_FALSE(none);
}

TEST_F(LaunchTest, FailuresReturnFalse) {
  EXPECT_FALSE(OpenerHere().Open("missing.exe", std::nullopt));
  // The system would see these only up to the NUL.
  using namespace std::string_literals;
  EXPECT_FALSE(OpenerHere().Plan("record.sh\0.txt"s, std::nullopt));
  EXPECT_FALSE(OpenerHere().Plan("record.sh", "a\0b"s));
  EXPECT_FALSE(Launcher::Spawn({(dir_ / "missing").string()}));
  EXPECT_FALSE(Launcher::Spawn({"readme.txt"}));  // not executable
  EXPECT_FALSE(Launcher::Spawn({}));
  EXPECT_TRUE(NoChildrenLeft());
}

}  // namespace
}  // namespace platform
