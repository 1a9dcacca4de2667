#pragma once
// The action text of a hotspot: a menu change ("_menu" and a number), a
// program or document to open (optionally followed by a blank and its
// parameters), or nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zm {

enum ActionKind : int32_t { ActionNone, ActionGoToMenu, ActionLaunch };

struct HotspotAction {
  ActionKind kind = ActionNone;
  int32_t targetMenu = 0;                 // ActionGoToMenu; not checked against 1..40
  std::string program;                    // ActionLaunch
  std::optional<std::string> parameters;  // ActionLaunch; absent without a blank
  friend bool operator==(const HotspotAction&, const HotspotAction&) = default;
};

// Accepts every text. A menu change takes its target from the text's last
// byte when the text is six bytes long, otherwise from its last two bytes.
HotspotAction DecodeAction(std::string_view text);

// "_menu" followed by the number in decimal.
std::string MakeMenuAction(int32_t menu);

}  // namespace zm
