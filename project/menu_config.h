#pragma once
// The runner's in-memory menu project: up to 40 menus of up to 50 hotspots,
// each a rectangle, an action text and a quit-flag text, plus the window
// title and the three sound names. Texts are kept as read and decoded only
// when used (DecodeAction, IsQuitFlagSet).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "project/profile_names.h"

namespace zm {

class ConfigFile;

inline constexpr int32_t MAX_MENUS = 40;
inline constexpr int32_t MAX_HOTSPOTS = 50;

// The section of `menu` with that prefix (kMenuSectionPrefixes), the
// number in decimal.
std::string MenuSection(std::string_view prefix, int32_t menu);

// The hotspot number a key of a menu section names, or 0. Only the exact
// texts "1" to "50" name hotspots (no sign, no leading zero).
int32_t HotspotNumberOfKey(std::string_view key);

// How many menus, from menu 1 on, have their sections read: one more than
// the highlight pictures found, so menu 1's hotspots work without any, and
// never more than 40.
int32_t MenusWithHotspots(int32_t highlightPictures);

// The debug log is on only when "Logging" of "Debug" is exactly "TRUE".
bool IsLoggingSwitchOn(const ConfigFile& config);

struct Hotspot {
  Rect rect;
  std::string action;
  std::string quitAfterExecute;
  friend bool operator==(const Hotspot&, const Hotspot&) = default;
};

// The title and the three sound names (ProfileSettings) with the menus.
class MenuConfig : public ProfileSettings {
 public:
  // The hotspot number (1..50) of the first hotspot of `menu` whose
  // rectangle contains the point, or 0. A menu outside 1..40 has none.
  int32_t HitTest(int32_t menu, Point point) const;
  // One entry; an empty one for numbers outside 1..40 and 1..50.
  Hotspot GetHotspot(int32_t menu, int32_t hotspot) const;

  // Overwrites all 50 entries of `menu` from sections "Rectangles%d",
  // "Executable%d" and "QuitAfterExecute%d"; absent keys give empty
  // entries. Does nothing for a menu outside 1..40.
  void LoadMenu(const ConfigFile& config, int32_t menu);
  // LoadMenu for menus 1 to MenusWithHotspots(highlightPictures).
  void LoadMenus(const ConfigFile& config, int32_t highlightPictures);
  // Empties all 50 entries of `menu`, as if its sections were never read.
  void ClearMenu(int32_t menu);
  // The three sounds (key "1" of their own sections) and the title.
  void LoadSettings(const ConfigFile& config);

  // Row menu - 1, entry hotspot - 1.
  std::array<std::array<Rect, MAX_HOTSPOTS>, MAX_MENUS> rectangles{};
  // By flat index (menu - 1) * 50 + (hotspot - 1).
  std::array<std::string, MAX_MENUS * MAX_HOTSPOTS> actions;
  std::array<std::string, MAX_MENUS * MAX_HOTSPOTS> quitFlags;
};

}  // namespace zm
