// Launching: how files and parameters become a process, and real launches
// that check the arguments arrived as given and nothing ran through a shell.
#include "platform/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/current_dir.h"
#include "tests/support/elf_file.h"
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
    // As on FAT media mounted without showexec: every file is executable.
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
  Launcher OpenerHere() const { return Launcher({opener_}); }

  zm::testing::TempDir dir_{"launch"};
  const std::string opener_ = (dir_ / "opener.sh").string();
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

// Media mounted without execute bits (FAT with showexec, ISO 9660 without
// Rock Ridge) still start their scripts and programs: through the
// interpreter or loader they name, as the kernel would.
TEST_F(LaunchTest, PlansProgramsWithAndWithoutExecuteBits) {
  using Args = std::vector<std::string>;
  const std::string loader = zm::testing::LoaderOfThisProgram();
  ASSERT_FALSE(loader.empty());
  fs::create_directory("-dir");
  const auto noExec = fs::perms(0644), exec = fs::perms(0755);
  struct Case {
    std::string name;
    std::string bytes;  // empty: a copy of /bin/true
    fs::perms mode;
    Args start;  // argv before the parameters
  };
  const std::string longArgument(300, 'a'), longName = "/" + std::string(300, 'n');
  const Case cases[] = {
      {"plain.sh", "#!/bin/sh\necho\n", noExec, {"/bin/sh", "./plain.sh"}},
      {"blank.sh", "#! /bin/sh\n", noExec, {"/bin/sh", "./blank.sh"}},
      {"options.sh", "#!/bin/sh -e -x\n", noExec, {"/bin/sh", "-e -x", "./options.sh"}},
      {"tabs.sh", "#!\t/bin/sh \t -e\t \n", noExec, {"/bin/sh", "-e", "./tabs.sh"}},
      {"env.sh", "#!/usr/bin/env sh\n", noExec, {"/usr/bin/env", "sh", "./env.sh"}},
      // As for the kernel, a carriage return is part of the line.
      {"crlf.sh", "#!/bin/sh\r\necho\r\n", noExec, {"/bin/sh\r", "./crlf.sh"}},
      {"crlf-arg.sh", "#!/bin/sh -e\r\n", noExec, {"/bin/sh", "-e\r", "./crlf-arg.sh"}},
      // The line ends at the end of the file, or at a NUL.
      {"no-newline.sh", "#!/bin/sh -e ", noExec, {"/bin/sh", "-e", "./no-newline.sh"}},
      {"nul.sh", std::string("#!/bin/sh\0 -x\n", 14), noExec, {"/bin/sh", "./nul.sh"}},
      // Past the kernel's 255 bytes an argument is cut; a name may not be.
      {"long-arg.sh",
       "#!/bin/sh " + longArgument + "\n",
       noExec,
       {"/bin/sh", longArgument.substr(0, 255 - 10), "./long-arg.sh"}},
      {"long-name.sh", "#!" + longName + " -e\n", noExec, {"./long-name.sh"}},
      // Naming nothing, they are started as they are, and fail as exec does.
      {"bare.sh", "#!", noExec, {"./bare.sh"}},
      {"blanks.sh", "#!  \t\n", noExec, {"./blanks.sh"}},
      // Not an option to the interpreter.
      {"-dir/x.sh", "#!/bin/sh\n", noExec, {"/bin/sh", "./-dir/x.sh"}},
      {"run.sh", "#!/bin/sh -e\n", exec, {"./run.sh"}},
      {"true", "", noExec, {loader, "./true"}},
      {"true-x", "", exec, {"./true-x"}},
      {"big-endian",
       zm::testing::MakeElf({32, true, "/lib/ld-test.so.1"}),
       noExec,
       {"/lib/ld-test.so.1", "./big-endian"}},
      {"static", zm::testing::MakeElf({}), noExec, {"./static"}},
      {"damaged",
       "\x7F"
       "ELF\x02\x01 junk",
       noExec,
       {"./damaged"}},
  };
  for (const Case& c : cases) {
    if (c.bytes.empty()) {
      fs::copy_file("/bin/true", c.name);
    } else {
      std::ofstream(c.name, std::ios::binary) << c.bytes;
    }
    fs::permissions(c.name, c.mode);
  }
  const Launcher launcher = OpenerHere();
  for (const Case& c : cases) {
    std::optional<LaunchPlan> plan = launcher.Plan(c.name, "a \"b c\"");
    ASSERT_TRUE(plan) << c.name;
    Args argv = c.start;
    argv.insert(argv.end(), {"a", "b c"});
    EXPECT_EQ(plan->argv, argv) << c.name;
  }
  const auto start = [&launcher](const char* name) {
    return launcher.Plan(name, std::nullopt)->start;
  };
  EXPECT_EQ(start("plain.sh"), LaunchPlan::Start::kInterpreter);
  EXPECT_EQ(start("true"), LaunchPlan::Start::kLoader);
  EXPECT_EQ(start("static"), LaunchPlan::Start::kDirect);
  EXPECT_EQ(launcher.Plan("options.sh", std::nullopt)->file, "./options.sh");
}

TEST_F(LaunchTest, MissingInterpreterReadsEnvAsTheKernelCallsIt) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"#!/bin/sh\n", std::nullopt},
      {"#!/nonexistent/sh -e\n", "/nonexistent/sh"},
      {"#!\n", ""},
      {"#!/usr/bin/env sh\n", std::nullopt},
      {"#!/usr/bin/env no-such-interpreter-zz\n", "no-such-interpreter-zz"},
      // One word to env: a program named "sh -e" is nowhere.
      {"#!/usr/bin/env sh -e\n", "sh -e"},
      {"#!/usr/bin/env -S sh -e\n", std::nullopt},
      {"#!/usr/bin/env --split-string=sh -e\n", std::nullopt},
      {"#!/usr/bin/env -S LANG=C no-such-interpreter-zz -u\n", "no-such-interpreter-zz"},
      {"#!/usr/bin/env -S /bin/sh -e\n", std::nullopt},
  };
  for (const auto& [line, missing] : cases) {
    SCOPED_TRACE(line);
    std::ofstream("script") << line;
    EXPECT_EQ(MissingInterpreter("script"), missing);
  }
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

TEST_F(LaunchTest, StartsScriptsAndProgramsWithoutExecuteBits) {
  const std::string params = "one \"two  words\" \"say \"\"hi\"\"\" \\\"q\\\" ; $(touch pwned)";
  fs::copy_file("record.sh", "record-0644.sh");
  fs::permissions("record-0644.sh", fs::perms(0644));
  ASSERT_TRUE(OpenerHere().Open("record-0644.sh", params));
  auto lines = WaitForLines("record-0644.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two  words", "say \"hi\"", "\"q\"", ";",
                                              "$(touch", "pwned)"}));

  // A program of the system's own, through its loader: each argument
  // becomes a file of that name.
  fs::create_directory("made");
  fs::copy_file("/usr/bin/touch", "made/touch");
  fs::permissions("made/touch", fs::perms(0444));
  fs::current_path("made");
  ASSERT_TRUE(OpenerHere().Open("touch", params));
  std::vector<std::string> made;
  for (int i = 0; i < 1000 && made.size() < 8; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    made.clear();
    for (const auto& entry : fs::directory_iterator("."))
      made.push_back(entry.path().filename().string());
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"\"q\"", "$(touch", ";", "one", "pwned)", "say \"hi\"",
                                            "touch", "two  words"}));
  EXPECT_TRUE(NoChildrenLeft());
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
