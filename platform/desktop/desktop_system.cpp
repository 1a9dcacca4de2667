#include "platform/desktop/desktop_system.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/program_directory.h"
#include "platform/desktop/modal_helpers.h"
#include "platform/desktop/peers.h"
#include "platform/desktop/sound_player.h"
#include "platform/desktop/top_window.h"
#include "platform/dialog.h"
#include "platform/picture_view.h"
#include "platform/sound_request.h"

namespace platform::desktop {

namespace {

void IgnoreWarning(const char*, ...) {}

// The atoms the toolkit and our windows ask for one at a time as they
// start, a round trip to the server each. Asked for together first, they
// are in Xlib's atom cache by then, and every one of those requests is
// answered at once.
void CacheStartUpAtoms(Display* display) {
  static const char* const kNames[] = {"WM_DELETE_WINDOW",
                                       "WM_PROTOCOLS",
                                       "WM_STATE",
                                       "_MOTIF_WM_HINTS",
                                       "TARGETS",
                                       "CLIPBOARD",
                                       "TIMESTAMP",
                                       "PRIMARY_TIMESTAMP",
                                       "CLIPBOARD_TIMESTAMP",
                                       "XdndAware",
                                       "XdndSelection",
                                       "XdndEnter",
                                       "XdndTypeList",
                                       "XdndPosition",
                                       "XdndLeave",
                                       "XdndDrop",
                                       "XdndStatus",
                                       "XdndActionCopy",
                                       "XdndFinished",
                                       "text/uri-list",
                                       "text/plain;charset=UTF-8",
                                       "text/plain;charset=utf-8",
                                       "text/plain",
                                       "TEXT",
                                       "COMPOUND_TEXT",
                                       "UTF8_STRING",
                                       "image/bmp",
                                       "image/png",
                                       "INCR",
                                       "_NET_WM_PID",
                                       "_NET_WM_NAME",
                                       "_NET_WM_ICON_NAME",
                                       "_NET_SUPPORTING_WM_CHECK",
                                       "_NET_WM_STATE",
                                       "_NET_WM_STATE_FULLSCREEN",
                                       "_NET_WM_FULLSCREEN_MONITORS",
                                       "_NET_WORKAREA",
                                       "_NET_WM_ICON",
                                       "_NET_ACTIVE_WINDOW"};
  constexpr int kCount = static_cast<int>(std::size(kNames));
  Atom atoms[kCount];
  XInternAtoms(display, const_cast<char**>(kNames), kCount, False, atoms);
}

// The environment's scale settings and the X server's resources.
ScaleSettings CurrentScaleSettings() {
  ScaleSettings settings = EnvironmentScaleSettings();
  if (const char* resources = fl_display ? XResourceManagerString(fl_display) : nullptr)
    settings.xResources = resources;
  return settings;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DesktopSystem::DesktopSystem()
    : sound_(std::make_unique<SoundPlayer>()),
      screenScale_(ChooseScreenScale(CurrentScaleSettings())) {
  if (!screenScale_.warning.empty())
    std::fprintf(stderr, "%s: %s\n", BaseName(zm::RunningProgramPath()).c_str(),
                 screenScale_.warning.c_str());
}

DesktopSystem::~DesktopSystem() {
  Fl::remove_timeout(&DesktopSystem::SoundHoldTimeout, this);
  Fl::remove_timeout(&DesktopSystem::OpenerTimeout, this);
}

std::unique_ptr<WindowPeer> DesktopSystem::CreatePeer(Dialog& dialog) {
  if (dialog.Template().controls.empty()) return MakePicturePeer(dialog, screenScale_.scale);
  return MakeControlPeer(dialog);
}

void DesktopSystem::RunModalLoop(Dialog& dialog) {
  auto* peer = dynamic_cast<DesktopPeer*>(dialog.Peer());
  if (!peer) return;
  TopWindow* window = peer->Window();
  PushModal(window);
  dialog.RunPending();
  // The window stays open until the dialog ends; closing it is a message
  // to the dialog, never the toolkit's business.
  RunEventsUntil(
      [&] {
        dialog.RunPending();
        return dialog.HasEnded() || dialog.IsDestroyed();
      },
      // Idle work waits until the window is on the screen: until then the
      // loop only waits for the server to say it may draw.
      [&] { return AWindowHasBeenDrawn() && dialog.OnIdle(); });
  PopModal(window);
}

std::pair<int, int> DesktopSystem::DialogBaseUnits(const std::string& fontName, int points) {
  if (!fl_display) return System::DialogBaseUnits(fontName, points);
  return MeasureBaseUnits(ChooseFont(fontName, points));
}

int32_t DesktopSystem::MessageBox(Dialog*, const std::string& text, const std::string& caption,
                                  uint32_t type) {
  return RunMessageBox(text, caption, type);
}

std::optional<int32_t> DesktopSystem::TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                                     Dialog& owner) {
  auto* peer = dynamic_cast<DesktopPeer*>(owner.Peer());
  if (!peer) return std::nullopt;
  const zm::Point origin = owner.ClientToScreen({0, 0});
  return RunPopupMenu(menu, *peer->Window(), {screen.x - origin.x, screen.y - origin.y});
}

std::optional<std::string> DesktopSystem::ShowOpenFileDialog(const OpenFileOptions& options,
                                                             Dialog*) {
  return RunOpenFileDialog(options);
}

int32_t DesktopSystem::GetSystemMetrics(SystemMetric metric) {
  return StandardSystemMetric(metric);
}

zm::Rect DesktopSystem::DesktopRect() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return {x, y, x + w, y + h};
}

zm::Rect DesktopSystem::LargestClientRect() {
  // A picture window shows a picture larger than the screen scaled down, so
  // programs may make it that much larger.
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return {x, y, x + w * kMostScaledDown, y + h * kMostScaledDown};
}

std::string DesktopSystem::ModuleFileName() {
  return zm::RunningProgramPath();
}

void DesktopSystem::PlaySoundAsync(const std::string& name) {
  const std::optional<std::string> path = ResolveSound(name).path;
  if (!soundHeld_) return sound_->Play(path);
  const bool first = !heldSound_;
  heldSound_ = path;
  if (!first) return;
  // Also when no window is drawn soon (none is shown, or it starts minimised).
  Fl::add_timeout(kLongestSoundHold, &DesktopSystem::SoundHoldTimeout, this);
  AfterFirstDraw([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) ReleaseSound();
  });
}

void DesktopSystem::SoundHoldTimeout(void* self) {
  static_cast<DesktopSystem*>(self)->ReleaseSound();
}

void DesktopSystem::ReleaseSound() {
  if (!soundHeld_) return;
  soundHeld_ = false;
  Fl::remove_timeout(&DesktopSystem::SoundHoldTimeout, this);
  if (heldSound_) sound_->Play(*heldSound_);
}

void DesktopSystem::OpenWithShell(const std::string& file,
                                  const std::optional<std::string>& parameters) {
  const LaunchResult result = launcher_.Open(file, parameters);
  if (!result.started) ReportCannotOpen({file, result.whyNot});
  if (launcher_.OpenersRunning() && !Fl::has_timeout(&DesktopSystem::OpenerTimeout, this))
    Fl::add_timeout(kOpenerLook, &DesktopSystem::OpenerTimeout, this);
}

void DesktopSystem::ReportCannotOpen(const LaunchFailure& failure) {
  RunMessageBox(CannotOpenText(failure.file, failure.whyNot), failure.file, kMbOk);
}

void DesktopSystem::OpenerTimeout(void* self) {
  static_cast<DesktopSystem*>(self)->ReportFailedOpeners({});
}

void DesktopSystem::ReportFailedOpeners(std::chrono::milliseconds wait) {
  for (const LaunchFailure& failure : launcher_.FailedOpeners(wait)) ReportCannotOpen(failure);
  if (launcher_.OpenersRunning() && !Fl::has_timeout(&DesktopSystem::OpenerTimeout, this))
    Fl::add_timeout(kOpenerLook, &DesktopSystem::OpenerTimeout, this);
}

void DesktopSystem::ExitProcess(int code) {
  std::fflush(nullptr);
  sound_->Shutdown();
  std::exit(code);
}

bool OpenDisplay(const std::string& program, Keyboard keyboard) {
  if (fl_display) return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr,
                 "%s: no display to show a window on (DISPLAY is not set or cannot be opened)\n",
                 program.c_str());
    return false;
  }
  CacheStartUpAtoms(display);
  SetKeyboard(keyboard);
  // Without an input method the toolkit warns that it could not open one.
  const auto warning = Fl::warning;
  if (keyboard == Keyboard::kKeysOnly) Fl::warning = IgnoreWarning;
  fl_open_display(display);
  Fl::warning = warning;
  InstallEventHook();
  return true;
}

int RunApplication(App& app, Keyboard keyboard) {
  if (!OpenDisplay(BaseName(zm::RunningProgramPath()), keyboard)) return 2;
  DesktopSystem system;
  const int code = platform::RunApplication(app, system);
  // A hotspot that quits after opening a document ends the program at once;
  // an opener that fails does so within moments, and is still reported.
  system.ReportFailedOpeners(DesktopSystem::kOpenerWaitAtExit);
  return code;
}

}  // namespace platform::desktop
