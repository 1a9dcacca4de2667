#include "platform/win32/win32_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/program_directory.h"
#include "base/wide_text.h"
#include "platform/batch_file.h"
#include "platform/dialog.h"
#include "platform/launcher.h"
#include "platform/picture_view.h"
#include "platform/sound_request.h"
#include "platform/win32/dialog_bytes.h"
#include "platform/win32/peers.h"
#include "platform/windows_name.h"

namespace platform::win32 {

namespace {

std::vector<HWND>& ModalStack() {
  static std::vector<HWND> stack;
  return stack;
}

bool& FirstPaint() {
  static bool painted = false;
  return painted;
}

// The window a message box or file dialog belongs to: the running modal
// window, which takes input now (the main window under a dialog does not,
// and owning a box by it would enable it again when the box closes).
HWND OwnerWindow(Dialog* owner) {
  if (HWND top = TopModal()) return top;
  if (owner)
    if (auto* peer = dynamic_cast<Win32Peer*>(owner->Peer())) return peer->Window();
  return nullptr;
}

INT_PTR CALLBACK ProbeProcedure(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The folder part of a path with either separator, or empty.
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash);
}

}  // namespace

void PushModal(HWND window) {
  ModalStack().push_back(window);
}

void PopModal(HWND window) {
  auto& stack = ModalStack();
  auto it = std::find(stack.rbegin(), stack.rend(), window);
  if (it != stack.rend()) stack.erase(std::next(it).base());
}

HWND TopModal() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

namespace {

// The sound asked for before the first paint, held until it is done.
struct HeldSound {
  Win32System* system = nullptr;
  bool holding = false;
  std::optional<std::string> path;
};
HeldSound& Held() {
  static HeldSound held;
  return held;
}

// The longest a sound waits for a first paint (a window that starts
// minimised, or none shown), in milliseconds.
constexpr UINT kLongestSoundHold = 500;

void CALLBACK HeldSoundTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (Held().holding && Held().system) Held().system->PlayHeldSound();
}

}  // namespace

void NoteFirstPaint() {
  const bool first = !FirstPaint();
  FirstPaint() = true;
  // A timer's message comes after the paints pending, this one included.
  if (first && Held().holding) SetTimer(nullptr, 0, 0, HeldSoundTimer);
}

bool AWindowHasBeenPainted() {
  return FirstPaint();
}

Win32System::Win32System() = default;
Win32System::~Win32System() {
  if (Held().system == this) Held() = {};
}

Win32System::SoundThread::~SoundThread() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void Win32System::SoundThread::Play(std::optional<std::string> path) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    next_ = std::move(path);
  }
  if (!thread_.joinable()) thread_ = std::thread(&SoundThread::Run, this);
  wake_.notify_one();
}

void Win32System::SoundThread::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || next_; });
    if (quit_) return;
    const std::optional<std::string> path = std::move(*next_);
    next_.reset();
    lock.unlock();
    if (path)
      PlaySoundW(zm::WideFromUtf8(*path).c_str(), nullptr,
                 SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    else
      PlaySoundW(nullptr, nullptr, 0);  // nothing plays; a sound still playing stops
    lock.lock();
  }
}

void Win32System::PlayHeldSound() {
  HeldSound& held = Held();
  if (!held.holding || held.system != this) return;
  held.holding = false;
  sound_.Play(std::move(held.path));
}

std::unique_ptr<WindowPeer> Win32System::CreatePeer(Dialog& dialog) {
  if (dialog.Template().controls.empty()) return MakePicturePeer(dialog);
  return MakeControlPeer(dialog);
}

void Win32System::RunModalLoop(Dialog& dialog) {
  auto* peer = dynamic_cast<Win32Peer*>(dialog.Peer());
  if (!peer || !peer->Window()) return;
  HWND window = peer->Window();
  // As a modal dialog does: the window under it takes no input meanwhile.
  HWND owner = GetWindow(window, GW_OWNER);
  const bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  PushModal(window);
  const bool keyboardByDialog = peer->IsDialogWindow();
  const auto done = [&] {
    dialog.RunPending();
    return dialog.HasEnded() || dialog.IsDestroyed();
  };
  // Idle work starts only after a first look at the messages, so that a
  // window just shown is painted before it; then, as on the desktop, it
  // runs while it says there is more and no input waits.
  bool busy = true;
  while (!done()) {
    if (!busy) MsgWaitForMultipleObjectsEx(0, nullptr, 200, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Not ours to take: the loop that asked for it ends.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (!keyboardByDialog || !IsDialogMessageW(window, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (done()) break;
    }
    if (done()) break;
    busy = AWindowHasBeenPainted() && dialog.OnIdle();
  }
  PopModal(window);
  // Before the dialog hides, so that Windows gives the owner the activation back.
  if (disabledOwner) EnableWindow(owner, TRUE);
}

std::pair<int, int> Win32System::DialogBaseUnits(const std::string& fontName, int points) {
  // Measured on a dialog in that font, as Windows lays out the dialogs
  // built from our templates (Wine's differ from the fixed table).
  const auto key = std::make_pair(fontName, points);
  if (auto it = baseUnits_.find(key); it != baseUnits_.end()) return it->second;
  std::pair<int, int> units = System::DialogBaseUnits(fontName, points);
  const std::vector<uint16_t> bytes = FontProbeBytes(fontName, points);
  HWND probe = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                          reinterpret_cast<const DLGTEMPLATE*>(bytes.data()),
                                          nullptr, &ProbeProcedure, 0);
  if (probe) {
    RECT r{0, 0, 4, 8};
    if (MapDialogRect(probe, &r) && r.right > 0 && r.bottom > 0) units = {r.right, r.bottom};
    DestroyWindow(probe);
  }
  baseUnits_[key] = units;
  return units;
}

int32_t Win32System::MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                                uint32_t type) {
  // Our type and answer values are Windows' own.
  return MessageBoxW(OwnerWindow(owner), zm::WideFromUtf8(text).c_str(),
                     zm::WideFromUtf8(caption).c_str(), type | MB_SETFOREGROUND);
}

std::optional<int32_t> Win32System::TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                                   Dialog& owner) {
  auto* peer = dynamic_cast<Win32Peer*>(owner.Peer());
  if (!peer || !peer->Window()) return std::nullopt;
  HMENU popup = CreatePopupMenu();
  if (!popup) return std::nullopt;
  for (const MenuItemTemplate& item : menu.items) {
    if (item.IsSeparator())
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.commandId),
                  zm::WideFromUtf8(item.text).c_str());
  }
  // The dialog's screen point is in its own coordinates: through its client
  // area to the screen's pixels.
  const zm::Point origin = owner.ClientToScreen({0, 0});
  const POINT at = peer->ClientToScreenPixels({screen.x - origin.x, screen.y - origin.y});
  // Without this the menu stays up when the user clicks elsewhere.
  SetForegroundWindow(peer->Window());
  const BOOL chosen = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                       at.y, 0, peer->Window(), nullptr);
  DestroyMenu(popup);
  if (chosen == 0) return std::nullopt;
  return static_cast<int32_t>(chosen);
}

std::optional<std::string> Win32System::ShowOpenFileDialog(const OpenFileOptions& options,
                                                           Dialog* owner) {
  std::wstring filter;
  for (const auto& [description, pattern] : options.filters) {
    filter += zm::WideFromUtf8(description);
    filter += L'\0';
    filter += zm::WideFromUtf8(pattern);
    filter += L'\0';
  }
  if (filter.empty()) filter = std::wstring(L"All Files (*.*)\0*.*\0", 20);
  filter += L'\0';
  const std::wstring extension = zm::WideFromUtf8(options.defaultExtension);
  std::vector<wchar_t> name(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = OwnerWindow(owner);
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              (options.fileMustExist ? OFN_FILEMUSTEXIST : 0);
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  const std::wstring chosen(name.data());
  // The chosen file's folder is the current directory, as the dialog leaves it.
  const std::wstring folder = FolderOf(chosen);
  if (!folder.empty()) SetCurrentDirectoryW(folder.c_str());
  return zm::Utf8FromWide(chosen);
}

int32_t Win32System::GetSystemMetrics(SystemMetric metric) {
  // The drag threshold is the user's setting; the frame's are fixed.
  if (metric == SystemMetric::kCxDrag) return ::GetSystemMetrics(SM_CXDRAG);
  if (metric == SystemMetric::kCyDrag) return ::GetSystemMetrics(SM_CYDRAG);
  return StandardSystemMetric(metric);
}

zm::Rect Win32System::DesktopRect() {
  return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

zm::Rect Win32System::LargestClientRect() {
  // A picture window shows a picture larger than the screen scaled down.
  const int32_t w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  return {0, 0, w * kMostScaledDown, h * kMostScaledDown};
}

std::string Win32System::ModuleFileName() {
  return zm::RunningProgramPath();
}

void Win32System::PlaySoundAsync(const std::string& name) {
  std::optional<std::string> path = ResolveSound(name).path;
  if (FirstPaint()) return sound_.Play(std::move(path));
  // Before the first picture: held until it is on the screen.
  HeldSound& held = Held();
  const bool first = !held.holding;
  held = {this, true, std::move(path)};
  if (first) SetTimer(nullptr, 0, kLongestSoundHold, HeldSoundTimer);
}

void Win32System::OpenWithShell(const std::string& file,
                                const std::optional<std::string>& parameters) {
  // The shell gets what the plan found: a full path (never a name it would
  // search for by itself) or a link, with parameters only where they may go.
  std::string whyNot;
  const std::optional<LaunchPlan> plan = Launcher().Plan(file, parameters, &whyNot);
  if (!plan) {
    MessageBox(nullptr, CannotOpenText(file, whyNot), file, kMbOk);
    return;
  }
  const std::wstring target = zm::WideFromUtf8(plan->file);
  const std::wstring arguments =
      plan->parameters ? zm::WideFromUtf8(*plan->parameters) : std::wstring();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // Finished before we go on: a hotspot that quits after it must not end
  // the process while the shell still starts the program.
  info.fMask = SEE_MASK_NOASYNC;
  info.hwnd = TopModal();
  info.lpFile = target.c_str();
  info.lpParameters = plan->parameters ? arguments.c_str() : nullptr;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
}

void Win32System::ExitProcess(int code) {
  Held() = {};
  PlaySoundW(nullptr, nullptr, 0);
  std::fflush(nullptr);
  std::exit(code);
}

int RunApplication(App& app) {
  Win32System system;
  return platform::RunApplication(app, system);
}

namespace {

// A handle that takes what is written: a console, a file or a pipe.
bool StreamGoesSomewhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void AttachParentConsole() {
  if (StreamGoesSomewhere(STD_OUTPUT_HANDLE) || StreamGoesSomewhere(STD_ERROR_HANDLE)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::FILE* ignored = nullptr;
  _wfreopen_s(&ignored, L"CONOUT$", L"w", stdout);
  _wfreopen_s(&ignored, L"CONOUT$", L"w", stderr);
}

void ShowEarlyNotice(const std::string& program, const std::string& text, bool failure) {
  std::fflush(nullptr);
  if (!failure && StreamGoesSomewhere(STD_OUTPUT_HANDLE)) return;
  MessageBoxW(nullptr, zm::WideFromUtf8(text).c_str(), zm::WideFromUtf8(program).c_str(),
              (failure ? MB_ICONEXCLAMATION : MB_ICONINFORMATION) | MB_OK | MB_SETFOREGROUND);
}

}  // namespace platform::win32
