#pragma once
// A runner on the headless backend with a project directory of its own:
// tests write pictures and zelomar.ini there, open the window, send it
// messages and look at its pixels and at what it asked of the system.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "project/config_file.h"
#include "runner/menu_runner_app.h"
#include "runner/menu_runner_dlg.h"
#include "runner/runner_resources.h"
#include "tests/support/current_dir.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm::testing {

using platform::Message;
using platform::MessageId;
using zm::Pixel;
using zm::Rgb;

// Solid colours of the pictures: menu n and its highlight picture.
inline Pixel MenuColour(int n) {
  return Rgb(static_cast<uint8_t>(10 * n), 100, 200);
}
inline Pixel HighlightColour(int n) {
  return Rgb(static_cast<uint8_t>(10 * n), 250, 50);
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inCwd_.emplace(cwd.Path());
    // The program lives in the project directory, not in the current one.
    sys.SetModuleFileName((project / "zelomar").string());
    app.SetSystem(sys);
  }
  void TearDown() override {
    dlg.reset();
    inCwd_.reset();
  }

  // ---- The project.
  void Picture(const std::string& name, const Bytes& bmp) { WriteBytes(project / name, bmp); }
  // Menu pictures 1..n (and their highlights when asked) in solid colours.
  void Menus(int32_t width, int32_t height, int count, bool highlights = true) {
    for (int n = 1; n <= count; ++n) {
      Picture("menu" + std::to_string(n) + ".bmp", MakeSolidBmp24(width, height, MenuColour(n)));
      if (highlights)
        Picture("menu" + std::to_string(n) + "h.bmp",
                MakeSolidBmp24(width, height, HighlightColour(n)));
    }
  }
  // Two menus of 120 x 120 with highlight pictures, and the three sounds
  // named over.wav, select.wav and change.wav.
  void TwoMenusWithSounds() {
    Menus(120, 120, 2);
    Set("PassOverSound", "1", "over.wav");
    Set("SelectSound", "1", "select.wav");
    Set("MenuChangeSound", "1", "change.wav");
  }
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(ConfigFile((project / "zelomar.ini").string()).WriteValue(section, key, value));
  }
  // Hotspot h of menu m.
  void Hotspot(int m, int h, const Rect& r, const std::string& action = "",
               const std::string& quit = "") {
    const std::string key = std::to_string(h);
    Set("Rectangles" + std::to_string(m), key,
        std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
            std::to_string(r.bottom));
    if (!action.empty()) Set("Executable" + std::to_string(m), key, action);
    if (!quit.empty()) Set("QuitAfterExecute" + std::to_string(m), key, quit);
  }

  // Menus 1..`menus` as a ladder that shows, by clicks alone, which menus
  // had their sections read: menu 1's hotspot k + 1 (the row y 8..10,
  // x 2k..2k+2) leads to menu k; hotspot 1 of every menu m (0,0)-(2,2)
  // launches "m<m>.exe", and hotspot 2 (2,0)-(4,2) leads back to menu 1.
  // Menu 1's picture must be 2 * menus + 2 wide and 10 high at least.
  void MenuLadder(int menus) {
    for (int m = 1; m <= menus; ++m) {
      Hotspot(m, 1, {0, 0, 2, 2}, "m" + std::to_string(m) + ".exe");
      Hotspot(m, 2, {2, 0, 4, 2}, "_menu1");
      if (m > 1) Hotspot(1, m + 1, {2 * m, 8, 2 * m + 2, 10}, "_menu" + std::to_string(m));
    }
  }
  // Climbs the ladder in the open window: the menus whose hotspot 1
  // launched, in order.
  std::vector<int> MenusWithHotspots(int menus) {
    Activate();
    const size_t before = sys.Launches().size();
    for (int m = 1; m <= menus; ++m) {
      if (m > 1) Click(2 * m, 9);
      Click(1, 1);
      Click(3, 1);
    }
    std::vector<int> found;
    for (size_t i = before; i < sys.Launches().size(); ++i)
      found.push_back(std::stoi(sys.Launches()[i].file.substr(1)));
    return found;
  }

  // ---- Driving the window one message at a time.
  runner::CMenuRunnerDlg& Open() {
    dlg = std::make_unique<runner::CMenuRunnerDlg>();
    app.m_pMainWnd = dlg.get();
    sys.OpenDialog(*dlg);
    return *dlg;
  }
  // Opens and activates the window and forgets the start-up sound.
  void Start() {
    Open();
    Activate();
    startSounds_ = sys.Sounds().size();
  }
  // The sounds asked for since Start.
  std::vector<std::string> NewSounds() const {
    std::vector<std::string> names = SoundNames();
    names.erase(names.begin(), names.begin() + static_cast<ptrdiff_t>(startSounds_));
    return names;
  }
  void Send(const Message& msg) { sys.Send(*dlg, msg); }
  void Activate(platform::ActivationState state = platform::kActive) {
    Send({.id = MessageId::kActivate, .value = state});
  }
  void Move(int32_t x, int32_t y) { Send({.id = MessageId::kMouseMove, .point = {x, y}}); }
  void Key(int32_t virtualKey, uint32_t modifiers = 0) {
    Send({.id = MessageId::kKeyDown, .flags = modifiers, .value = virtualKey});
  }
  void Click(int32_t x, int32_t y) {
    Send({.id = MessageId::kLButtonDown, .point = {x, y}});
    Send({.id = MessageId::kLButtonUp, .point = {x, y}});
  }
  Pixel At(int32_t x, int32_t y) { return dlg->GetSurface().At(x, y); }
  // True when every pixel of `r` has colour `c`.
  bool Filled(const Rect& r, Pixel c) {
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (At(x, y) != c) return false;
    return true;
  }
  std::vector<std::string> SoundNames() const {
    std::vector<std::string> names;
    for (const auto& s : sys.Sounds()) names.push_back(s.name);
    return names;
  }
  // The debug log, in the program's folder, which the runner makes current.
  std::string Log() const { return ReadText(project / "autodbg.txt"); }

  TempDir project{"project"};
  TempDir cwd{"cwd"};
  platform::headless::HeadlessSystem sys;
  runner::CMenuRunnerApp app;
  std::unique_ptr<runner::CMenuRunnerDlg> dlg;

 private:
  // `cwd` is made current in SetUp, after the system was made, and the old
  // directory comes back only once the window is gone.
  std::optional<ScopedCurrentDir> inCwd_;
  size_t startSounds_ = 0;
};

}  // namespace zm::testing
