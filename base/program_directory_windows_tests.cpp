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

}  // namespace
}  // namespace zm
