/*
 * Checks the parameter rule with a table of names, parameters and expected reasons, and checks how
 * a .url file's text yields its address. Shortcuts come from a map in memory, so the table needs
 * no shortcut files on disk. Each row passes its name both as written and as found; the case where
 * the two differ is checked after the loop.
 */
#include "platform/batch_file.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace platform {
namespace {

TEST(BatchFileTest, RefusesParametersTheInterpreterWouldReadAsMore) {
  // Shortcuts as the reader finds them; one that is not here cannot be read.
  const std::map<std::string, ShortcutTarget> shortcuts{
      {"run.lnk", {"C:\\menu\\RUN.BAT", ""}},
      {"shell.lnk", {"%windir%\\system32\\cmd.exe", "/c"}},
      {"setup.lnk", {"D:\\setup.exe", "/quiet"}},
      {"read.lnk", {"D:\\readme.txt", ""}},
      {"page.url", {"https://example.org/", ""}},
      {"file.url", {"file:///Z:/menu/run%2Ebat", ""}},
      {"twice.lnk", {"D:\\run.lnk", ""}},
      {"bare.lnk", {"D:\\tools\\run", ""}},
  };
  // Stands in for the default reader. The lookup is exact, so a row's file must be spelled like
  // its key, or it counts as unreadable.
  const ShortcutReader reader = [&](const std::string& path) -> std::optional<ShortcutTarget> {
    const auto it = shortcuts.find(path);
    if (it == shortcuts.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    std::string_view file;
    std::optional<std::string_view> parameters;
    const char* refusal;  // how the reason starts, or null
  };
  // The rows that pass mark the rule's limits: "notes.bat.txt" and "bat" do not end in .bat, and
  // "100%.exe" has no two hex digits after its percent sign. "old.PIF" is not in the map, and its
  // reason shows that it is taken for a shortcut in capitals too.
  const std::vector<Case> cases{
      {"setup.bat", "& echo hi", "it is a batch file and its parameters hold '&'"},
      {"SETUP.CMD", "a|b", "it is a batch file and its parameters hold '|'"},
      {"tools\\run.Bat", "<in", "it is a batch file"},
      {"run.cmd", "x >out", "it is a batch file"},
      {"run.cmd", "^x", "it is a batch file"},
      {"run.cmd", "%PATH%", "it is a batch file and its parameters hold '%'"},
      {"C:\\Windows\\System32\\CMD.EXE", "/c echo a & echo b", "it is the command interpreter"},
      {"command.com", ">x", "it is the command interpreter"},
      {"run.cmd", "one \"two words\" c:\\dir\\", nullptr},
      {"run.cmd", std::nullopt, nullptr},
      {"run.cmd", "", nullptr},
      {"setup.exe", "& echo hi", nullptr},
      {"notes.bat.txt", "a&b", nullptr},
      {"bat", "a&b", nullptr},
      // Judged by their targets.
      {"run.lnk", "& echo pwned>pwned.txt",
       "it is a shortcut to \"C:\\menu\\RUN.BAT\", which runs"},
      {"shell.lnk", "echo pwned>pwned.txt", "it is a shortcut to \"%windir%\\system32\\cmd.exe\""},
      {"run.lnk", "plain words", nullptr},
      {"setup.lnk", "& a", nullptr},
      {"read.lnk", "& a", nullptr},
      {"twice.lnk", "& a", "it is a shortcut to \"D:\\run.lnk\", another shortcut"},
      {"bare.lnk", "& a", "it is a shortcut to \"D:\\tools\\run\", which has no extension"},
      {"gone.lnk", "& a", "it is a shortcut whose target cannot be read"},
      {"old.PIF", "|a", "it is a shortcut whose target cannot be read"},
      {"page.url", "& a", "it is a shortcut to \"https://example.org/\", a link"},
      {"file.url", "%x", "it is a shortcut to \"file:///Z:/menu/run%2Ebat\", a link"},
      {"page.url", "plain", nullptr},
      // Links the shell decodes: the name says nothing of what runs.
      {"file:///Z:/menu/run%2Ebat", "& echo pwned>pwned.txt", "it is a link"},
      {"https://example.org/", "a^b", "it is a link"},
      {"run%2Ebat", "a>b", "it is a link"},
      {"https://example.org/", "plain", nullptr},
      {"100%.exe", "a>b", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::string(c.parameters.value_or("(none)")));
    const std::optional<std::string> refusal =
        ParameterRefusal(c.file, std::string(c.file), c.parameters, reader);
    if (!c.refusal) {
      EXPECT_EQ(refusal, std::nullopt);
    } else {
      // Must be an ASSERT: the next line dereferences the optional, so the test has to stop here
      // when it is empty.
      ASSERT_TRUE(refusal);
      // Only the start is compared, which leaves the rest of the wording free to change.
      EXPECT_TRUE(refusal->starts_with(c.refusal)) << *refusal;
    }
  }
  // The name found, not the name written, is what runs.
  EXPECT_TRUE(ParameterRefusal("RUN", std::string("C:\\menu\\run.bat"), "&x", reader));
}

TEST(ShortcutTest, UrlFilesAreReadForTheirUrl) {
  // A byte order mark, CRLF line ends and a space after the address must all be left out of the
  // result.
  EXPECT_EQ(UrlShortcutTarget("\xEF\xBB\xBF[InternetShortcut]\r\nURL=file:///Z:/a%2Ebat \r\n"),
            "file:///Z:/a%2Ebat");
  // The URL of another section is passed over, and section and key match in any letter case.
  EXPECT_EQ(UrlShortcutTarget("[Other]\nURL=x\n[internetshortcut]\nIconIndex=0\nurl=https://a/\n"),
            "https://a/");
  // An address outside the [InternetShortcut] section does not count.
  EXPECT_EQ(UrlShortcutTarget("[Other]\nURL=x\n"), std::nullopt);
  EXPECT_EQ(UrlShortcutTarget(""), std::nullopt);
}

}  // namespace
}  // namespace platform
