// Shell link bytes read without the shell (what zelocheck does on Linux).

#include <gtest/gtest.h>

#include "platform/shortcut.h"
#include "tests/support/shell_link.h"

namespace platform {
namespace {

TEST(ShellLinkTest, TargetAndArgumentsOfALinkAsWindowsWritesIt) {
  const std::optional<ShortcutTarget> link = ParseShellLink(
      zm::testing::MakeShellLink("Z:\\medium\\run.bat", u"& echo \u00FC>pwned.txt"), "Z:\\medium");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->target, "Z:\\medium\\run.bat");
  EXPECT_EQ(link->arguments, "& echo \xC3\xBC>pwned.txt");
  const std::optional<ShortcutTarget> bare =
      ParseShellLink(zm::testing::MakeShellLink("C:\\Windows\\system32\\cmd.exe"), "");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->target, "C:\\Windows\\system32\\cmd.exe");
  EXPECT_EQ(bare->arguments, "");
}

TEST(ShellLinkTest, DamagedOrForeignBytesNameNothing) {
  const std::string good = zm::testing::MakeShellLink("Z:\\run.bat", u"x");
  EXPECT_FALSE(ParseShellLink("", ""));
  EXPECT_FALSE(ParseShellLink("[InternetShortcut]\r\nURL=https://a/\r\n", ""));
  // Cut anywhere inside the header or the LinkInfo: nothing, and no read past the end.
  for (size_t size : {size_t{10}, size_t{76}, size_t{80}, size_t{100}})
    EXPECT_FALSE(ParseShellLink(good.substr(0, size), "")) << size;
  std::string huge = good;
  huge[76] = '\xFF';  // a LinkInfo larger than the file
  huge[77] = '\xFF';
  EXPECT_FALSE(ParseShellLink(huge, ""));
}

TEST(ShellLinkTest, ShortcutsTakeParametersAsTheirTargetDoes) {
  EXPECT_TRUE(ShortcutTakesParameters(ShortcutTarget{"D:\\Setup.EXE", ""}));
  EXPECT_TRUE(ShortcutTakesParameters(ShortcutTarget{"https://example.org/", ""}));
  EXPECT_TRUE(ShortcutTakesParameters(std::nullopt));
  EXPECT_FALSE(ShortcutTakesParameters(ShortcutTarget{"D:\\readme.txt", ""}));
}

}  // namespace
}  // namespace platform
