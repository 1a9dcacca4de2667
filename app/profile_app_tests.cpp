// The application object's profile calls reach zelomar.ini.
#include "app/profile_app.h"

#include <gtest/gtest.h>

#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

class TestApp : public ProfileApp {
 public:
  bool InitInstance() override { return false; }
};

TEST(ProfileApp, ProfileCallsGoToTheConfigurationFile) {
  testing::TempDir dir{"profile"};
  const std::string ini = (dir / "zelomar.ini").string();
  TestApp app;
  app.SetProfilePath(ini);
  EXPECT_EQ(&ProfileApp::Current(), &app);
  EXPECT_EQ(app.GetProfileString("General", "Title", "none"), "none");
  EXPECT_TRUE(app.WriteProfileString("General", "Title", "My CD"));
  EXPECT_TRUE(app.WriteProfileString("Rectangles1", "1", "1,2,3,4"));
  EXPECT_EQ(app.GetProfileString("general", "TITLE"), "My CD");
  EXPECT_TRUE(app.WriteProfileString("Rectangles1", std::nullopt, std::nullopt));
  EXPECT_TRUE(app.WriteProfileString("General", "Title", std::nullopt));
  EXPECT_EQ(testing::ReadText(ini), "[General]\r\n");
}

}  // namespace
}  // namespace zm
