// The real-window tests' probe program on the Win32 backend, under Wine on
// Xvfb with openbox: a double-click and the keys a picture window edits
// with reach the window as on the desktop (tests/gui), none eaten on the
// way, and what the window leaves of Return is still OK.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/wine_gui/wine_session.h"

namespace {

using namespace std::chrono_literals;
using zm::testing::ReadText;

constexpr int kWidth = 200, kHeight = 120;

class WineProbeTest : public winetest::WineSessionTest {
 protected:
  void StartProbe() {
    CopyProgram("tests/gui/gui_probe.exe", "gui_probe.exe");
    if (HasFatalFailure()) return;
    probe_ = StartWine({dir_ + "/gui_probe.exe", "--log", "probe.log", "--size",
                        std::to_string(kWidth) + "x" + std::to_string(kHeight), "--at", "40,30"},
                       dir_, dir_ + "/probe.out");
    auto window = x_->FindWindow("Zelomar probe", 90s);
    ASSERT_TRUE(window) << "no probe window; output:\n" << ReadText(dir_ + "/probe.out");
    std::optional<guitest::Rect> r;
    // The window manager places the window in its own time.
    guitest::WaitUntil([&] { return (r = x_->ClientGeometry(*window)) && r->w == kWidth; }, 10s);
    ASSERT_TRUE(r);
    view_ = {x_.get(), *r};
    ASSERT_TRUE(WaitForLog("erase", 30s));
  }

  std::string Log() { return ReadText(dir_ + "/probe.log"); }
  // The log's lines that start with one of `prefixes`, in order.
  std::vector<std::string> Lines(const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    std::istringstream in(Log());
    for (std::string l; std::getline(in, l);)
      for (const std::string& p : prefixes)
        if (l.starts_with(p)) lines.push_back(l);
    return lines;
  }
  bool WaitForLog(const std::string& line, std::chrono::milliseconds timeout = 10s) {
    return guitest::WaitUntil(
        [&] {
          std::istringstream in(Log());
          for (std::string l; std::getline(in, l);)
            if (l == line) return true;
          return false;
        },
        timeout);
  }

  guitest::Process probe_;
  guitest::ClientView view_;
};

TEST_F(WineProbeTest, DoubleClickAndEditingKeysArriveAsOnTheDesktop) {
  StartProbe();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(view_.MoveTo(30, 20));
  ASSERT_TRUE(WaitForLog("move 30 20"));
  ASSERT_EQ(x_->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}).status, 0);
  ASSERT_TRUE(WaitForLog("ldblclk 30 20"));
  ASSERT_TRUE(guitest::WaitUntil([&] { return Lines({"lup"}).size() == 2; }, 5s));
  EXPECT_EQ(Lines({"ldown", "lup", "ldblclk"}),
            (std::vector<std::string>{"ldown 30 20", "lup 30 20", "ldblclk 30 20", "lup 30 20"}));

  // Each key with its modifiers (Shift 1, Control 2); C changes the
  // pointer's shape under the pointer, and a move asks for it again.
  const std::pair<const char*, const char*> keys[] = {
      {"Tab", "key 9 0"},       {"shift+Tab", "key 9 1"},    {"Left", "key 37 0"},
      {"shift+Up", "key 38 1"}, {"shift+Right", "key 39 1"}, {"Down", "key 40 0"},
      {"Delete", "key 46 0"},   {"ctrl+z", "key 90 2"},      {"ctrl+y", "key 89 2"},
      {"c", "pointer 1"},       {"c", "pointer 2"}};
  for (const auto& [key, line] : keys) {
    ASSERT_TRUE(x_->Key(key));
    EXPECT_TRUE(WaitForLog(line)) << key << "\n" << Log();
  }
  ASSERT_TRUE(view_.MoveTo(40, 30));
  ASSERT_TRUE(WaitForLog("move 40 30"));
  EXPECT_TRUE(Lines({"cancel", "ok"}).empty());
  ASSERT_TRUE(x_->Key("Return"));
  std::optional<int> status = probe_.Wait(30s);
  ASSERT_TRUE(status) << "the probe did not end";
  EXPECT_TRUE(WaitForLog("key 13 0"));
  EXPECT_TRUE(WaitForLog("end 1")) << Log();
}

}  // namespace
