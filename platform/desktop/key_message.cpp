/*
 * Turns the toolkit's current key event into a virtual-key message with the held modifiers. The
 * key is looked up in a fixed table first, then in the letter and digit ranges. A key found in
 * neither gives no message, so the caller can leave the event unhandled.
 */
#include "platform/desktop/key_message.h"

#include <FL/Fl.H>

#include <array>
#include <utility>

namespace platform::desktop {

namespace {

// X's Shift+Tab; the toolkit passes its key symbol through.
constexpr int kIsoLeftTab = 0xfe20;

constexpr std::array<std::pair<int, int32_t>, 14> kKeys{{
    {FL_Tab, kVkTab},
    {kIsoLeftTab, kVkTab},
    {FL_Enter, kVkReturn},
    {FL_KP_Enter, kVkReturn},
    {FL_Escape, kVkEscape},
    {' ', kVkSpace},
    {FL_Home, kVkHome},
    {FL_End, kVkEnd},
    {FL_Left, kVkLeft},
    {FL_Up, kVkUp},
    {FL_Right, kVkRight},
    {FL_Down, kVkDown},
    {FL_Delete, kVkDelete},
    {FL_KP + ' ', kVkSpace},
}};

std::optional<int32_t> VirtualKey(int key) {
  for (const auto& [toolkit, virtualKey] : kKeys)
    if (key == toolkit) return virtualKey;
  // The toolkit reports letter keys by their lower-case character.
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  // Digit characters already equal their virtual-key codes. Keypad digits arrive as FL_KP plus the
  // character, so they miss this range and give none.
  if (key >= '0' && key <= '9') return key;
  return std::nullopt;
}

}  // namespace

std::optional<Message> KeyDownMessage() {
  const std::optional<int32_t> virtualKey = VirtualKey(Fl::event_key());
  if (!virtualKey) return std::nullopt;
  const int state = Fl::event_state();
  uint32_t modifiers = 0;
  if (state & FL_SHIFT) modifiers |= kKeyShift;
  if (state & FL_CTRL) modifiers |= kKeyControl;
  if (state & FL_ALT) modifiers |= kKeyAlt;
  Message message = KeyDown(*virtualKey);
  message.flags = modifiers;
  return message;
}

}  // namespace platform::desktop
