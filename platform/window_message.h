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
  // point, flags: the second press of a double-click, in place of its
  // kLButtonDown (a double-click is down, up, double-click, up)
  kLButtonDblClk,
  kRButtonDown,  // point, flags
  kRButtonUp,    // point, flags; followed by kContextMenu
  kContextMenu,  // point in screen coordinates
  kPaint,        // the backend asks for the invalid part to be painted
  kQueryNewPalette,
  kActivate,       // value: ActivationState; minimized
  kMinimize,       // the window was minimised (value 1) or restored (value 0)
  kKeyDown,        // value: virtual-key code (kVk...), flags: kKey... modifiers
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

// Virtual-key codes of kKeyDown, numbered as on Windows; letters and digits
// are their upper-case characters ('M').
constexpr int32_t kVkTab = 0x09;
constexpr int32_t kVkReturn = 0x0D;
constexpr int32_t kVkEscape = 0x1B;
constexpr int32_t kVkSpace = 0x20;
constexpr int32_t kVkEnd = 0x23;
constexpr int32_t kVkHome = 0x24;
constexpr int32_t kVkLeft = 0x25;
constexpr int32_t kVkUp = 0x26;
constexpr int32_t kVkRight = 0x27;
constexpr int32_t kVkDown = 0x28;
constexpr int32_t kVkDelete = 0x2E;

// Buttons held with a pointer message (its flags), numbered as Windows'
// MK_ flags.
constexpr uint32_t kMkLButton = 0x01;

// Modifier keys held with a kKeyDown.
constexpr uint32_t kKeyShift = 0x01;
constexpr uint32_t kKeyControl = 0x02;
constexpr uint32_t kKeyAlt = 0x04;

// Notification codes a dialog may receive from its controls.
constexpr uint32_t kCbnSelChange = 1;

}  // namespace platform
