/*
 * Runs dialogs without a screen, for scripts that play the user. Each window gets a peer that only
 * records what the dialog asks of it, while input comes from queues taken from the front: steps
 * for the main window, scripts by template for other dialogs, and answers for message boxes, menus
 * and file dialogs. An empty queue falls back to a default such as OK or cancel, so a run does not
 * wait for anyone. RunModalLoop decides which of the two loops a dialog gets, and both end the
 * dialog before they return.
 */
#include "platform/headless/headless_system.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/utf8_path.h"

namespace platform::headless {

namespace {

// The record is shared with the system's list, so it can still be read after the window is gone.
// The map of live peers holds plain pointers, valid because a peer owns its record and removes its
// entry when destroyed; the map is shared too, so a peer may outlive the system. A dialog must
// have one peer at a time, as the map is keyed by its address.
class HeadlessPeer : public WindowPeer {
 public:
  HeadlessPeer(const Dialog& dialog, std::shared_ptr<PeerRecord> record,
               std::shared_ptr<std::map<const Dialog*, PeerRecord*>> live)
      : dialog_(dialog), record_(std::move(record)), live_(std::move(live)) {
    (*live_)[&dialog_] = record_.get();
  }
  ~HeadlessPeer() override { live_->erase(&dialog_); }

  // Caption and rectangle are read from the dialog at this moment, so changes made before showing
  // are in the record. The count is not reset by Hide.
  void Show() override {
    ++record_->showCount;
    record_->shown = true;
    record_->hidden = false;
    record_->caption = dialog_.GetWindowText();
    record_->outer = dialog_.GetWindowRect();
  }
  void SetCaption(const std::string& caption) override { record_->caption = caption; }
  void SetOuterRect(const zm::Rect& outer) override { record_->outer = outer; }
  void Present(const zm::Rect& client) override { record_->presents.push_back(client); }
  void ControlChanged(int32_t) override {}
  void PullControls() override {}  // scripts write the dialog's control state directly
  void FocusControl(int32_t controlId) override { record_->focused.push_back(controlId); }
  void SetPointerShape(PointerShape shape) override { record_->pointerShape = shape; }
  void SetCapture(bool held) override { record_->captured = held; }
  // Hiding also releases the mouse capture, so later steps outside the window are dropped until
  // the dialog captures again.
  void Hide() override {
    record_->captured = false;
    record_->shown = false;
    record_->hidden = true;
  }

 private:
  const Dialog& dialog_;
  std::shared_ptr<PeerRecord> record_;
  std::shared_ptr<std::map<const Dialog*, PeerRecord*>> live_;
};

// The error code form does not throw: if the current directory cannot be read the path is empty
// and the name is just the bare file name.
std::string DefaultModuleFileName() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return zm::Utf8Name(cwd / "program");
}

}  // namespace

// The second press arrives as a double-click message in place of another button-down, as on
// Windows, so a button-down handler runs once.
std::array<Message, 4> DoubleClick(zm::Point point, uint32_t flags) {
  return {Message{.id = MessageId::kLButtonDown, .point = point, .flags = flags},
          Message{.id = MessageId::kLButtonUp, .point = point, .flags = flags},
          Message{.id = MessageId::kLButtonDblClk, .point = point, .flags = flags},
          Message{.id = MessageId::kLButtonUp, .point = point, .flags = flags}};
}

HeadlessSystem::HeadlessSystem()
    : moduleFileName_(DefaultModuleFileName()),
      livePeers_(std::make_shared<std::map<const Dialog*, PeerRecord*>>()) {
  // GetSystemMetrics answers 0 for a metric that has no entry in this table.
  for (SystemMetric metric : {SystemMetric::kCyEdge, SystemMetric::kCyMenu, SystemMetric::kCxIcon,
                              SystemMetric::kCyIcon, SystemMetric::kCxDrag, SystemMetric::kCyDrag})
    metrics_[metric] = StandardSystemMetric(metric);
}

HeadlessSystem::~HeadlessSystem() = default;

// Null before the dialog's peer is created and after it is destroyed, even though the record
// itself stays in the list.
PeerRecord* HeadlessSystem::PeerOf(const Dialog& dialog) {
  auto it = livePeers_->find(&dialog);
  return it == livePeers_->end() ? nullptr : it->second;
}

std::unique_ptr<WindowPeer> HeadlessSystem::CreatePeer(Dialog& dialog) {
  auto record = std::make_shared<PeerRecord>();
  record->templateId = dialog.Template().id;
  peers_.push_back(record);
  return std::make_unique<HeadlessPeer>(dialog, record, livePeers_);
}

void HeadlessSystem::OpenDialog(Dialog& dialog) {
  // The handle grows by 0x40 with each record counted: one record gives 0x0012F040.
  dialog.Create(CreatePeer(dialog), 0x0012F000u + static_cast<uint32_t>(peers_.size()) * 0x40u);
  dialog.InitAndShow();
  dialog.RunPending();
}

void HeadlessSystem::RunModalLoop(Dialog& dialog) {
  modalRuns_.push_back(dialog.Template().id);
  Dialog* mainWnd = HasCurrentApp() ? CurrentApp().m_pMainWnd : nullptr;
  // Must be worked out before the depth is raised, or the outermost loop would not be recognised.
  // Without a registered main window, only an outermost dialog with no script entry counts as
  // main, so nested and scripted dialogs leave the steps alone.
  bool main = mainWnd == &dialog || (mainWnd == nullptr && loopDepth_ == 0 &&
                                     !dialogScripts_.contains(dialog.Template().id));
  ++loopDepth_;
  // Lowers the depth on exceptions too, such as the one ExitProcess throws or a script naming a
  // missing control.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{loopDepth_};
  if (main)
    RunMainLoop(dialog);
  else
    RunScriptedDialog(dialog);
}

// Idle work repeats for as long as OnIdle returns true, so one that always does must end the
// dialog. The last RunPending handles what the final OnIdle call left behind.
void HeadlessSystem::RunIdle(Dialog& dialog) {
  while (!dialog.HasEnded() && !dialog.IsDestroyed() && dialog.OnIdle()) dialog.RunPending();
  dialog.RunPending();
}

void HeadlessSystem::RunMainLoop(Dialog& dialog) {
  dialog.RunPending();
  while (!dialog.HasEnded() && !steps_.empty()) {
    // Taken off the queue before it runs, so that code the step calls does not find it there
    // again. Steps left when the dialog ends stay queued.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (const Message* msg = std::get_if<Message>(&step)) {
      dialog.Dispatch(*msg);
    } else if (auto* call = std::get_if<std::function<void()>>(&step)) {
      (*call)();
      dialog.RunPending();
    } else if (const auto* outside = std::get_if<OutsideWindow>(&step)) {
      // Mouse messages from outside reach a window only while it holds the capture; otherwise the
      // step is used up without effect.
      if (const PeerRecord* peer = PeerOf(dialog); peer != nullptr && peer->captured)
        dialog.Dispatch(outside->message);
    } else {
      RunIdle(dialog);
    }
  }
  if (!dialog.HasEnded()) dialog.Dispatch({.id = MessageId::kClose});
  // A window that refuses to close would hang a real loop; here the script
  // is over, so the loop ends regardless.
  if (!dialog.HasEnded()) dialog.EndDialog(kIdCancel);
}

// Texts and checks are written without a notification, and combo choices come last, each with one.
// A missing control throws, so a mistake in a script is not passed over.
void HeadlessSystem::ApplyScript(Dialog& dialog, const DialogScript& script) {
  auto control = [&dialog](int32_t id) -> ControlState& {
    ControlState* state = dialog.Control(id);
    if (!state) throw std::logic_error("dialog script names missing control " + std::to_string(id));
    return *state;
  };
  for (const auto& [id, text] : script.texts) control(id).text = text;
  for (const auto& [id, checked] : script.checks) control(id).checked = checked;
  for (const auto& [id, choice] : script.combos) {
    ControlState& combo = control(id);
    int32_t index = -1;
    if (const int32_t* i = std::get_if<int32_t>(&choice)) {
      index = *i;
    } else {
      const std::string& text = std::get<std::string>(choice);
      // The first entry with the same text wins. With no match the index stays -1 and the check
      // below throws.
      for (size_t k = 0; k < combo.listItems.size(); ++k) {
        if (combo.listItems[k] == text) {
          index = static_cast<int32_t>(k);
          break;
        }
      }
    }
    if (index < 0 || static_cast<size_t>(index) >= combo.listItems.size())
      throw std::logic_error("dialog script chooses no entry of combo " + std::to_string(id));
    // Both fields are set before the notification, so its handler already sees the new choice.
    combo.selected = index;
    combo.text = combo.listItems[static_cast<size_t>(index)];
    dialog.Dispatch({.id = MessageId::kControlNotify, .flags = kCbnSelChange, .value = id});
  }
}

// A dialog that stays open after OK, say because it rejects the input, gets the next script for
// its template. When none is left it gets one Cancel, and is ended by force if it refuses that.
void HeadlessSystem::RunScriptedDialog(Dialog& dialog) {
  dialog.RunPending();
  std::deque<DialogScript>& runs = dialogScripts_[dialog.Template().id];
  while (!dialog.HasEnded()) {
    if (runs.empty()) {
      dialog.Dispatch({.id = MessageId::kCommand, .value = kIdcCancel});
      break;
    }
    DialogScript script = std::move(runs.front());
    runs.pop_front();
    ApplyScript(dialog, script);
    dialog.Dispatch({.id = MessageId::kCommand, .value = script.ok ? kIdcOk : kIdcCancel});
  }
  if (!dialog.HasEnded()) dialog.EndDialog(kIdCancel);
}

int32_t HeadlessSystem::MessageBox(Dialog* /*owner*/, const std::string& text,
                                   const std::string& caption, uint32_t type) {
  // The mask strips the other flags, such as the icon, leaving the set of buttons. A queued answer
  // replaces this default without being checked against those buttons.
  int32_t answer = (type & kMbTypeMask) == kMbYesNo ? kIdYes : kIdOk;
  if (!messageBoxAnswers_.empty()) {
    answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
  }
  messageBoxes_.push_back({text, caption, type, answer});
  return answer;
}

std::optional<int32_t> HeadlessSystem::TrackPopupMenu(const MenuTemplate& menu, zm::Point screen,
                                                      Dialog& /*owner*/) {
  // Stays empty when nothing is queued, which the caller sees as a menu closed without a choice.
  std::optional<int32_t> choice;
  if (!popupChoices_.empty()) {
    choice = popupChoices_.front();
    popupChoices_.pop_front();
  }
  popups_.push_back({menu.id, screen, choice});
  return choice;
}

std::optional<std::string> HeadlessSystem::ShowOpenFileDialog(const OpenFileOptions& options,
                                                              Dialog* /*owner*/) {
  std::optional<std::string> choice;
  if (!openFiles_.empty()) {
    choice = openFiles_.front();
    openFiles_.pop_front();
  }
  if (choice) {
    std::error_code ec;
    // The path is made absolute before the directory changes. From /a, a queued b/c gives /a/b/c
    // and moves the process to /a/b, where the next relative path starts. Whether the file exists
    // is not checked.
    std::filesystem::path path = std::filesystem::absolute(zm::Utf8Path(*choice), ec);
    if (ec) {
      choice.reset();
    } else {
      // The file dialog leaves the current directory where the file was.
      std::filesystem::current_path(path.parent_path(), ec);
      choice = zm::Utf8Name(path);
    }
  }
  openFileDialogs_.push_back({options, choice});
  return choice;
}

int32_t HeadlessSystem::GetSystemMetrics(SystemMetric metric) {
  auto it = metrics_.find(metric);
  return it == metrics_.end() ? 0 : it->second;
}

void HeadlessSystem::PlaySoundAsync(const std::string& name) {
  sounds_.push_back(ResolveSound(name));
}

void HeadlessSystem::OpenWithShell(const std::string& file,
                                   const std::optional<std::string>& parameters) {
  LaunchRecord record{file, parameters, {}};
  std::string whyNot;
  // Without a plan the launch is still recorded, with empty arguments. A reason then goes to
  // MessageBox, which uses up a queued answer like any other box.
  if (std::optional<LaunchPlan> plan = launcher_.Plan(file, parameters, &whyNot)) {
    record.argv = plan->argv;
  }
  launches_.push_back(std::move(record));
  // Nothing is started here, so only what planning finds is reported.
  if (!whyNot.empty()) MessageBox(nullptr, CannotOpenText(file, whyNot), file, kMbOk);
}

void HeadlessSystem::ExitProcess(int code) {
  exitCode_ = code;
  // The process goes on: the exception unwinds the running loops up to whoever catches it, and
  // nothing after the call runs. The code is stored first so it can still be read then.
  throw ProcessExit{code};
}

}  // namespace platform::headless
