#pragma once
// A modal dialog window, the base of both programs' main windows and of the
// wizard's secondary dialogs. It owns its state and the logic of the message
// loop (posted messages, invalidation, default handling of Enter, Esc and
// Close); a backend peer only shows it and brings input in.
//
// Message order, as on Windows: Dispatch handles one message, then the
// messages its handlers posted, in order, then one paint when something is
// invalid (Windows sends its paint message only when the queue is
// empty). A dialog that has ended handles nothing more.
//
// What the messages do by default: kKeyDown goes to OnKeyDown, and a Return
// it does not use, like kCommand kIdcOk, calls OnOK; an unused Escape,
// kCommand kIdcCancel and kClose call OnCancel (a dialog's close request
// becomes Cancel); kRButtonUp is followed at once by OnContextMenu
// at the screen point, so a backend sends kRButtonUp or kContextMenu for one
// click, never both; kMinimize records the state and invalidates the client
// area with erase; other kCommand ids go to OnCommand; kLButtonDblClk goes
// to OnLButtonDblClk, which by default does nothing (the second press of a
// double-click is no kLButtonDown).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "dib/surface.h"
#include "platform/drawing_context.h"
#include "platform/pointer_shape.h"
#include "platform/resource_templates.h"
#include "platform/system_values.h"
#include "platform/window_message.h"
#include "platform/window_peer.h"

namespace platform {

class DataExchange;

// The colour of a dialog's face: what a new client area shows until painted.
constexpr zm::Pixel kDialogFace = zm::Rgb(192, 192, 192);

// What a dialog holds for one control of its template.
struct ControlState {
  ControlTemplate tmpl;
  std::string text;                    // edit or label text; combo: displayed text
  bool checked = false;                // check box
  std::optional<size_t> textLimit;     // edit: at most this many characters
  std::vector<std::string> listItems;  // combo: entries in list order
  int32_t selected = -1;               // combo: chosen entry, -1 for none
};

class Dialog {
 public:
  explicit Dialog(const DialogTemplate& tmpl);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Creates the window on the current application's backend, runs
  // OnInitDialog, shows it and runs its modal loop; then destroys the window
  // (OnDestroy, the peer hides) and returns EndDialog's value.
  int32_t DoModal();

  // ---- Overridables, called one message at a time.
  virtual bool OnInitDialog();  // loads the controls (UpdateData(false)); returns true
  virtual void DoDataExchange(DataExchange&) {}
  virtual void OnOK();      // UpdateData(true); on success EndDialog(kIdOk)
  virtual void OnCancel();  // EndDialog(kIdCancel)
  virtual void OnMouseMove(uint32_t /*flags*/, zm::Point) {}
  virtual void OnLButtonDown(uint32_t /*flags*/, zm::Point) {}
  virtual void OnLButtonUp(uint32_t /*flags*/, zm::Point) {}
  // The second press of a double-click, in place of its OnLButtonDown.
  virtual void OnLButtonDblClk(uint32_t /*flags*/, zm::Point) {}
  virtual void OnContextMenu(zm::Point /*screen*/) {}
  // A key pressed (kVk... code, kKey... modifiers). Returns true when the
  // window used it; the default uses none.
  virtual bool OnKeyDown(int32_t /*virtualKey*/, uint32_t /*modifiers*/) { return false; }
  // Returns true when the background was painted. The default paints nothing.
  virtual bool OnEraseBkgnd(DrawingContext&) { return false; }
  // The default begins and ends a paint (PaintScope), which erases first
  // when the window was invalidated with erase.
  virtual void OnPaint();
  virtual bool OnQueryNewPalette() { return false; }
  virtual void OnActivate(ActivationState, bool /*minimized*/) {}
  virtual void OnDestroy() {}
  // A menu command; the default hands it to the application object.
  virtual void OnCommand(int32_t commandId);
  // Work for the time no input waits. The loop calls it after the pending
  // messages and paints, again and again while it returns true and no
  // input arrives, so each call should do a short piece. The default has
  // nothing to do.
  virtual bool OnIdle() { return false; }
  virtual void OnControlNotify(int32_t /*controlId*/, uint32_t /*code*/) {}

  // ---- Window services.
  const DialogTemplate& Template() const { return template_; }
  void SetWindowText(const std::string& text);
  const std::string& GetWindowText() const { return caption_; }
  // Moves the frame to (x, y) with outer size w x h, but no larger than the
  // desktop and the frame; the client area is what the frame leaves (see
  // FrameInsets).
  void MoveWindow(int32_t x, int32_t y, int32_t w, int32_t h, bool repaint);
  zm::Rect GetWindowRect() const { return outer_; }
  zm::Rect GetClientRect() const { return {0, 0, surface_.Width(), surface_.Height()}; }
  zm::Point ClientToScreen(zm::Point p) const;
  // The window's client-area drawing context: one object for the window's
  // whole life. Null before the window exists.
  DrawingContext* GetDC() { return dc_.get(); }
  // Marks the rectangle (the whole client area when null) for repainting.
  void InvalidateRect(const zm::Rect* rect, bool erase);
  // Queues a close request; it is handled after the current handler returns.
  void PostClose() { Post({.id = MessageId::kClose}); }
  void PostCommand(int32_t commandId) { Post({.id = MessageId::kCommand, .value = commandId}); }
  bool IsIconic() const { return minimized_; }
  // The pointer's shape over the client area until changed; every new
  // window starts with the arrow, so a shape set before there is a window
  // is not kept.
  void SetPointerShape(PointerShape shape);
  // While the pointer is held, the window gets its moves and the button's
  // release wherever the pointer is, in client coordinates beyond the
  // client area too (a drag that ends outside the window still ends).
  // Held until released, or until the window ends.
  void SetCapture(bool held);
  void EndDialog(int32_t result);
  bool HasEnded() const { return ended_; }
  int32_t Result() const { return result_; }
  void SetIcon(const IconResource* icon, bool big);
  const IconResource* Icon() const { return icon_; }

  // ---- Controls (dialogs with a template that has controls).
  ControlState* Control(int32_t id);
  const std::map<int32_t, ControlState>& Controls() const { return controls_; }
  std::string GetDlgItemText(int32_t id);
  void SetDlgItemText(int32_t id, const std::string& text);
  bool IsDlgButtonChecked(int32_t id);
  void CheckDlgButton(int32_t id, bool checked);
  void LimitText(int32_t id, size_t characters);
  // Appends an entry at the end of a combo box's list (index -1); entries
  // added so keep their order whatever the sort style.
  void ComboAppend(int32_t id, const std::string& text);
  // Chooses the combo box's entry with exactly this text (none when absent).
  void ComboSelect(int32_t id, const std::string& text);
  void GotoDlgCtrl(int32_t id);
  // The control that has the focus, -1 for none.
  int32_t FocusedControl() const { return focus_; }
  // Exchanges the controls with the members: save true reads the controls.
  // Returns false when a validation failed (the user has been told).
  bool UpdateData(bool save);

  // ---- For backends and tests.
  // Attaches the backend peer and creates the surface and drawing context.
  // The client area takes the template's size converted from dialog units,
  // the frame its position; the caption is the template's.
  void Create(std::unique_ptr<WindowPeer> peer, uint32_t dcIdentity);
  // Runs OnInitDialog; when it returns true the first tab stop gets the
  // focus. Then shows the window (ShowWindow). Paints nothing yet.
  void InitAndShow();
  // Shows the window: the first time invalidates the whole client area with
  // erase (the first paint is the erase-background paint) and shows the
  // peer. Later calls do nothing.
  void ShowWindow();
  WindowPeer* Peer() { return peer_.get(); }
  zm::Surface& GetSurface() { return surface_; }
  // Handles one message now, then everything it posted, then pending paints.
  void Dispatch(const Message& msg);
  // Handles posted messages, then one paint when something is invalid and
  // the window is shown; backends call it when idle.
  void RunPending();
  // Destroys the window: OnDestroy, then the peer hides and goes away.
  void Destroy();
  bool IsCreated() const { return peer_ != nullptr; }
  bool IsDestroyed() const { return destroyed_; }

  // Insets between the outer frame and the client area (main windows:
  // 3e wide and 3e + m high from the metrics).
  struct FrameInsets {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  };
  static FrameInsets MainFrameInsets();

 private:
  friend class PaintScope;
  void Post(const Message& msg) { posted_.push_back(msg); }
  void Handle(const Message& msg);
  void PaintInvalid();

  DialogTemplate template_;
  std::string caption_;
  zm::Rect outer_{};
  zm::Surface surface_;
  std::unique_ptr<DrawingContext> dc_;
  std::unique_ptr<WindowPeer> peer_;
  std::map<int32_t, ControlState> controls_;
  std::deque<Message> posted_;
  std::optional<zm::Rect> invalid_;
  bool eraseInvalid_ = false;
  bool shown_ = false;
  int32_t focus_ = -1;
  bool minimized_ = false;
  bool ended_ = false;
  bool destroyed_ = false;
  int32_t result_ = 0;
  const IconResource* icon_ = nullptr;
  const IconResource* smallIcon_ = nullptr;
};

// Begins a paint of the invalid area (sending the erase first when the
// invalidation asked for it) and validates it on destruction.
class PaintScope {
 public:
  explicit PaintScope(Dialog& dialog);
  ~PaintScope();
  DrawingContext& DC() { return *dialog_.GetDC(); }

 private:
  Dialog& dialog_;
};

}  // namespace platform
