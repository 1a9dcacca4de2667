#include "base/ansi_text.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

TEST(AnsiText, TextThatIsNotUtf8IsReadInItsCodePage) {
  const std::string cafe = "Caf\xE9 Men\xFC \x80uro";
  EXPECT_FALSE(IsUtf8(cafe));
  EXPECT_EQ(Utf8FromCodePage(cafe, 1252), "Caf\xC3\xA9 Men\xC3\xBC \xE2\x82\xACuro");
  // Cyrillic "Меню" in Windows-1251; Japanese "メニュー" in Shift-JIS.
  EXPECT_EQ(Utf8FromCodePage("\xCC\xE5\xED\xFE", 1251), "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E");
  EXPECT_EQ(Utf8FromCodePage("\x83\x81\x83\x6A\x83\x85\x81\x5B", 932),
            "\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC");
  // UTF-8 (also outside the BMP) stays as it is, whatever the code page.
  for (const std::string text :
       {"", "plain", "Men\xC3\xBC \xE8\x8F\x9C\xE5\x8D\x95 \xF0\x9F\x8E\xB5"}) {
    EXPECT_TRUE(IsUtf8(text));
    EXPECT_EQ(Utf8ForScreen(text), text);
  }
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(IsUtf8("\xC3"));          // cut short
  EXPECT_EQ(CodePageName(1252), "Windows-1252");
  EXPECT_EQ(CodePageName(932), "code page 932");
}

}  // namespace
}  // namespace zm
