#include "project/hotspot_action.h"

#include "project/decimal_text.h"

namespace zm {

namespace {
constexpr std::string_view kMenuPrefix = "_menu";
}

HotspotAction DecodeAction(std::string_view text) {
  HotspotAction action;
  if (text.starts_with(kMenuPrefix)) {
    // Stored actions come from the wizard's "menu%d" list, so the number is
    // one or two digits; the text is read from its end.
    size_t digits = text.size() == kMenuPrefix.size() + 1 ? 1 : 2;
    action.kind = ActionGoToMenu;
    action.targetMenu = ReadDecimalLikeAtoi(text.substr(text.size() - digits));
    return action;
  }
  if (text.empty()) return action;
  action.kind = ActionLaunch;
  size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    action.program = std::string(text);
  } else {
    action.program = std::string(text.substr(0, blank));
    action.parameters = std::string(text.substr(blank + 1));
  }
  return action;
}

std::string MakeMenuAction(int32_t menu) {
  return std::string(kMenuPrefix) + std::to_string(menu);
}

}  // namespace zm
