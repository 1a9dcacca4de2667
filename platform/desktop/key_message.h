#pragma once
// The toolkit's key events as the dialogs' kKeyDown messages.

#include <optional>

#include "platform/window_message.h"

namespace platform::desktop {

// The kKeyDown for the key event being handled: its virtual-key code and
// the modifiers held. None for a key that has no code of ours.
std::optional<Message> KeyDownMessage();

// A kKeyDown without modifiers, for a key the toolkit reports otherwise
// (Escape through a window's close callback).
inline Message KeyDown(int32_t virtualKey) {
  return {.id = MessageId::kKeyDown, .value = virtualKey};
}

}  // namespace platform::desktop
