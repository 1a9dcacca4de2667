#pragma once
// The headless backend: windows without a screen. Pixels stay in each
// dialog's surface; input comes from a script; every effect a program asks
// for (sounds, launches, message boxes, menus, file dialogs, pointer shapes,
// exit) is recorded, and every question is answered from a queue of
// scripted answers.
// It is a complete backend: a program runs on it from start to end.
//
// Implements: CreatePeer, RunModalLoop (main window: the input script;
// other dialogs: their dialog scripts), MessageBox, TrackPopupMenu,
// ShowOpenFileDialog, GetSystemMetrics, DesktopRect, ModuleFileName,
// PlaySoundAsync, OpenWithShell (plans without starting; a file that
// cannot be opened gets its message box), ExitProcess (throws ProcessExit).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/launcher.h"
#include "platform/pointer_shape.h"
#include "platform/sound_request.h"
#include "platform/system.h"
#include "platform/window_message.h"
#include "platform/window_peer.h"

namespace platform::headless {

// What a window's peer was asked to do.
struct PeerRecord {
  int32_t templateId = 0;
  std::string caption;
  zm::Rect outer{};
  std::vector<zm::Rect> presents;
  std::vector<int32_t> focused;                      // controls focused, in order
  PointerShape pointerShape = PointerShape::kArrow;  // as last set
  bool captured = false;                             // holds the pointer (Dialog::SetCapture)
  int showCount = 0;
  bool shown = false;   // shown and not hidden since
  bool hidden = false;  // hidden (the dialog ended and was destroyed)
};

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  uint32_t type = 0;
  int32_t answer = 0;
};

struct LaunchRecord {
  std::string file;
  std::optional<std::string> parameters;
  // What would be started (argv[0] the program, or the interpreter or loader
  // that starts it); empty: nothing found.
  std::vector<std::string> argv;
};

struct PopupRecord {
  int32_t menuId = 0;
  zm::Point screen{};
  std::optional<int32_t> choice;
};

struct OpenFileRecord {
  OpenFileOptions options;
  std::optional<std::string> choice;
};

// One run of a scripted dialog: the fields as the user leaves them, then OK
// or Cancel. A combo box is chosen by entry index or by entry text.
struct DialogScript {
  std::map<int32_t, std::string> texts{};
  std::map<int32_t, bool> checks{};
  std::map<int32_t, std::variant<int32_t, std::string>> combos{};
  bool ok = true;

  DialogScript& Text(int32_t id, std::string text) {
    texts[id] = std::move(text);
    return *this;
  }
  DialogScript& Check(int32_t id, bool checked) {
    checks[id] = checked;
    return *this;
  }
  DialogScript& Choose(int32_t id, int32_t index) {
    combos[id] = index;
    return *this;
  }
  DialogScript& Choose(int32_t id, std::string entry) {
    combos[id] = std::move(entry);
    return *this;
  }
  DialogScript& Cancel() {
    ok = false;
    return *this;
  }
};

// A double-click at `point` as the real backends deliver it: press,
// release, the second press as kLButtonDblClk, release.
std::array<Message, 4> DoubleClick(zm::Point point, uint32_t flags = 0);

// A pause in the input: the main window runs its idle work to the end.
struct IdlePause {};

// A pointer message where the pointer is beyond the window: it reaches the
// window only while the window holds the pointer, as on the real backends.
struct OutsideWindow {
  Message message;
};

// One step of the main window's input: a message to dispatch, a call (tests
// look at the state between steps or change the world), or a pause.
using Step = std::variant<Message, std::function<void()>, IdlePause, OutsideWindow>;

class HeadlessSystem : public System {
 public:
  HeadlessSystem();
  ~HeadlessSystem() override;

  // ---- Configuration.
  void SetModuleFileName(std::string path) { moduleFileName_ = std::move(path); }
  void SetDesktopRect(zm::Rect rect) { desktop_ = rect; }
  void SetMetric(SystemMetric metric, int32_t value) { metrics_[metric] = value; }

  // ---- Scripted answers (each used once, in order).
  // Default when none is queued: the first button (OK, or Yes).
  void QueueMessageBoxAnswer(int32_t answer) { messageBoxAnswers_.push_back(answer); }
  // Start-up failures shown in a box as well, as on Windows (off by default).
  void SetBoxesStartupFailures(bool boxes) { boxesStartupFailures_ = boxes; }
  bool BoxesStartupFailures() override { return boxesStartupFailures_; }
  // Default: the menu is dismissed.
  void QueuePopupChoice(std::optional<int32_t> command) { popupChoices_.push_back(command); }
  // A path chooses that file (its folder becomes the current directory);
  // nullopt cancels. Default: cancel.
  void QueueOpenFile(std::optional<std::string> path) { openFiles_.push_back(std::move(path)); }
  // Runs of the dialog with this template id. When OK fails validation the
  // next run for it applies; with none left the dialog is cancelled.
  void QueueDialog(int32_t templateId, DialogScript script) {
    dialogScripts_[templateId].push_back(std::move(script));
  }
  // The main window's input. When it runs dry before the window ended, the
  // window is sent a close request.
  void QueueMessage(const Message& msg) { steps_.emplace_back(std::in_place_type<Message>, msg); }
  // A move or release with the pointer beyond the window (see OutsideWindow).
  void QueueOutside(const Message& msg) {
    steps_.emplace_back(std::in_place_type<OutsideWindow>, OutsideWindow{msg});
  }
  void QueueDoubleClick(zm::Point point, uint32_t flags = 0) {
    for (const Message& msg : DoubleClick(point, flags)) QueueMessage(msg);
  }
  void QueueCall(std::function<void()> fn) {
    steps_.emplace_back(std::in_place_type<std::function<void()>>, std::move(fn));
  }
  // A pause in the input long enough for the window's idle work to finish.
  // Without one, the main window never idles: every step is input waiting.
  void QueueIdle() { steps_.emplace_back(std::in_place_type<IdlePause>); }

  // ---- Records.
  const std::vector<SoundRequest>& Sounds() const { return sounds_; }
  const std::vector<LaunchRecord>& Launches() const { return launches_; }
  // Forgets the sounds, launches and presented rectangles recorded so far,
  // for a long run that checks them as it goes.
  void ForgetEffects() {
    sounds_.clear();
    launches_.clear();
    for (const auto& peer : peers_) peer->presents.clear();
  }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<PopupRecord>& Popups() const { return popups_; }
  const std::vector<OpenFileRecord>& OpenFileDialogs() const { return openFileDialogs_; }
  std::optional<int> ExitCode() const { return exitCode_; }
  // Peers in the order they were created; the record outlives its dialog.
  const std::vector<std::shared_ptr<PeerRecord>>& Peers() const { return peers_; }
  // The peer of a dialog that still has one, else null.
  PeerRecord* PeerOf(const Dialog& dialog);
  // Template ids of the dialogs run modally, in order.
  const std::vector<int32_t>& ModalRuns() const { return modalRuns_; }

  // ---- Driving a dialog one message at a time (tests).
  // Creates the window, runs OnInitDialog, shows it and handles what is
  // pending (posted messages, the first paint).
  void OpenDialog(Dialog& dialog);
  void Send(Dialog& dialog, const Message& msg) { dialog.Dispatch(msg); }
  void SendDoubleClick(Dialog& dialog, zm::Point point, uint32_t flags = 0) {
    for (const Message& msg : DoubleClick(point, flags)) dialog.Dispatch(msg);
  }
  // Destroys the window (OnDestroy, the peer hides).
  void CloseDialog(Dialog& dialog) { dialog.Destroy(); }
  // Calls the dialog's idle work until it has nothing more to do, handling
  // what each piece leaves pending, as a real loop does while no input waits.
  static void RunIdle(Dialog& dialog);

  // ---- System.
  std::unique_ptr<WindowPeer> CreatePeer(Dialog& dialog) override;
  void RunModalLoop(Dialog& dialog) override;
  int32_t MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                     uint32_t type) override;
  std::optional<int32_t> TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                        Dialog& owner) override;
  std::optional<std::string> ShowOpenFileDialog(const OpenFileOptions& options,
                                                Dialog* owner) override;
  int32_t GetSystemMetrics(SystemMetric metric) override;
  zm::Rect DesktopRect() override { return desktop_; }
  std::string ModuleFileName() override { return moduleFileName_; }
  void PlaySoundAsync(const std::string& name) override;
  void OpenWithShell(const std::string& file,
                     const std::optional<std::string>& parameters) override;
  [[noreturn]] void ExitProcess(int code) override;

 private:
  // The application's main window runs the input script, and so does the
  // outermost dialog when no main window is set and no dialog script names
  // its template; every other dialog runs its dialog scripts.
  void RunMainLoop(Dialog& dialog);
  void RunScriptedDialog(Dialog& dialog);
  static void ApplyScript(Dialog& dialog, const DialogScript& script);

  std::string moduleFileName_;
  zm::Rect desktop_{0, 0, 1024, 768};
  std::map<SystemMetric, int32_t> metrics_;
  Launcher launcher_;

  std::deque<int32_t> messageBoxAnswers_;
  std::deque<std::optional<int32_t>> popupChoices_;
  std::deque<std::optional<std::string>> openFiles_;
  std::map<int32_t, std::deque<DialogScript>> dialogScripts_;
  std::deque<Step> steps_;

  std::vector<SoundRequest> sounds_;
  std::vector<LaunchRecord> launches_;
  std::vector<MessageBoxRecord> messageBoxes_;
  bool boxesStartupFailures_ = false;
  std::vector<PopupRecord> popups_;
  std::vector<OpenFileRecord> openFileDialogs_;
  std::optional<int> exitCode_;
  std::vector<std::shared_ptr<PeerRecord>> peers_;
  // Shared with the peers, which leave it when they go away.
  std::shared_ptr<std::map<const Dialog*, PeerRecord*>> livePeers_;
  int loopDepth_ = 0;
  std::vector<int32_t> modalRuns_;
};

}  // namespace platform::headless
