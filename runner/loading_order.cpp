/*
 * Lists the picture slots by urgency, naming some more than once; place keeps the first mention,
 * so the closing loop over all menus adds only what is left.
 */
#include "runner/loading_order.h"

#include <algorithm>
#include <array>

#include "project/hotspot_action.h"

namespace zm::runner {

std::vector<int32_t> PictureLoadingOrder(const MenuConfig& config, int32_t menu) {
  std::vector<int32_t> order;
  order.reserve(2 * MAX_MENUS);
  std::array<bool, 2 * MAX_MENUS> placed{};
  auto place = [&](int32_t slot) {
    if (slot < 0 || slot >= 2 * MAX_MENUS || placed[static_cast<size_t>(slot)]) return;
    placed[static_cast<size_t>(slot)] = true;
    order.push_back(slot);
  };
  auto placeMenu = [&](int32_t m, bool highlight) {
    // Drops targets outside 1 to 40, which an action text may hold. Menu 40 gives slot 39, or 79
    // for its highlight picture.
    if (m >= 1 && m <= MAX_MENUS) place(m - 1 + (highlight ? kFirstHighlightSlot : 0));
  };

  placeMenu(menu, false);
  placeMenu(menu, true);
  std::vector<int32_t> linked;
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    const HotspotAction action = DecodeAction(config.GetHotspot(menu, h).action);
    if (action.kind == ActionGoToMenu) linked.push_back(action.targetMenu);
  }
  // Two passes, so every linked menu's picture precedes the first linked highlight picture.
  for (const bool highlight : {false, true})
    for (const int32_t m : linked) placeMenu(m, highlight);
  for (int32_t m = 1; m <= MAX_MENUS; ++m) {
    placeMenu(m, false);
    placeMenu(m, true);
  }
  return order;
}

}  // namespace zm::runner
