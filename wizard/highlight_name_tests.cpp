// The menu number in the name of a picture chosen for correction.

#include "wizard/highlight_name.h"

#include <gtest/gtest.h>

namespace zm::wizard {
namespace {

TEST(HighlightNameTest, TakesTheBytesInFrontOfTheFirstHDot) {
  struct Case {
    const char* path;
    bool found;
    const char* digits;
    int32_t menu;
  };
  const Case cases[] = {
      {"/cd/menu12h.bmp", true, "12", 12},
      {"/MENU3H.BMP", true, "3", 3},
      {"/pics/menu05h.bmp", true, "05", 5},
      {"/pics/menu123h.bmp", true, "23", 23},
      {"/pics/graph.bmp", true, "AP", 0},
      {"/SH.X/MENU3H.BMP", true, "/S", 0},  // the folder's "H." comes first
      {"/pics/menu7H.Bmp", true, "7", 7},
      {"/pics/SHOT.BMP", false, "", 0},
      {"h.bmp", true, "", 0},
      {"xh.bmp", true, "X", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HighlightName name = ParseHighlightName(c.path);
    EXPECT_EQ(name.found, c.found);
    EXPECT_EQ(name.digits, c.digits);
    EXPECT_EQ(name.menu, c.menu);
  }
}

}  // namespace
}  // namespace zm::wizard
