/*
 * Runs the parser over a table of command lines and compares a one-line summary of each result,
 * then checks the lookups and the version line on their own. The summary lets one string stand for
 * five fields, so a case fails if anything extra was stored as well as if something is missing.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/version.h"

namespace zm {
namespace {

// A program with a flag, a value option and up to two operands.
constexpr OptionSpec kOptions[] = {{"--quiet"}, {"--out", true}};

// Failing cases also state what was kept: "--quiet --loud --help" yields "--quiet" alone, because
// parsing stops at "--loud" and never reaches "--help".
TEST(ParseArgumentsTest, Table) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string parsed;  // help, version, flags, values and operands in brief
    // Cases that parse without an error leave this out.
    std::string error = "";
  };
  const Case cases[] = {
      {{}, ""},
      {{"--help"}, "help"},
      {{"-h", "--version", "a"}, "help version [a]"},
      {{"--quiet", "--quiet"}, "--quiet --quiet"},
      {{"--out", "x", "a", "b"}, "--out=x [a] [b]"},
      {{"--out", "--quiet"}, "--out=--quiet"},  // a value is the next argument, whatever it is
      {{"--out", ""}, "--out="},
      {{"-", "--", "--help"}, "[-] [--help]"},
      {{"a", "b", "c"}, "[a] [b]", "unexpected argument \"c\""},
      {{"a", ""}, "[a]", "unexpected argument \"\""},
      {{"--quiet", "--loud", "--help"}, "--quiet", "unknown option \"--loud\""},
      {{"-q"}, "", "unknown option \"-q\""},
      {{"--VERSION"}, "", "unknown option \"--VERSION\""},
      {{"--out=x"}, "", "unknown option \"--out=x\""},
      {{"a", "--out"}, "[a]", "option \"--out\" needs a value"},
      {{"--out", "x", "--out", "y"}, "--out=x", "option \"--out\" given twice"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view a : c.arguments) trace += "'" + std::string(a) + "' ";
    SCOPED_TRACE(trace);
    // With a limit of two operands, "a b c" keeps a and b and refuses c.
    const ParsedArguments parsed = ParseArguments(c.arguments, kOptions, 2);
    std::string brief;
    // Parts are joined in the fixed order of the calls below, not in the order given on the
    // command line; the space goes only between parts.
    auto add = [&](const std::string& part) { brief += (brief.empty() ? "" : " ") + part; };
    if (parsed.help) add("help");
    if (parsed.version) add("version");
    for (std::string_view flag : parsed.flags) add(std::string(flag));
    for (const auto& [name, value] : parsed.values) add(std::string(name) + "=" + value);
    for (const std::string& operand : parsed.operands) add("[" + operand + "]");
    EXPECT_EQ(brief, c.parsed);
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(ParseArgumentsTest, HasAndValue) {
  const std::vector<std::string_view> arguments = {"--out", "x"};
  // A limit of 0 still accepts "x", since a value does not count as an operand.
  const ParsedArguments parsed = ParseArguments(arguments, kOptions, 0);
  EXPECT_TRUE(parsed.Has("--out"));
  EXPECT_FALSE(parsed.Has("--quiet"));
  ASSERT_NE(parsed.Value("--out"), nullptr);
  EXPECT_EQ(*parsed.Value("--out"), "x");
  EXPECT_EQ(parsed.Value("--quiet"), nullptr);
}

TEST(VersionLineTest, IsTheProjectVersion) {
  EXPECT_EQ(VersionLine("zelomar"), std::string("zelomar ") + ZELOMAR_VERSION);
  EXPECT_STREQ(ProgramVersion(), ZELOMAR_VERSION);
  // Three numbers, as the package and the manual pages carry it.
  EXPECT_TRUE(std::string_view(ZELOMAR_VERSION).find_first_not_of("0123456789.") ==
              std::string_view::npos);
  // Two dots separate three numbers. `sizeof` includes the closing NUL, which is no dot and leaves
  // the count unchanged.
  EXPECT_EQ(std::count(ZELOMAR_VERSION, ZELOMAR_VERSION + sizeof ZELOMAR_VERSION, '.'), 2);
}

}  // namespace
}  // namespace zm
