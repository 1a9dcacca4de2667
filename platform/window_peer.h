#pragma once
// The backend's side of one window. The dialog keeps all state (caption,
// geometry, pixels, control values); a peer only mirrors it on a real screen
// and feeds input back through Dialog::Dispatch.

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "platform/pointer_shape.h"

namespace platform {

class WindowPeer {
 public:
  virtual ~WindowPeer() = default;

  // Shows the window for the first time, at the dialog's current geometry.
  virtual void Show() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The outer rectangle (frame included, screen coordinates) changed; the
  // client area is Dialog::GetClientRect() and the surface already has its size.
  virtual void SetOuterRect(const zm::Rect& outer) = 0;
  // These client pixels of the dialog's surface changed.
  virtual void Present(const zm::Rect& client) = 0;
  // The dialog changed a control's value (text, check, list, limit).
  virtual void ControlChanged(int32_t controlId) = 0;
  // Before the dialog reads its controls: copy what the user typed into the
  // dialog's control state.
  virtual void PullControls() = 0;
  virtual void FocusControl(int32_t controlId) = 0;
  // The pointer's shape over the client area changed (Dialog::SetPointerShape).
  // A backend without a pointer shows nothing.
  virtual void SetPointerShape(PointerShape) {}
  // Dialog::SetCapture: the pointer's moves and releases come to this
  // window wherever the pointer is, until released.
  virtual void SetCapture(bool /*held*/) {}
  // The dialog ended; the peer hides its window.
  virtual void Hide() = 0;
};

}  // namespace platform
