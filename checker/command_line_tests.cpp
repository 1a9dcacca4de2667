/*
 * Runs a table of argument lists through ParseCommandLine and compares the folder, renderTo, help,
 * version and error with each row.
 */
#include "checker/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zm::checker {
namespace {

TEST(CheckerCommandLineTest, Arguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string folder;
    std::string renderTo;
    bool help;
    bool version;
    // Empty by default, so rows that parse without an error leave it out.
    std::string error = "";
  };
  // Rows with an error also pin what was taken before it: "one two" keeps the folder "one", while
  // a second --render stops the parser before it sees "menus", leaving the folder empty and
  // renderTo at "a".
  const Case cases[] = {
      {{"menus"}, "menus", "", false, false},
      {{"--render", "pics", "menus"}, "menus", "pics", false, false},
      {{"menus", "--render", "pics"}, "menus", "pics", false, false},
      {{"--help"}, "", "", true, false},
      {{"--version"}, "", "", false, true},
      {{"-h", "menus"}, "menus", "", true, false},
      {{"--", "-odd"}, "-odd", "", false, false},
      {{}, "", "", false, false, "no project folder given"},
      {{"--render", "pics"}, "", "pics", false, false, "no project folder given"},
      {{"menus", "--render"}, "menus", "", false, false, "option \"--render\" needs a value"},
      {{"--render", "", "menus"}, "menus", "", false, false, "--render needs a folder"},
      {{"--render", "a", "--render", "b", "menus"},
       "",
       "a",
       false,
       false,
       "option \"--render\" given twice"},
      {{"-x", "menus"}, "", "", false, false, "unknown option \"-x\""},
      {{"one", "two"}, "one", "", false, false, "unexpected argument \"two\""},
  };
  for (const Case& c : cases) {
    // The row without arguments needs a name of its own, as front() on an empty vector is
    // undefined.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.folder, c.folder);
    EXPECT_EQ(line.renderTo, c.renderTo);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace zm::checker
