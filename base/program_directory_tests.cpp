#include "base/program_directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/elf_file.h"
#include "tests/support/temp_dir.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

TEST(ProgramDirectory, IsTheFolderOfTheProgramWithItsTrailingSeparator) {
  const std::string self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(fs::path(self), fs::canonical("/proc/self/exe"));
  const std::string dir = ProgramDirectory(self);
  EXPECT_EQ(fs::path(dir), fs::path(self).parent_path() / "");
  EXPECT_EQ(ProgramDirectory("/cd/zelomar"), "/cd/");
  EXPECT_EQ(ProgramDirectory("/zelomar"), "/");
  EXPECT_EQ(ProgramDirectory("zelomar"), "");
}

// Runs argv in `dir` and returns its output.
std::optional<std::string> OutputOf(const std::vector<std::string>& argv, const fs::path& dir) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(got));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// The path the probe prints, which ends at the first newline that is not
// part of the path it should print.
std::optional<std::string> PrintedPath(const std::vector<std::string>& argv, const fs::path& dir,
                                       const std::string& expected) {
  std::optional<std::string> text = OutputOf(argv, dir);
  if (!text) return std::nullopt;
  if (text->starts_with(expected + "\n")) return expected;
  return text->substr(0, text->find('\n'));
}

// A medium mounted without execute bits is started through the loader; the
// program must still find itself, not the loader, however it was named and
// whatever its folder's name holds: /proc/self/maps writes a newline as
// "\012", which a name may also hold as it is.
TEST(ProgramDirectory, FindsTheProgramStartedThroughTheDynamicLoader) {
  const std::string loader = testing::LoaderOfThisProgram();
  ASSERT_FALSE(loader.empty());
  testing::TempDir temp("program-path");
  for (const char* name : {"MY MENU's [1]", "MY\nMENU", "MY\\012MENU", "a\n\\012\n"}) {
    SCOPED_TRACE(name);
    const fs::path medium = temp.Path() / name;
    fs::create_directories(medium / "sub");
    const fs::path probe = medium / "probe";
    fs::copy_file(PROBE_PATH, probe);
    fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    fs::create_symlink(probe, medium / "sub" / "link");
    const std::string expected = fs::canonical(probe).string();

    struct Case {
      const char* how;
      std::vector<std::string> argv;
      fs::path dir;
    };
    const Case cases[] = {
        {"loader, absolute", {loader, probe.string()}, temp.Path()},
        {"loader, relative", {loader, "./probe"}, medium},
        {"loader, from a subfolder", {loader, "../probe"}, medium / "sub"},
        {"loader, through a link", {loader, "sub/link"}, medium},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.how);
      EXPECT_EQ(PrintedPath(c.argv, c.dir, expected), expected);
    }
    // Started by the kernel it is found as before.
    fs::permissions(probe, fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(PrintedPath({"./probe"}, medium, expected), expected);
    // Through a symbolic link, its folder is the target's, not the link's.
    EXPECT_EQ(PrintedPath({"sub/link"}, medium, expected), expected);
  }
}

}  // namespace
}  // namespace zm
