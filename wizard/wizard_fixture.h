#pragma once
// A wizard on the headless backend, run as a whole program: tests script an
// author's session (context-menu commands, drags, dialog answers, message
// box answers, files chosen), run it, and look at zelomar.ini and at what
// the wizard showed. The program lives in a folder of its own; the session
// starts in another, which holds the highlight pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"
#include "wizard/menu_wizard_app.h"
#include "wizard/menu_wizard_dlg.h"
#include "wizard/resources/wizard_resources.h"

namespace zm::testing {

using platform::Message;
using platform::MessageId;
using platform::headless::DialogScript;
using wizard::CMenuWizardDlg;
using zm::Pixel;
using zm::Rgb;

inline constexpr int32_t kIntroWidth = 320;
inline constexpr int32_t kIntroHeight = 240;
inline constexpr Pixel kIntroColour = Rgb(20, 40, 90);

// The solid colour of highlight picture n.
inline Pixel HighlightColour(int n) {
  return Rgb(static_cast<uint8_t>(5 * n), 220, 60);
}

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(work.Path());
    sys.SetModuleFileName((program / "zeloset").string());
    // Only what a test puts there: never an installed picture.
    app.SetFolders(NoInstallation());
    Intro(kIntroWidth, kIntroHeight);
  }
  void TearDown() override { std::filesystem::current_path(oldCwd_); }

  static wizard::WizardFolders NoInstallation(std::string project = "") {
    return {.project = std::move(project), .installedNearProgram = "", .installed = ""};
  }

  // ---- The world.
  void Intro(int32_t width, int32_t height) {
    WriteBytes(program / "zeloset.bmp", MakeSolidBmp24(width, height, kIntroColour));
  }
  // Highlight pictures menu1h.bmp .. menu{count}h.bmp in `dir` (the
  // session's starting folder by default).
  void Highlights(int count, const std::filesystem::path& dir = {}, int32_t width = 200,
                  int32_t height = 150) {
    for (int n = 1; n <= count; ++n) Highlight(n, dir, width, height);
  }
  void Highlight(int n, const std::filesystem::path& dir = {}, int32_t width = 200,
                 int32_t height = 150) {
    const std::filesystem::path folder = dir.empty() ? work.Path() : dir;
    WriteBytes(folder / ("menu" + std::to_string(n) + "h.bmp"),
               MakeSolidBmp24(width, height, HighlightColour(n)));
  }
  std::filesystem::path IniPath() const { return program / "zelomar.ini"; }
  // 0444: Windows marks such a file read-only.
  static constexpr std::filesystem::perms kReadOnly = std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read;
  std::string Ini() const { return ReadText(IniPath()); }
  void StoreIni(const std::string& text) const {
    std::ofstream(IniPath(), std::ios::binary | std::ios::trunc) << text;
  }

  // ---- The session.
  void Command(int32_t id) {
    sys.QueuePopupChoice(id);
    sys.QueueMessage({.id = MessageId::kRButtonUp, .point = {5, 5}});
  }
  // A press, one move with the button down and a release.
  void Drag(Point from, Point to) {
    sys.QueueMessage({.id = MessageId::kLButtonDown, .point = from});
    DragTo(to);
    sys.QueueMessage({.id = MessageId::kLButtonUp, .point = to});
  }
  // A move with the button down.
  void DragTo(Point to) {
    sys.QueueMessage({.id = MessageId::kMouseMove, .point = to, .flags = platform::kMkLButton});
  }
  // A drag answered in the Configure Highlight Actions dialog.
  void Mark(Point from, Point to, DialogScript answers = {}) {
    sys.QueueDialog(wizard::IDD_HIGHLIGHT_ACTIONS, std::move(answers));
    Drag(from, to);
  }
  void Key(int32_t virtualKey, uint32_t modifiers = 0) {
    sys.QueueMessage({.id = MessageId::kKeyDown, .flags = modifiers, .value = virtualKey});
  }
  void MoveTo(Point to) { sys.QueueMessage({.id = MessageId::kMouseMove, .point = to}); }
  // A double-click answered in the Configure Highlight Actions dialog.
  void DoubleClick(Point at, DialogScript answers) {
    sys.QueueDialog(wizard::IDD_HIGHLIGHT_ACTIONS, std::move(answers));
    sys.QueueDoubleClick(at);
  }
  // Runs `check` on the main window at this point of the session.
  void Check(std::function<void(CMenuWizardDlg&)> check) {
    sys.QueueCall([check] {
      ASSERT_NE(wizard::g_pWizardDlg, nullptr);
      check(*wizard::g_pWizardDlg);
    });
  }
  int Run() { return platform::RunApplication(app, sys); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : sys.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // The main window's peer record (the first window made).
  const platform::headless::PeerRecord& MainPeer() const { return *sys.Peers().front(); }

  TempDir program{"wizard-program"};
  TempDir work{"wizard-work"};
  platform::headless::HeadlessSystem sys;
  wizard::CMenuWizardApp app;

 private:
  std::filesystem::path oldCwd_;
};

// Answers for the Configure Highlight Actions dialog.
inline DialogScript Program(std::string text, bool quit = false) {
  return DialogScript{}
      .Text(wizard::IDC_EXECUTABLE, std::move(text))
      .Check(wizard::IDC_QUIT_AFTER_EXECUTE, quit);
}
inline DialogScript GoTo(int menu) {
  return DialogScript{}.Choose(wizard::IDC_GOTO_MENU, "menu" + std::to_string(menu));
}

}  // namespace zm::testing
