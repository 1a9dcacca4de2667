/*
 * Runs a dialog's logic apart from the window that shows it: control states, drawing surface,
 * invalid area and message queue live here, and a WindowPeer mirrors them on the screen. DoModal
 * goes through Create, InitAndShow, the system's modal loop and Destroy, in that order. Messages
 * enter through Dispatch, which handles one, then those posted meanwhile, then paints if an area
 * is invalid. Setters change the stored state before they tell the peer; getters first pull what
 * the user entered.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "base/clamp.h"
#include "platform/app.h"
#include "platform/data_exchange.h"
#include "platform/dialog_units.h"
#include "platform/system.h"

namespace platform {

namespace {

uint32_t NextDrawingContextIdentity() {
  // Numbers that look like the object addresses a program would print on
  // Windows; distinct for every context of the process.
  static std::atomic<uint32_t> next{0x0012F5A0};
  // The value before the step is returned, so the first context gets 0x0012F5A0 and the second
  // 0x0012F5E0.
  return next.fetch_add(0x40);
}

// Controls with id -1 must be left out: Create keeps no state for them, and GotoDlgCtrl would
// throw.
bool IsFocusable(const ControlTemplate& c) {
  return c.tabStop && c.id != -1 && c.kind != ControlKind::kLabel &&
         c.kind != ControlKind::kGroupBox;
}

}  // namespace

std::pair<int, int> System::DialogBaseUnits(const std::string& fontName, int points) {
  return StandardDialogBaseUnits(fontName, points);
}

Dialog::Dialog(const DialogTemplate& tmpl) : template_(tmpl), caption_(tmpl.caption) {}

// A peer is still held here only if Destroy did not run after Create; the window is then hidden
// without a call to OnDestroy.
Dialog::~Dialog() {
  if (peer_ && !destroyed_) peer_->Hide();
}

// Create, MoveWindow and ClientToScreen all rely on these insets, so outer and client sizes agree.
// With e = 2 and m = 19 the frame adds 6 pixels across and 25 down.
Dialog::FrameInsets Dialog::MainFrameInsets() {
  System& system = CurrentApp().GetSystem();
  int32_t e = system.GetSystemMetrics(SystemMetric::kCyEdge);
  int32_t m = system.GetSystemMetrics(SystemMetric::kCyMenu);
  // 3e across and 3e + m down in all: an edge on the left, two on the right,
  // the caption bar and an edge above, two edges below.
  return {.left = e, .top = m + e, .right = 2 * e, .bottom = 2 * e};
}

// Takes ownership of the peer and rebuilds the run's state from the template; nothing is shown
// yet. A null peer throws before anything has changed.
void Dialog::Create(std::unique_ptr<WindowPeer> peer, uint32_t dcIdentity) {
  if (!peer) throw std::logic_error("Dialog::Create without a window peer");
  peer_ = std::move(peer);
  // A dialog object may run again after it ended: start afresh.
  posted_.clear();
  invalid_.reset();
  eraseInvalid_ = minimized_ = ended_ = destroyed_ = shown_ = false;
  focus_ = -1;
  result_ = 0;
  // A window without controls shows no text in its font, so the backend is
  // not asked to load fonts to measure it: it takes the standard units.
  auto [baseX, baseY] =
      template_.controls.empty()
          ? StandardDialogBaseUnits(template_.fontName, template_.fontPoints)
          : CurrentApp().GetSystem().DialogBaseUnits(template_.fontName, template_.fontPoints);
  // Dialog units are quarters of the base width and eighths of the base height: with a base of 6
  // by 13, 40 units make 60 pixels across and 65 down.
  int32_t x = DialogUnitsToPixels(template_.x, baseX, 4);
  int32_t y = DialogUnitsToPixels(template_.y, baseY, 8);
  int32_t w = std::max(0, DialogUnitsToPixels(template_.cx, baseX, 4));
  int32_t h = std::max(0, DialogUnitsToPixels(template_.cy, baseY, 8));
  FrameInsets in = MainFrameInsets();
  // The template's size is that of the client area, so the frame is added around it.
  outer_ = {x, y, x + w + in.left + in.right, y + h + in.top + in.bottom};
  surface_.Resize(w, h, kDialogFace);
  caption_ = template_.caption;
  controls_.clear();
  for (const ControlTemplate& c : template_.controls) {
    // The id is the key for looking up a control, and -1 marks those that nobody looks up.
    if (c.id == -1) continue;
    ControlState state;
    state.tmpl = c;
    // Edit boxes and drop-down lists start empty, whatever text the template gives them.
    if (c.kind != ControlKind::kEdit && c.kind != ControlKind::kDropDownList) state.text = c.text;
    controls_.emplace(c.id, std::move(state));
  }
  // The callbacks hold this dialog's address and look at peer_ when called, so a present after
  // Destroy does nothing.
  dc_ = std::make_unique<DrawingContext>(
      surface_, dcIdentity, reinterpret_cast<uintptr_t>(&surface_),
      [this](const zm::Rect& r) {
        if (peer_) peer_->Present(r);
      },
      [this] { return shown_; });
}

void Dialog::InitAndShow() {
  // True asks for the default focus, the first focusable control in template order. False leaves
  // the focus as OnInitDialog set it.
  if (OnInitDialog() && !ended_) {
    for (const ControlTemplate& c : template_.controls) {
      if (IsFocusable(c)) {
        GotoDlgCtrl(c.id);
        break;
      }
    }
  }
  ShowWindow();
}

void Dialog::ShowWindow() {
  // OnInitDialog may show the window itself; the later call from InitAndShow then does nothing.
  if (shown_ || !peer_) return;
  shown_ = true;
  InvalidateRect(nullptr, true);
  peer_->Show();
}

int32_t Dialog::DoModal() {
  System& system = CurrentApp().GetSystem();
  Create(system.CreatePeer(*this), NextDrawingContextIdentity());
  InitAndShow();
  system.RunModalLoop(*this);
  Destroy();
  // Destroy leaves result_ alone, so it is still the value given to EndDialog, or 0 if that was
  // not called.
  return result_;
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // A failed exchange keeps the dialog open.
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void Dialog::OnCancel() {
  EndDialog(kIdCancel);
}

void Dialog::OnPaint() {
  PaintScope paint(*this);
}

void Dialog::OnCommand(int32_t commandId) {
  CurrentApp().OnCommand(commandId);
}

void Dialog::SetWindowText(const std::string& text) {
  caption_ = text;
  if (peer_) peer_->SetCaption(caption_);
}

void Dialog::MoveWindow(int32_t x, int32_t y, int32_t w, int32_t h, bool repaint) {
  FrameInsets in = MainFrameInsets();
  // As on Windows, a window grows no larger than the desktop with its
  // frame, whatever size a picture's header claims.
  const zm::Rect desktop = CurrentApp().GetSystem().LargestClientRect();
  // An empty desktop rectangle sets no cap. For 1920 by 1080 and insets of 6 and 25 in all, the
  // outer size stops at 1926 by 1105. The sums are 64-bit so that they cannot overflow.
  if (desktop.Width() > 0 && desktop.Height() > 0) {
    w = static_cast<int32_t>(std::min<int64_t>(w, int64_t{desktop.Width()} + in.left + in.right));
    h = static_cast<int32_t>(std::min<int64_t>(h, int64_t{desktop.Height()} + in.top + in.bottom));
  }
  outer_ = {x, y, static_cast<int32_t>(int64_t{x} + w), static_cast<int32_t>(int64_t{y} + h)};
  int64_t cw = int64_t{w} - in.left - in.right;
  int64_t ch = int64_t{h} - in.top - in.bottom;
  // A window smaller than its frame gets an empty client area, not a negative one: width 4 less 6
  // becomes 0.
  surface_.Resize(std::max(zm::ClampToInt32(cw), 0), std::max(zm::ClampToInt32(ch), 0),
                  kDialogFace);
  // An area marked before the resize may now lie partly or wholly outside the surface; keep only
  // what is still inside.
  if (invalid_) {
    zm::Rect bounds = GetClientRect();
    zm::Rect r{std::max(invalid_->left, 0), std::max(invalid_->top, 0),
               std::min(invalid_->right, bounds.right), std::min(invalid_->bottom, bounds.bottom)};
    if (r.IsEmpty())
      invalid_.reset();
    else
      invalid_ = r;
  }
  if (peer_) peer_->SetOuterRect(outer_);
  if (repaint) InvalidateRect(nullptr, true);
}

zm::Point Dialog::ClientToScreen(zm::Point p) const {
  FrameInsets in = MainFrameInsets();
  return {outer_.left + in.left + p.x, outer_.top + in.top + p.y};
}

// Only records the area; painting waits for RunPending. A null rect means the whole client area.
// Areas merge into one bounding box: (0,0,10,10) and (90,90,100,100) become (0,0,100,100). Once an
// erase is asked for, it holds until the next paint.
void Dialog::InvalidateRect(const zm::Rect* rect, bool erase) {
  zm::Rect bounds = GetClientRect();
  zm::Rect r = bounds;
  if (rect) {
    r = {std::max(rect->left, bounds.left), std::max(rect->top, bounds.top),
         std::min(rect->right, bounds.right), std::min(rect->bottom, bounds.bottom)};
  }
  if (r.IsEmpty()) return;
  if (invalid_) {
    r = {std::min(r.left, invalid_->left), std::min(r.top, invalid_->top),
         std::max(r.right, invalid_->right), std::max(r.bottom, invalid_->bottom)};
  }
  invalid_ = r;
  eraseInvalid_ = eraseInvalid_ || erase;
}

void Dialog::SetPointerShape(PointerShape shape) {
  if (peer_) peer_->SetPointerShape(shape);
}

void Dialog::SetCapture(bool held) {
  if (peer_) peer_->SetCapture(held);
}

// Only sets the state: Dispatch drops messages from now on, and the window stays until Destroy. A
// second call replaces the result.
void Dialog::EndDialog(int32_t result) {
  ended_ = true;
  result_ = result;
}

// Keeps the pointer, not a copy, so the icon must outlive its use here.
void Dialog::SetIcon(const IconResource* icon, bool big) {
  if (big)
    icon_ = icon;
  else
    smallIcon_ = icon;
}

// Null for an unknown id; the pointer is good only until Create clears the controls.
ControlState* Dialog::Control(int32_t id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

namespace {
ControlState& Require(ControlState* state, int32_t id) {
  if (!state) throw std::logic_error("no control " + std::to_string(id) + " in this dialog");
  return *state;
}
}  // namespace

std::string Dialog::GetDlgItemText(int32_t id) {
  if (peer_) peer_->PullControls();
  return Require(Control(id), id).text;
}

void Dialog::SetDlgItemText(int32_t id, const std::string& text) {
  Require(Control(id), id).text = text;
  if (peer_) peer_->ControlChanged(id);
}

bool Dialog::IsDlgButtonChecked(int32_t id) {
  if (peer_) peer_->PullControls();
  return Require(Control(id), id).checked;
}

void Dialog::CheckDlgButton(int32_t id, bool checked) {
  Require(Control(id), id).checked = checked;
  if (peer_) peer_->ControlChanged(id);
}

void Dialog::LimitText(int32_t id, size_t characters) {
  Require(Control(id), id).textLimit = characters;
  if (peer_) peer_->ControlChanged(id);
}

void Dialog::ComboAppend(int32_t id, const std::string& text) {
  Require(Control(id), id).listItems.push_back(text);
  if (peer_) peer_->ControlChanged(id);
}

// Takes the first item equal to the text. Without a match the selection is -1 and the text empty,
// so the two always agree.
void Dialog::ComboSelect(int32_t id, const std::string& text) {
  ControlState& combo = Require(Control(id), id);
  const auto found = std::ranges::find(combo.listItems, text);
  combo.selected =
      found == combo.listItems.end() ? -1 : static_cast<int32_t>(found - combo.listItems.begin());
  combo.text = combo.selected < 0 ? std::string() : text;
  if (peer_) peer_->ControlChanged(id);
}

void Dialog::GotoDlgCtrl(int32_t id) {
  // Called for its check alone: an unknown id throws before focus_ changes.
  Require(Control(id), id);
  focus_ = id;
  if (peer_) peer_->FocusControl(id);
}

bool Dialog::UpdateData(bool save) {
  // When saving, the exchange reads the stored states, so the user's latest input has to be pulled
  // in first.
  if (save && peer_) peer_->PullControls();
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.Failed();
}

void Dialog::Dispatch(const Message& msg) {
  if (ended_ || destroyed_) return;
  Handle(msg);
  RunPending();
}

void Dialog::RunPending() {
  // Messages posted by a handler join this same run, in order. Each is taken off the queue before
  // it is handled, and the end is checked every time because any handler may close the dialog.
  while (!ended_ && !destroyed_ && !posted_.empty()) {
    Message next = posted_.front();
    posted_.pop_front();
    Handle(next);
  }
  // Painting comes last, so several invalidations cost one paint.
  if (!ended_ && !destroyed_ && shown_ && invalid_) PaintInvalid();
}

void Dialog::PaintInvalid() {
  Handle({.id = MessageId::kPaint});
}

void Dialog::Handle(const Message& msg) {
  switch (msg.id) {
    case MessageId::kMouseMove:
      OnMouseMove(msg.flags, msg.point);
      break;
    case MessageId::kLButtonDown:
      OnLButtonDown(msg.flags, msg.point);
      break;
    case MessageId::kLButtonUp:
      OnLButtonUp(msg.flags, msg.point);
      break;
    case MessageId::kLButtonDblClk:
      OnLButtonDblClk(msg.flags, msg.point);
      break;
    case MessageId::kRButtonDown:
      break;
    case MessageId::kRButtonUp:
      // The default handling of the release sends the context menu request.
      OnContextMenu(ClientToScreen(msg.point));
      break;
    case MessageId::kContextMenu:
      OnContextMenu(msg.point);
      break;
    case MessageId::kPaint:
      OnPaint();
      break;
    case MessageId::kQueryNewPalette:
      OnQueryNewPalette();
      break;
    case MessageId::kActivate:
      OnActivate(static_cast<ActivationState>(msg.value), msg.minimized);
      break;
    case MessageId::kMinimize:
      minimized_ = msg.value != 0;
      // The whole area is marked on minimizing and on restoring alike.
      InvalidateRect(nullptr, true);
      break;
    case MessageId::kKeyDown:
      // The dialog keys of Windows: Return is OK, Escape is Cancel.
      if (OnKeyDown(msg.value, msg.flags)) break;
      if (msg.value == kVkReturn)
        OnOK();
      else if (msg.value == kVkEscape)
        OnCancel();
      break;
    case MessageId::kClose:
      OnCancel();
      break;
    case MessageId::kCommand:
      if (msg.value == kIdcOk)
        OnOK();
      else if (msg.value == kIdcCancel)
        OnCancel();
      else
        OnCommand(msg.value);
      break;
    case MessageId::kControlNotify:
      OnControlNotify(msg.value, msg.flags);
      break;
  }
}

void Dialog::Destroy() {
  if (destroyed_ || !peer_) return;
  // OnDestroy runs while the peer still exists, so it can still read the controls. The flag goes
  // up before Hide, so that a message arriving during it is dropped by Dispatch.
  OnDestroy();
  destroyed_ = true;
  peer_->Hide();
  peer_.reset();
}

// A paint handler has to create one of these: otherwise the area stays invalid and RunPending
// paints again after every message.
PaintScope::PaintScope(Dialog& dialog) : dialog_(dialog) {
  // Beginning a paint validates the invalid area; what is invalidated while
  // painting waits for the next paint. The erase comes first when asked for.
  bool erase = dialog_.eraseInvalid_;
  dialog_.invalid_.reset();
  dialog_.eraseInvalid_ = false;
  if (erase && dialog_.GetDC()) dialog_.OnEraseBkgnd(*dialog_.GetDC());
}

PaintScope::~PaintScope() = default;

}  // namespace platform
