#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/program_directory.h"
#include "base/utf8_path.h"
#include "base/wide_text.h"

namespace zm {
namespace {

TEST(ProgramDirectoryOnWindows, IsTheFolderOfTheProgramWithItsTrailingSeparator) {
  const std::string self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(Utf8Path(self).is_absolute()) << self;
  EXPECT_EQ(Utf8Path(self).filename(), "base_tests.exe");
  const std::string dir = ProgramDirectory(self);
  EXPECT_EQ(dir.back(), '\\');
  EXPECT_EQ(dir + "base_tests.exe", self);
}

TEST(ProgramDirectoryOnWindows, SplitsOnEitherSeparator) {
  EXPECT_EQ(ProgramDirectory("Z:\\cd\\zelomar.exe"), "Z:\\cd\\");
  EXPECT_EQ(ProgramDirectory("D:/menu/zelomar.exe"), "D:/menu/");
  EXPECT_EQ(ProgramDirectory("D:\\menu/sub\\zelomar.exe"), "D:\\menu/sub\\");
  EXPECT_EQ(ProgramDirectory("zelomar.exe"), "");
}

TEST(WideText, NamesRoundTripThroughUtf16) {
  const std::string name = "Men\xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xB5.bmp";  // Menü € 🎵
  const std::wstring wide = WideFromUtf8(name);
  EXPECT_EQ(wide, L"Men\u00FC \u20AC \U0001F3B5.bmp");
  EXPECT_EQ(Utf8FromWide(wide), name);
  EXPECT_EQ(Utf8Path(name).wstring(), wide);
  EXPECT_EQ(Utf8Name(Utf8Path(name)), name);
  EXPECT_EQ(WideFromUtf8(""), L"");
}

// A name from an ini file saved in Windows-1252 (Wine's default locale is
// English): not UTF-8, so read in the locale's ANSI code page.
TEST(WideText, TextThatIsNoUtf8IsReadInTheAnsiCodePage) {
  EXPECT_EQ(WideFromUtf8("Men\xFC \x80.bmp"), L"Men\u00FC \u20AC.bmp");
  EXPECT_EQ(WideFromUtf8("Men\xC3\xBC"), L"Men\u00FC");            // valid UTF-8 stays UTF-8
  EXPECT_EQ(WideFromUtf8("\xC3"), L"\u00C3");                      // cut short
  EXPECT_EQ(WideFromUtf8("\xC0\xAF"), L"\u00C0\u00AF");            // overlong
  EXPECT_EQ(WideFromUtf8("\xED\xA0\x80"), L"\u00ED\u00A0\u20AC");  // a surrogate
}

}  // namespace
}  // namespace zm
