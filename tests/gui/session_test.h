#pragma once
// The base of the real-window tests: a folder and an X server of the test's
// own, the server bare or under openbox as the test's parameter says.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/gui/gui_harness.h"
#include "tests/support/temp_dir.h"

namespace guitest {

// Derived tests keep their program's Process as a member: members go in
// reverse order, so the program stops before the server and the folder.
class SessionTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    x_ = std::make_unique<XSession>(XSession::Options{.windowManager = GetParam()});
    ASSERT_TRUE(x_->Ready()) << x_->Error();
  }

  zm::testing::TempDir temp_{"gui"};
  const std::string dir_ = temp_.Path().string();
  std::unique_ptr<XSession> x_;
};

}  // namespace guitest
