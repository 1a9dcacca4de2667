/*
 * Pins down how four small text forms of the project are read and written: rectangles, decimal
 * numbers, hotspot actions and the quit flag. Tables pair an input with the value it must give,
 * and a failing row prints its input. The parsers report no errors, so malformed text has an
 * expected value as well, and the tables settle what odd input means. Text made by the formatters
 * is compared exactly and also fed back to the parsers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "project/decimal_text.h"
#include "project/hotspot_action.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace zm {
namespace {

// Numbers that do not fit into 32 bits are expected to stop at these two bounds instead of
// wrapping round.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct RectCase {
  std::string text;
  Rect expected;
};

TEST(RectTextTest, ParsesLikeStrtokAndAtoi) {
  // Runs of commas count as one separator, so ",,10,20,,110,60" has four fields. A field is read
  // up to its first character that is no digit: "10px" gives 10, while "- 3" and "--4" have no
  // digit right after the sign and give 0. A fifth field is ignored, and corners are kept in the
  // order given.
  const std::vector<RectCase> cases = {
      {"10,20,110,60", {10, 20, 110, 60}},
      {" 10, 20 ,110,60", {10, 20, 110, 60}},
      {",,10,20,,110,60", {10, 20, 110, 60}},
      {"10,20,110,60,", {10, 20, 110, 60}},
      {"10,20,110,60,99", {10, 20, 110, 60}},
      {"10px,20,110,60", {10, 20, 110, 60}},
      {"a,b,c,d", {0, 0, 0, 0}},
      {"-5,-5,20,20", {-5, -5, 20, 20}},
      {"+5,\t\n7,- 3,--4", {5, 7, 0, 0}},
      {"110,60,10,20", {110, 60, 10, 20}},
      // Fewer than four fields: the missing ones read as 0.
      {"10,20", {10, 20, 0, 0}},
      {",", {0, 0, 0, 0}},
      {"7", {7, 0, 0, 0}},
      // Out of 32-bit range: saturates.
      {"2147483647,2147483648,-2147483648,-99999999999999999999", {kMax, kMax, kMin, kMin}},
  };
  for (const RectCase& c : cases) EXPECT_EQ(ParseRectText(c.text), c.expected) << c.text;
}

TEST(RectTextTest, ParsesTextOfAnyLength) {
  // The leading commas vanish, the 5000 blanks are skipped before the 2, and the last field is a 4
  // followed by 10000 nines, which saturates.
  std::string text =
      std::string(10000, ',') + "1," + std::string(5000, ' ') + "2,3,4" + std::string(10000, '9');
  EXPECT_EQ(ParseRectText(text), (Rect{1, 2, 3, kMax}));
}

TEST(RectTextTest, FormatsAndRoundTrips) {
  EXPECT_EQ(FormatRectText({12, 40, 180, 72}), "12,40,180,72");
  EXPECT_EQ(FormatRectText({-5, 0, kMax, kMin}), "-5,0,2147483647,-2147483648");
  // kMin is included because its positive counterpart does not fit into 32 bits: a reader that
  // gathers the digits first and negates them afterwards needs a wider type.
  for (Rect r : {Rect{1, 2, 3, 4}, Rect{-7, 300, -1, 0}, Rect{kMin, kMax, 0, 0}}) {
    EXPECT_EQ(ParseRectText(FormatRectText(r)), r);
  }
}

TEST(DecimalTextTest, ReadsLikeAtoi) {
  EXPECT_EQ(ReadDecimalLikeAtoi(""), 0);
  EXPECT_EQ(ReadDecimalLikeAtoi(" \t\v\f\r\n42x"), 42);
  EXPECT_EQ(ReadDecimalLikeAtoi("-0012"), -12);
  // One sign is accepted; the second is no digit, so the number ends before it has begun.
  EXPECT_EQ(ReadDecimalLikeAtoi("+-1"), 0);
  EXPECT_EQ(ReadDecimalLikeAtoi("2147483648"), kMax);
  EXPECT_EQ(ReadDecimalLikeAtoi("-2147483649"), kMin);
}

struct ActionCase {
  std::string text;
  HotspotAction expected;
};

TEST(HotspotActionTest, Decodes) {
  // The prefix counts only whole and in lower case; other text is a launch, split at its first
  // space. "setup.exe " therefore has empty parameters, unlike "setup.exe", which has none, and a
  // path with a space in it is cut there. Of a longer menu number the last two digits count: 123
  // gives 23 and 100 gives 0.
  const std::vector<ActionCase> cases = {
      {"", {ActionNone, 0, "", std::nullopt}},
      {"_menu1", {ActionGoToMenu, 1, "", std::nullopt}},
      {"_menu7", {ActionGoToMenu, 7, "", std::nullopt}},
      {"_menu12", {ActionGoToMenu, 12, "", std::nullopt}},
      {"_menu40", {ActionGoToMenu, 40, "", std::nullopt}},
      {"_menu05", {ActionGoToMenu, 5, "", std::nullopt}},
      {"_menu123", {ActionGoToMenu, 23, "", std::nullopt}},
      {"_menu100", {ActionGoToMenu, 0, "", std::nullopt}},
      {"_menu1x", {ActionGoToMenu, 1, "", std::nullopt}},
      {"_menu", {ActionGoToMenu, 0, "", std::nullopt}},
      {"_menuX", {ActionGoToMenu, 0, "", std::nullopt}},
      {"_menu 9", {ActionGoToMenu, 9, "", std::nullopt}},
      {"_menu-1", {ActionGoToMenu, -1, "", std::nullopt}},
      {"_men", {ActionLaunch, 0, "_men", std::nullopt}},
      {"_Menu3", {ActionLaunch, 0, "_Menu3", std::nullopt}},
      {"_MENU3", {ActionLaunch, 0, "_MENU3", std::nullopt}},
      {"setup.exe", {ActionLaunch, 0, "setup.exe", std::nullopt}},
      {"setup.exe /s /q", {ActionLaunch, 0, "setup.exe", "/s /q"}},
      {"viewer.exe readme.txt", {ActionLaunch, 0, "viewer.exe", "readme.txt"}},
      {"setup.exe ", {ActionLaunch, 0, "setup.exe", ""}},
      {" x", {ActionLaunch, 0, "", "x"}},
      {"..\\Program Files\\a.exe", {ActionLaunch, 0, "..\\Program", "Files\\a.exe"}},
  };
  for (const ActionCase& c : cases) EXPECT_EQ(DecodeAction(c.text), c.expected) << c.text;
}

TEST(HotspotActionTest, MenuActionsRoundTripForEveryMenu) {
  EXPECT_EQ(MakeMenuAction(3), "_menu3");
  EXPECT_EQ(MakeMenuAction(40), "_menu40");
  // One and two digits come back unchanged. Three would not, as "_menu123" decodes to 23.
  for (int32_t m = 1; m <= 40; ++m) {
    HotspotAction action = DecodeAction(MakeMenuAction(m));
    EXPECT_EQ(action.kind, ActionGoToMenu);
    EXPECT_EQ(action.targetMenu, m);
  }
}

TEST(QuitFlagTest, OnlyExactTrueIsSet) {
  EXPECT_TRUE(IsQuitFlagSet("TRUE"));
  for (const char* text : {"true", "True", "1", "FALSE", "", "TRUE ", " TRUE"}) {
    EXPECT_FALSE(IsQuitFlagSet(text)) << text;
  }
  EXPECT_EQ(QuitFlagText(true), "TRUE");
  EXPECT_EQ(QuitFlagText(false), "FALSE");
  EXPECT_TRUE(IsQuitFlagSet(QuitFlagText(true)));
}

}  // namespace
}  // namespace zm
