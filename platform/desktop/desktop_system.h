#pragma once
// The desktop backend: real windows on an X display through FLTK (linked
// statically), sound through SDL2 (loaded at run time). Toolkit types stay in
// this folder's sources; a program includes only this header.
//
// Implements: CreatePeer (a picture window for dialogs without controls,
// toolkit widgets for dialogs with controls), RunModalLoop, MessageBox,
// TrackPopupMenu, ShowOpenFileDialog, DialogBaseUnits (measured in the
// toolkit font), GetSystemMetrics, DesktopRect, LargestClientRect, ModuleFileName,
// PlaySoundAsync, OpenWithShell, ExitProcess. Picture windows show at the
// scale the desktop asks for (screen_scale.h, picture_view.h).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/desktop/toolkit_extras.h"
#include "platform/launcher.h"
#include "platform/screen_scale.h"
#include "platform/system.h"

namespace platform::desktop {

class SoundPlayer;

class DesktopSystem final : public System {
 public:
  // The display must be open (OpenDisplay) before windows are made.
  DesktopSystem();
  ~DesktopSystem() override;

  std::unique_ptr<WindowPeer> CreatePeer(Dialog& dialog) override;
  void RunModalLoop(Dialog& dialog) override;
  std::pair<int, int> DialogBaseUnits(const std::string& fontName, int points) override;

  int32_t MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                     uint32_t type) override;
  std::optional<int32_t> TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                        Dialog& owner) override;
  std::optional<std::string> ShowOpenFileDialog(const OpenFileOptions& options,
                                                Dialog* owner) override;

  int32_t GetSystemMetrics(SystemMetric metric) override;
  zm::Rect DesktopRect() override;
  zm::Rect LargestClientRect() override;
  std::string ModuleFileName() override;

  void PlaySoundAsync(const std::string& name) override;
  void OpenWithShell(const std::string& file,
                     const std::optional<std::string>& parameters) override;
  [[noreturn]] void ExitProcess(int code) override;

  // Shows a message box for each document whose opener failed, waiting up
  // to `wait` for openers still running.
  void ReportFailedOpeners(std::chrono::milliseconds wait);
  // How long the program waits at its end for openers still running.
  static constexpr std::chrono::milliseconds kOpenerWaitAtExit{1500};

 private:
  // An opener's exit status is looked at this often (seconds) while one runs.
  static constexpr double kOpenerLook = 0.25;
  static void OpenerTimeout(void* self);
  void ReportCannotOpen(const LaunchFailure& failure);

  // Sounds wait until the first window is on the screen, so that starting
  // them (loading SDL, opening the device) never competes with drawing it;
  // the latest request waits meanwhile, at most this many seconds.
  static constexpr double kLongestSoundHold = 0.5;
  static void SoundHoldTimeout(void* self);
  void ReleaseSound();

  std::unique_ptr<SoundPlayer> sound_;
  bool soundHeld_ = true;
  std::optional<std::optional<std::string>> heldSound_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for actions run later
  Launcher launcher_;
  ScreenScale screenScale_;
};

// Opens the X display named by DISPLAY for the toolkit, with an input method
// only for a program that takes typed text. False, with one clear line on
// stderr naming `program`, when there is none.
bool OpenDisplay(const std::string& program, Keyboard keyboard = Keyboard::kText);

// The whole program on the desktop: opens the display, then runs `app` on a
// DesktopSystem. Returns the process exit code; 2 when there is no display.
int RunApplication(App& app, Keyboard keyboard = Keyboard::kText);

}  // namespace platform::desktop
