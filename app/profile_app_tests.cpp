// The running application object is found with its profile, and a program
// whose application object has none is told so at once.
#include "app/profile_app.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zm {
namespace {

class TestApp : public ProfileApp {
 public:
  bool InitInstance() override { return false; }
};

class PlainApp : public platform::App {
 public:
  bool InitInstance() override { return false; }
};

TEST(ProfileApp, TheRunningApplicationObjectCarriesItsProfile) {
  TestApp app;
  app.SetProfilePath("/media/cd/zelomar.ini");
  EXPECT_EQ(&ProfileApp::Current(), &app);
  EXPECT_EQ(ProfileApp::Current().Profile().Path(), "/media/cd/zelomar.ini");
}

TEST(ProfileApp, AnApplicationObjectWithoutAProfileIsAProgrammingError) {
  PlainApp app;
  EXPECT_THROW(ProfileApp::Current(), std::logic_error);
}

}  // namespace
}  // namespace zm
