/*
 * Checks the choice of scale with a table of settings, each row giving the expected scale and
 * whether a warning is due. The settings are built by hand, so the environment of the test run has
 * no influence.
 */
#include "platform/screen_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(ScreenScaleTest, OursThenTheToolkitsThenTheServersDpi) {
  struct Case {
    ScaleSettings settings;
    int scale;
    bool warns;
  };
  // The wanted resource sits between two others, so the search has to pass over a line and ignore
  // what follows.
  const std::string dpi192 = "Xcursor.size:\t24\nXft.dpi:\t192\nXft.antialias:\t1\n";
  // Several rows pin the order of sources: an explicit 1 beats a later 2, because 1 is a setting
  // and not a missing one. Others sit at the rounding edges: 143.9 / 96 is just under 1.5 and
  // gives 1, 144 gives 2, 239 gives 2 and 240 gives 3.
  const std::vector<Case> cases{
      {{}, 1, false},
      {{.zelomarScale = "2"}, 2, false},
      {{.zelomarScale = "1", .gdkScale = "2", .xResources = dpi192}, 1, false},
      {{.zelomarScale = "3", .gdkScale = "2"}, 3, false},
      {{.zelomarScale = "", .gdkScale = "2"}, 2, false},
      {{.zelomarScale = "0", .gdkScale = "2"}, 2, true},
      {{.zelomarScale = "1.5"}, 1, true},
      {{.zelomarScale = "9"}, 1, true},
      {{.zelomarScale = "two", .xResources = dpi192}, 2, true},
      {{.gdkScale = "1", .qtScaleFactor = "2"}, 1, false},
      {{.gdkScale = "x", .qtScaleFactor = "1.5"}, 2, false},
      {{.qtScaleFactor = "1.25"}, 1, false},
      {{.qtScaleFactor = "2.5"}, 3, false},
      {{.qtScaleFactor = "20"}, 8, false},
      {{.qtScaleFactor = "-2", .xResources = dpi192}, 2, false},
      {{.xResources = dpi192}, 2, false},
      {{.xResources = "Xft.dpi:\t96\n"}, 1, false},
      {{.xResources = "Xft.dpi:\t143.9\n"}, 1, false},
      {{.xResources = "Xft.dpi: 144\n"}, 2, false},
      {{.xResources = "Xft.dpi:\t239\n"}, 2, false},
      {{.xResources = "Xft.dpi:\t240\n"}, 3, false},
      {{.xResources = "Xft.dpi:\n"}, 1, false},
      {{.xResources = "Xft.dpix:\t192\n*dpi:\t192\n"}, 1, false},
      {{.monitorDpi = 144}, 2, false},
      {{.monitorDpi = 120}, 1, false},
      {{.monitorDpi = 0}, 1, false},
      {{.gdkScale = "1", .monitorDpi = 192}, 1, false},
      {{.xResources = "Xft.dpi:\t96\n", .monitorDpi = 192}, 1, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Rows have no names, so the index identifies the one that failed.
    SCOPED_TRACE(i);
    const ScreenScale chosen = ChooseScreenScale(cases[i].settings);
    EXPECT_EQ(chosen.scale, cases[i].scale);
    EXPECT_EQ(!chosen.warning.empty(), cases[i].warns) << chosen.warning;
  }
  EXPECT_EQ(ChooseScreenScale({.zelomarScale = "0"}).warning,
            "ZELOMAR_SCALE=0 is not a whole number from 1 to 8; ignored");
}

}  // namespace
}  // namespace platform
