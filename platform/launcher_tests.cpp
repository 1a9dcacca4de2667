// Launching: how files and parameters become a process, and real launches
// that check the arguments arrived as given and nothing ran through a shell.
#include "platform/launcher.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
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
  // Quotes group words and vanish, even in mid-word: a"b c"d is the single argument ab cd, and ""
  // alone is one empty argument. Inside quotes a doubled quote stands for one literal quote.
  // Backslashes are ordinary unless a quote follows: \" gives a literal quote, while the two in
  // "c:\path\\" give one backslash and let the quote close. Characters a shell would act on come
  // through as plain text.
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

// Gives each test a fresh directory as its current directory, so the tests can use short relative
// names. The order of the data members matters: opener_ and inDir_ are built from dir_, and as
// members are destroyed in reverse, inDir_ goes before the directory it refers to.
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
    // The copy keeps the execute bits, and because the script names its output after $0, this one
    // writes opener.sh.out. That tells a launch through the opener from a direct launch of
    // record.sh.
    fs::copy_file("record.sh", "opener.sh");
    std::ofstream("readme.txt") << "text";
    // The leading dash would read as an option if the name were passed to the opener as it is.
    std::ofstream("-notes.txt") << "text";
    // As on FAT media mounted without showexec: every file is executable.
    WriteScript("manual.pdf", "%PDF-1.4\n");
  }
  static void WriteScript(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // mode changes. A script still open for writing could not be executed.
    std::ofstream(name) << text;
    fs::permissions(name, fs::perms::owner_all);
  }
  // The lines the script wrote, waiting up to ten seconds for them.
  static std::optional<std::vector<std::string>> WaitForLines(const fs::path& file) {
    // 1000 rounds of 10 ms make the ten seconds.
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(file)) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // A file with no lines gives an empty list, meaning the script ran without arguments;
        // nullopt means it did not finish in time.
        return lines;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that has
  // ended, so ECHILD is the one answer that proves there are none. A zombie found here is reaped
  // by the call, so a second call may answer differently.
  static bool NoChildrenLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
  Launcher OpenerHere() const { return Launcher({opener_}); }

  zm::testing::TempDir dir_{"launch"};
  // A full path keeps the opener reachable after a test changes the current directory, and makes
  // $0, and so the output file, independent of that directory.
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
    // Without a value, Plan must refuse the file.
    std::optional<Args> argv;
  };
  // Names match whatever their letter case and take backslashes, but argv holds the name as it is
  // on disk: RECORD.SH becomes ./record.sh. Programs get their parameters split; documents drop
  // them. manual.pdf goes to the opener although its execute bits are set, and a URL stays one
  // argument even with a space in it.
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
    // Stops the test on a mismatch, so that *c.argv below is read only when it holds a value.
    ASSERT_EQ(plan.has_value(), c.argv.has_value()) << c.file;
    if (plan) {
      EXPECT_EQ(plan->argv, *c.argv) << c.file;
    }
  }
  // A bare name found nowhere here comes from PATH.
  std::optional<LaunchPlan> sh = launcher.Plan("sh", "-c true");
  ASSERT_TRUE(sh);
  // The directory of sh differs between systems, so only the end of the path is checked, and the
  // next check takes argv[0] from the plan itself.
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
  // Must exist before the loop below writes -dir/x.sh, as ofstream creates no directories.
  fs::create_directory("-dir");
  const auto noExec = fs::perms(0644), exec = fs::perms(0755);
  struct Case {
    std::string name;
    std::string bytes;  // empty: a copy of /bin/true
    fs::perms mode;
    Args start;  // argv before the parameters
  };
  // Both run past the 255 bytes. "#!/bin/sh " takes 10 of them, so 245 of the 300 letters of the
  // argument survive. The name would itself be cut, so that script is planned as a direct start
  // instead.
  const std::string longArgument(300, 'a'), longName = "/" + std::string(300, 'n');
  // Everything after the interpreter is one argument, inner blanks included, so "-e -x" stays
  // whole, while blanks at either end are trimmed. The script's own path follows it. In nul.sh the
  // length 14 is given because a plain literal would end at the NUL: 9 bytes before it, the NUL,
  // then 4 more.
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
    // Sets the mode outright, since the copies of /bin/true arrive executable and new files get
    // theirs from the umask.
    fs::permissions(c.name, c.mode);
  }
  const Launcher launcher = OpenerHere();
  for (const Case& c : cases) {
    std::optional<LaunchPlan> plan = launcher.Plan(c.name, "a \"b c\"");
    ASSERT_TRUE(plan) << c.name;
    Args argv = c.start;
    // Whatever starts the file, the parameters come last, split the same way: a "b c" adds two
    // arguments.
    argv.insert(argv.end(), {"a", "b c"});
    EXPECT_EQ(plan->argv, argv) << c.name;
  }
  // Dereferences the plan without a check, so it suits only names that already passed the ASSERT
  // in the loop above.
  const auto start = [&launcher](const char* name) {
    return launcher.Plan(name, std::nullopt)->start;
  };
  EXPECT_EQ(start("plain.sh"), LaunchPlan::Start::kInterpreter);
  EXPECT_EQ(start("true"), LaunchPlan::Start::kLoader);
  EXPECT_EQ(start("static"), LaunchPlan::Start::kDirect);
  // The plan's file remains the script even when argv begins with its interpreter.
  EXPECT_EQ(launcher.Plan("options.sh", std::nullopt)->file, "./options.sh");
}

TEST_F(LaunchTest, MissingInterpreterReadsEnvAsTheKernelCallsIt) {
  // No value means nothing is missing, an empty string means the line names no interpreter, and
  // other text is the name that could not be found. When env is named, the search goes on to the
  // program env would run. With -S or --split-string env splits its text into words, and an
  // assignment such as LANG=C is passed over to reach the program.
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
    // Opening the stream truncates the file, so every case can reuse the one name.
    std::ofstream("script") << line;
    EXPECT_EQ(MissingInterpreter("script"), missing);
  }
}

TEST_F(LaunchTest, StartsTheProgramWithItsArgumentsAndLeavesNoZombie) {
  ASSERT_TRUE(
      OpenerHere().Open("record.sh", "one \"two words\" ; touch pwned $(touch pwned2)").started);
  EXPECT_TRUE(NoChildrenLeft());  // Open did not wait for the program, nor left it to us
  auto lines = WaitForLines("record.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two words", ";", "touch", "pwned", "$(touch",
                                              "pwned2)"}));
  // A shell reading the parameters would have acted on the ; and the $( ) and left these files in
  // the current directory.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
}

TEST_F(LaunchTest, StartsScriptsAndProgramsWithoutExecuteBits) {
  const std::string params = "one \"two  words\" \"say \"\"hi\"\"\" \\\"q\\\" ; $(touch pwned)";
  // The copy is made under a new name so that its output file is its own, and the mode is then
  // lowered to force the start through /bin/sh.
  fs::copy_file("record.sh", "record-0644.sh");
  fs::permissions("record-0644.sh", fs::perms(0644));
  ASSERT_TRUE(OpenerHere().Open("record-0644.sh", params).started);
  auto lines = WaitForLines("record-0644.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two  words", "say \"hi\"", "\"q\"", ";",
                                              "$(touch", "pwned)"}));

  // A program of the system's own, through its loader: each argument
  // becomes a file of that name.
  fs::create_directory("made");
  fs::copy_file("/usr/bin/touch", "made/touch");
  fs::permissions("made/touch", fs::perms(0444));
  // In a directory holding nothing but touch, the listing shows exactly the arguments that
  // arrived. The local copy is chosen ahead of the touch on PATH.
  fs::current_path("made");
  ASSERT_TRUE(OpenerHere().Open("touch", params).started);
  std::vector<std::string> made;
  // The parameters split into seven arguments, and touch itself is the eighth entry. The loop ends
  // once all are there, or after about ten seconds, when the comparison below fails and shows what
  // was made.
  for (int i = 0; i < 1000 && made.size() < 8; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    made.clear();
    for (const auto& entry : fs::directory_iterator("."))
      made.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting by byte value puts the quote, $ and ; ahead of the
  // letters.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"\"q\"", "$(touch", ";", "one", "pwned)", "say \"hi\"",
                                            "touch", "two  words"}));
  EXPECT_TRUE(NoChildrenLeft());
}

TEST_F(LaunchTest, DocumentsGoToTheOpener) {
  Launcher launcher = OpenerHere();
  ASSERT_TRUE(launcher.Open("README.TXT", "; touch pwned").started);
  auto lines = WaitForLines("opener.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, std::vector<std::string>{"readme.txt"});
  EXPECT_FALSE(fs::exists("pwned"));
  // The opener is ours until its exit status is seen: it opened the file.
  EXPECT_TRUE(launcher.FailedOpeners(std::chrono::seconds(10)).empty());
  // Holds only after FailedOpeners has waited for the opener and collected its status; that also
  // leaves no child for the next check to find.
  EXPECT_FALSE(launcher.OpenersRunning());
  EXPECT_TRUE(NoChildrenLeft());
}

TEST_F(LaunchTest, OpenerComesFromTheEnvironmentElseItIsXdgOpen) {
  fs::create_directory("bin");
  WriteScript("bin/xdg-open", "#!/bin/sh\n");
  WriteScript("chosen-opener", "#!/bin/sh\n");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  ::setenv("ZELOMAR_OPENER", (dir_ / "chosen-opener").c_str(), 1);
  const std::optional<LaunchPlan> chosen = Launcher().Plan("readme.txt", std::nullopt);
  ::unsetenv("ZELOMAR_OPENER");
  // PATH holds only the test's bin directory here, so an xdg-open installed on the system cannot
  // be picked up.
  const std::optional<LaunchPlan> standard = Launcher().Plan("readme.txt", std::nullopt);
  ::setenv("PATH", oldPath.c_str(), 1);

  // The checks wait until PATH is restored: a failed ASSERT leaves the test at once and would
  // otherwise pass the changed PATH on to later tests.
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->argv,
            (std::vector<std::string>{(dir_ / "chosen-opener").string(), "readme.txt"}));
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->argv,
            (std::vector<std::string>{(dir_ / "bin/xdg-open").string(), "readme.txt"}));
}

TEST_F(LaunchTest, ABareOpenerNameIsFoundOnPath) {
  fs::create_directory("bin");
  // Works under the narrowed PATH because the interpreter is named in full and echo is built into
  // the shell.
  WriteScript("bin/my-opener", "#!/bin/sh\necho \"$1\" > opened.out\n");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  Launcher launcher({"my-opener"});
  std::optional<LaunchPlan> plan = launcher.Plan("readme.txt", std::nullopt);
  bool opened = launcher.Open("readme.txt", std::nullopt).started;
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
  // Collects the opener's exit status, so no child is left behind to upset the NoChildrenLeft
  // checks of tests that run later in this process.
  launcher.FailedOpeners(std::chrono::seconds(10));
}

// What cannot be opened says why, in words for the user's message box.
TEST_F(LaunchTest, FailuresSayWhy) {
  using namespace std::string_literals;
  WriteScript("lost.sh", "#!/nonexistent/sh -e\n");
  WriteScript("bare.sh", "#!\n");
  // The literal is split after \x7F because E is a hex digit and would be taken as part of the
  // escape.
  WriteScript("damaged",
              "\x7F"
              "ELF\x02\x01 junk");
  // The s suffix in the NUL cases keeps the bytes after the NUL. A plain literal would convert to
  // just record.sh, an existing program that starts.
  const struct {
    std::string file;
    std::optional<std::string> parameters;
    std::string whyNot;
  } cases[] = {
      {"missing.exe", std::nullopt, "it was not found"},
      {"sub\\missing.exe", std::nullopt, "it was not found"},
      {"", std::nullopt, "no file is named"},
      // The system would see these only up to the NUL.
      {"record.sh\0.txt"s, std::nullopt, "its name or parameters hold a NUL character"},
      {"record.sh", "a\0b"s, "its name or parameters hold a NUL character"},
      {"lost.sh", std::nullopt, "the program that runs it, /nonexistent/sh, is missing"},
      {"bare.sh", std::nullopt, "it is not a program this computer can run"},
      {"damaged", std::nullopt, "it is not a program this computer can run"},
  };
  Launcher launcher = OpenerHere();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const LaunchResult result = launcher.Open(c.file, c.parameters);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.whyNot, c.whyNot);
  }
  Launcher nowhere({"no-such-opener"});
  EXPECT_EQ(nowhere.Open("readme.txt", std::nullopt).whyNot,
            "there is no program to open documents and links with (no-such-opener was not "
            "found)");
  EXPECT_EQ(CannotOpenText("a.txt", "it was not found"),
            "Cannot open \"a.txt\": it was not found.");
  // SpawnDetached hands back the errno of the failed exec, so the caller learns of it although the
  // exec happens in another process.
  EXPECT_EQ(Launcher::SpawnDetached({(dir_ / "missing").string()}), ENOENT);
  EXPECT_EQ(Launcher::SpawnDetached({"readme.txt"}), EACCES);  // not executable
  EXPECT_NE(Launcher::SpawnDetached({}), 0);
  // Failed starts must be reaped as well, including those where a process was made before exec
  // failed.
  EXPECT_TRUE(NoChildrenLeft());
}

// An opener's failure shows only in its exit status: xdg-open's codes are
// told in words, another opener's by number.
TEST_F(LaunchTest, AFailedOpenerIsReportedOnceItEnds) {
  fs::create_directory("bin");
  const struct {
    const char* opener;
    int code;
    std::string whyNot;
  } cases[] = {
      {"bin/xdg-open", 3,
       "no program to open this kind of file was found (xdg-open ended with exit code 3)"},
      {"bin/xdg-open", 4, "the program meant to open it failed (xdg-open ended with exit code 4)"},
      {"bin/my-opener", 3, "the opener my-opener ended with exit code 3"},
      {"bin/my-opener", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " " + std::to_string(c.code));
    // Two cases share bin/xdg-open and two share bin/my-opener. On the first use there is nothing
    // to remove, which fs::remove reports by returning false, not by throwing.
    fs::remove(c.opener);
    // The short sleep keeps the opener alive long enough for the OpenersRunning check to see it;
    // the exit code is then the only sign of how it went.
    WriteScript(c.opener, "#!/bin/sh\nsleep 0.2\nexit " + std::to_string(c.code) + "\n");
    Launcher launcher({(dir_ / c.opener).string()});
    ASSERT_TRUE(launcher.Open("readme.txt", std::nullopt).started);
    EXPECT_TRUE(launcher.OpenersRunning());
    const std::vector<LaunchFailure> failures = launcher.FailedOpeners(std::chrono::seconds(10));
    if (c.whyNot.empty()) {
      EXPECT_TRUE(failures.empty());
    } else {
      // Stops here on any other count, so failures[0] exists for the checks that follow.
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].file, "readme.txt");
      EXPECT_EQ(failures[0].whyNot, c.whyNot);
    }
    EXPECT_FALSE(launcher.OpenersRunning());
  }
  EXPECT_TRUE(NoChildrenLeft());
}

// A medium mounted noexec: exec refuses every file on it and the loader
// cannot map a program's code from it, so its programs are refused with the
// reason, while its scripts still run through their interpreters. Root
// only: the mount is made in a mount namespace of this test's own.
TEST_F(LaunchTest, OnANoExecMountScriptsRunAndProgramsAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
  // Makes every mount private first. With shared propagation, the tmpfs below would also appear
  // outside this test's namespace.
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
  fs::create_directory("medium");
  ASSERT_EQ(::mount("tmpfs", "medium", "tmpfs", MS_NOEXEC, nullptr), 0) << std::strerror(errno);
  fs::copy_file("record.sh", "medium/record.sh");
  fs::copy_file("/bin/true", "medium/true");
  fs::copy_file("/bin/true", "medium/true-0644");
  // The modes are set so that missing execute bits cannot explain the refusals: true and record.sh
  // have theirs, and true-0644 covers the start through the loader.
  fs::permissions("medium/record.sh", fs::perms(0755));
  fs::permissions("medium/true", fs::perms(0755));
  fs::permissions("medium/true-0644", fs::perms(0644));
  fs::current_path("medium");
  const std::string noexec =
      "the medium it is on does not allow programs to run from it (it is mounted noexec)";

  Launcher launcher = OpenerHere();
  for (const char* program : {"true", "true-0644"}) {
    SCOPED_TRACE(program);
    std::string whyNot;
    // Plan itself refuses, before any process is made, and Open passes on the same reason.
    EXPECT_FALSE(launcher.Plan(program, std::nullopt, &whyNot));
    EXPECT_EQ(whyNot, noexec);
    EXPECT_EQ(launcher.Open(program, std::nullopt).whyNot, noexec);
  }
  // Execute bits or not, a script goes to its interpreter.
  const std::optional<LaunchPlan> script = launcher.Plan("record.sh", "x");
  ASSERT_TRUE(script);
  // With its execute bits set, this script would be started directly on an ordinary file system,
  // as run.sh is in the test of execute bits. Here the plan names /bin/sh, which lies on another
  // mount and merely reads the script.
  EXPECT_EQ(script->argv, (std::vector<std::string>{"/bin/sh", "./record.sh", "x"}));
  ASSERT_TRUE(launcher.Open("record.sh", "one two").started);
  auto lines = WaitForLines("record.sh.out");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two"}));
  // Mode 0755 does not help: exec on a noexec mount fails with EACCES. This confirms that the
  // mount really has the effect the refusals above rely on.
  EXPECT_EQ(Launcher::SpawnDetached({"./true"}), EACCES);
  // Leaves the medium before it is detached, so the process does not keep a current directory on a
  // mount that can no longer be reached by path.
  fs::current_path(dir_.Path());
  ::umount2((dir_ / "medium").c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace platform
