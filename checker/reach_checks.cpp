/*
 * Walks the menus as a graph, from menu 1 along each clickable hotspot that changes the menu.
 * Afterwards every menu with a picture is judged by two marks: whether the walk reached it, and
 * whether it has anything to click. An unreached menu gets only the error.
 */
#include <array>
#include <vector>

#include "checker/checks.h"
#include "checker/hotspot_geometry.h"
#include "project/hotspot_action.h"

namespace zm::checker {

void CheckReachability(const ProjectScan& scan, Findings& out) {
  if (scan.menus.found == 0) return;
  // A menu change to a menu without a picture still switches the hotspots,
  // so every menu number is a place a click can lead.
  std::array<bool, MAX_MENUS + 1> reached{};
  std::array<bool, MAX_MENUS + 1> clickable{};
  std::vector<int32_t> todo = {1};
  reached[1] = true;
  while (!todo.empty()) {
    const int32_t menu = todo.back();
    todo.pop_back();
    if (menu > scan.menusRead) continue;  // no hotspot read
    for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
      if (!CanBeClicked(scan, menu, h)) continue;
      clickable[static_cast<size_t>(menu)] = true;
      const HotspotAction action = DecodeAction(scan.model->GetHotspot(menu, h).action);
      const int32_t target = action.targetMenu;
      if (action.kind != ActionGoToMenu || target < 1 || target > MAX_MENUS ||
          reached[static_cast<size_t>(target)])
        continue;
      // Marked when queued, not when visited, so each menu is queued at most once and loops end:
      // with 1 leading to 2 and 2 back to 1, the second link is skipped.
      reached[static_cast<size_t>(target)] = true;
      todo.push_back(target);
    }
  }
  for (int32_t m = 1; m <= scan.menus.found; ++m) {
    const Where where{scan.menus.Loaded(m)->path, 0, m};
    if (!reached[static_cast<size_t>(m)])
      out.Error(where, "no path of clicks from menu 1 reaches menu " + std::to_string(m));
    else if (!clickable[static_cast<size_t>(m)])
      out.Warning(where, "menu " + std::to_string(m) +
                             " has no hotspot to click: from there the user can only close the "
                             "window");
  }
}

}  // namespace zm::checker
