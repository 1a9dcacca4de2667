#pragma once
// The Windows backend: real windows through the Win32 API, painted with our
// own painter's pixels; dialogs with controls as real Windows dialogs built
// from the programs' templates; the system's message box, context menu,
// file dialog, sound and shell. A program includes only this header (or
// platform/native_backend.h).
//
// Implements: CreatePeer (a picture window for dialogs without controls, a
// Windows dialog for dialogs with controls), RunModalLoop, MessageBox,
// TrackPopupMenu, ShowOpenFileDialog, DialogBaseUnits (measured on a
// dialog in the template's font), GetSystemMetrics, DesktopRect,
// LargestClientRect, ModuleFileName, PlaySoundAsync, OpenWithShell,
// ExitProcess. Picture windows show at the scale the monitor asks for
// (screen_scale.h, picture_view.h).

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/app.h"
#include "platform/system.h"

namespace platform::win32 {

class Win32System final : public System {
 public:
  Win32System();
  ~Win32System() override;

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
  // A Windows program's standard error goes nowhere its user looks.
  bool BoxesStartupFailures() override { return true; }
  // Plays the sound asked for before the first paint, once it is done (or
  // when no paint comes soon).
  void PlayHeldSound();

 private:
  // Sounds start on a thread of their own: the first loads the system's
  // audio stack, which the window's first picture does not wait for. Only
  // the latest request counts, as a new sound replaces one still playing.
  class SoundThread {
   public:
    ~SoundThread();
    void Play(std::optional<std::string> path);

   private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::optional<std::string>> next_;
    bool quit_ = false;
    std::thread thread_;
  };

  std::map<std::pair<std::string, int>, std::pair<int, int>> baseUnits_;
  SoundThread sound_;
};

// The whole program on Windows: runs `app` on a Win32System and returns the
// process exit code.
int RunApplication(App& app);

// Connects standard output and error to the console of the program that
// started this one, when they go nowhere and it has one (a command prompt).
void AttachParentConsole();

// An EarlyNotice (app.h): a failure always, and anything else where no
// console or file takes standard output, in a message box captioned with
// the program's name.
void ShowEarlyNotice(const std::string& program, const std::string& text, bool failure);

}  // namespace platform::win32
