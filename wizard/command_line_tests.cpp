/*
 * Runs a table of argument lists through ParseCommandLine and compares all four result fields, so
 * each row also fixes what must stay unset.
 */
#include "wizard/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zm::wizard {
namespace {

TEST(WizardCommandLineTest, Arguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string folder;
    bool help;
    bool version;
    // Rows that parse without complaint leave this out and so expect an empty error.
    std::string error = "";
  };
  const Case cases[] = {
      {{}, "", false, false},
      {{"/home/me/My Menu"}, "/home/me/My Menu", false, false},
      {{"--help"}, "", true, false},
      {{"-h", "menus"}, "menus", true, false},
      {{"--version"}, "", false, true},
      {{"--", "--version"}, "--version", false, false},
      {{"-"}, "-", false, false},
      {{"--mute"}, "", false, false, "unknown option \"--mute\""},
      {{"a", "b"}, "a", false, false, "unexpected argument \"b\""},
      {{""}, "", false, false, "unexpected argument \"\""},
  };
  for (const Case& c : cases) {
    // front() on an empty vector is undefined, so the row without arguments gets a label of its
    // own.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace zm::wizard
