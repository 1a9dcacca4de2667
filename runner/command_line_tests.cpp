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
  };
  const Case cases[] = {
      {{}, false, false, ""},
      {{"--mute"}, true, false, ""},
      {{"--mute", "--mute"}, true, false, ""},
      {{"--help"}, false, true, ""},
      {{"-h", "--mute"}, true, true, ""},
      {{"--mute", "--loud"}, true, false, "unknown option \"--loud\""},
      {{"-m"}, false, false, "unknown option \"-m\""},
      {{"--MUTE"}, false, false, "unknown option \"--MUTE\""},
      {{"menus"}, false, false, "unexpected argument \"menus\""},
      {{"-"}, false, false, "unexpected argument \"-\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.options.muted, c.muted);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace zm::runner
