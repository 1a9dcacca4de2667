/*
 * Holds an edit box to a byte limit by letting the toolkit apply each key or paste first and then
 * cutting back what it added. ByteLimitedInput::handle compares the text before and after the
 * event; where they differ, FitTyping isolates the inserted piece and trims it. Text and cursor
 * are written back only if something was cut.
 */
#include "platform/desktop/typing_limit.h"

#include <FL/Fl.H>

#include <algorithm>

namespace platform::desktop {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

TypedText FitTyping(const std::string& before, const std::string& after, int afterPosition,
                    size_t limit) {
  if (after.size() <= limit || after.size() <= before.size()) return {after, afterPosition};
  // The typed piece is what lies between the parts both texts share.
  size_t prefix = 0;
  while (prefix < before.size() && before[prefix] == after[prefix]) ++prefix;
  // The suffix may not reach back into the prefix: when aa becomes aaa, both would otherwise claim
  // the same two letters.
  size_t suffix = 0;
  while (suffix < before.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  // Shared parts never split a character: step back to whole ones.
  while (prefix > 0 && prefix < after.size() && IsContinuationByte(after[prefix])) --prefix;
  while (suffix > 0 && IsContinuationByte(after[after.size() - suffix])) --suffix;
  // With ab turned into aééb and a limit of 4, prefix and suffix are 1 each, so 2 of the 4 typed
  // bytes fit.
  const size_t kept = prefix + suffix;
  const std::string typed = after.substr(prefix, after.size() - kept);
  size_t room = limit > kept ? limit - kept : 0;
  if (room < typed.size())
    while (room > 0 && IsContinuationByte(typed[room])) --room;
  const std::string fitted = typed.substr(0, std::min(room, typed.size()));
  return {after.substr(0, prefix) + fitted + after.substr(after.size() - suffix),
          static_cast<int>(prefix + fitted.size())};
}

int ByteLimitedInput::handle(int event) {
  if (limit_ < 0 || (event != FL_KEYBOARD && event != FL_PASTE)) return Fl_Input::handle(event);
  const std::string before(value(), static_cast<size_t>(size()));
  const int used = Fl_Input::handle(event);
  const std::string after(value(), static_cast<size_t>(size()));
  if (after == before) return used;
  const TypedText fitted = FitTyping(before, after, position(), static_cast<size_t>(limit_));
  if (fitted.text != after) {
    value(fitted.text.data(), static_cast<int>(fitted.text.size()));
    // Setting the value moves the cursor, so the position goes in after it.
    position(fitted.position);
  }
  return used;
}

}  // namespace platform::desktop
