// Context menus: a toolkit popup built from the menu template.

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

#include <vector>

#include "platform/desktop/modal_helpers.h"
#include "platform/desktop/top_window.h"

namespace platform::desktop {

std::optional<int32_t> RunPopupMenu(const MenuTemplate& menu, const TopWindow& owner,
                                    zm::Point client) {
  std::vector<Fl_Menu_Item> items;
  for (const MenuItemTemplate& item : menu.items) {
    if (item.IsSeparator()) {
      // The toolkit draws a separator as a line under the entry before it.
      if (!items.empty()) items.back().flags |= FL_MENU_DIVIDER;
      continue;
    }
    Fl_Menu_Item entry{};
    entry.text = item.text.c_str();
    entry.argument(item.commandId);
    items.push_back(entry);
  }
  if (items.empty()) return std::nullopt;
  items.push_back(Fl_Menu_Item{});
  // The popup takes coordinates relative to the window of the last event;
  // go through the screen to that.
  const zm::Point at = owner.ClientToWindow(client);
  int x = owner.x_root() + at.x - (Fl::event_x_root() - Fl::event_x());
  int y = owner.y_root() + at.y - (Fl::event_y_root() - Fl::event_y());
  // While the menu is up no window of ours takes input but the menu.
  PushModal(nullptr);
  const Fl_Menu_Item* picked = items.front().popup(x, y);
  PopModal(nullptr);
  if (!picked) return std::nullopt;
  return static_cast<int32_t>(picked->argument());
}

}  // namespace platform::desktop
