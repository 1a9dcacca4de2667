#pragma once
// Window messages as the backends deliver them to a dialog.

#include <cstdint>

#include "base/geometry.h"
#include "platform/system_values.h"

namespace platform {

enum class MessageId {
  kMouseMove,    // point in client coordinates, flags
  kLButtonDown,  // point, flags
  kLButtonUp,    // point, flags
  kRButtonDown,  // point, flags
  kRButtonUp,    // point, flags; followed by kContextMenu
  kContextMenu,  // point in screen coordinates
  kPaint,        // the backend asks for the invalid part to be painted
  kQueryNewPalette,
  kActivate,       // value: ActivationState; minimized
  kMinimize,       // the window was minimised (value 1) or restored (value 0)
  kKeyEnter,       // default button / OK
  kKeyEscape,      // Cancel
  kClose,          // close box, system menu Close, or a posted close request
  kCommand,        // value: menu command id
  kControlNotify,  // value: control id, flags: notification code
};

struct Message {
  MessageId id = MessageId::kPaint;
  zm::Point point{};
  uint32_t flags = 0;
  int32_t value = 0;
  bool minimized = false;
};

// Notification codes a dialog may receive from its controls.
constexpr uint32_t kCbnSelChange = 1;

}  // namespace platform
