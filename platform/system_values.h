#pragma once
// The values the programs pass to and get back from the platform services.

#include <cstdint>

namespace platform {

// Activation state reported to a window.
enum ActivationState : int32_t {
  kInactive = 0,
  kActive = 1,
  kClickActive = 2,  // activated by a mouse click; the click itself follows
};

// Message box styles and answers. The icon flags sit in their own bits
// (kMbIconMask); a type that names no icon gets the exclamation icon.
enum MessageBoxType : uint32_t {
  kMbOk = 0,
  kMbYesNo = 4,
  kMbTypeMask = 0x0F,
  kMbIconExclamation = 0x30,
  kMbIconMask = 0xF0,
};
enum DialogResult : int32_t { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Metrics the programs size windows and icons with.
// kCxDrag, kCyDrag: how far the pointer moves with the button down before
// a press becomes a drag.
enum class SystemMetric { kCyEdge, kCyMenu, kCxIcon, kCyIcon, kCxDrag, kCyDrag };

// The values every backend gives them, whatever the real frame is like, so
// that a picture gets the same client area on each.
constexpr int32_t StandardSystemMetric(SystemMetric metric) {
  switch (metric) {
    case SystemMetric::kCyEdge:
      return 2;
    case SystemMetric::kCyMenu:
      return 19;
    case SystemMetric::kCxIcon:
    case SystemMetric::kCyIcon:
      return 32;
    case SystemMetric::kCxDrag:
    case SystemMetric::kCyDrag:
      // As the Linux desktops and Windows' default have it.
      return 4;
  }
  return 0;
}

// Command ids that dialogs use for their two standard buttons.
constexpr int32_t kIdcOk = 1;
constexpr int32_t kIdcCancel = 2;

}  // namespace platform
