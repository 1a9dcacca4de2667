/*
 * Runs ParseCommandLine over a table of argument lists and compares every field of the result, so
 * each row also shows what must stay unset.
 */
#include "runner/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zm::runner {
namespace {

TEST(CommandLineTest, Arguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    bool muted;
    bool help;
    std::string error;
    std::string folder = "";
    bool version = false;
  };
  // An error does not undo what was understood: "--mute --loud" is still muted. After "--"
  // everything is an operand, so "--mute" there is a folder name. The first operand is kept as the
  // folder and a second is reported; an empty argument is an error, not a folder.
  const Case cases[] = {
      {{}, false, false, ""},
      {{"--mute"}, true, false, ""},
      {{"--mute", "--mute"}, true, false, ""},
      {{"--help"}, false, true, ""},
      {{"-h", "--mute"}, true, true, ""},
      {{"--mute", "--loud"}, true, false, "unknown option \"--loud\""},
      {{"-m"}, false, false, "unknown option \"-m\""},
      {{"--MUTE"}, false, false, "unknown option \"--MUTE\""},
      {{"menus"}, false, false, "", "menus"},
      {{"--mute", "/media/user/MY MENU"}, true, false, "", "/media/user/MY MENU"},
      {{"menus", "--mute"}, true, false, "", "menus"},
      {{"-"}, false, false, "", "-"},
      {{"--", "--mute"}, false, false, "", "--mute"},
      {{"--", "-h", "x"}, false, false, "unexpected argument \"x\"", "-h"},
      {{"one", "two"}, false, false, "unexpected argument \"two\"", "one"},
      {{""}, false, false, "unexpected argument \"\""},
      {{"--version"}, false, false, "", "", true},
      {{"--mute", "--version", "menus"}, true, false, "", "menus", true},
  };
  for (const Case& c : cases) {
    // Names the failing row by its first argument, which several rows share.
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.options.muted, c.muted);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.options.folder, c.folder);
    EXPECT_EQ(line.version, c.version);
  }
}

}  // namespace
}  // namespace zm::runner
