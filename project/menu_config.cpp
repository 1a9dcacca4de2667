#include "project/menu_config.h"

#include <memory>
#include <string_view>

#include "project/config_file.h"
#include "project/rect_text.h"

namespace zm {

namespace {

bool IsMenuNumber(int32_t menu) {
  return menu >= 1 && menu <= MAX_MENUS;
}

size_t FlatIndex(int32_t menu, int32_t hotspot) {
  return static_cast<size_t>(menu - 1) * MAX_HOTSPOTS + static_cast<size_t>(hotspot - 1);
}

// The values of keys "1" to "50" of one section, each as ReadValue with the
// empty default gives it, found in one walk over the section's entries
// instead of fifty look-ups. Only the exact texts "1" to "50" name those
// keys (no sign, no leading zero; digits have no letter case).
class HotspotKeys {
 public:
  HotspotKeys(const IniDocument& document, std::string_view section) {
    for (const IniEntry& entry : document.Entries(document.FindSection(section))) {
      int32_t h = HotspotNumber(entry.key);
      if (h != 0 && !found_[static_cast<size_t>(h)]) {
        found_[static_cast<size_t>(h)] = true;  // the first copy of a key wins
        values_[static_cast<size_t>(h)] = CutToBuffer(entry.value);
      }
    }
  }
  std::string_view operator[](int32_t h) const { return values_[static_cast<size_t>(h)]; }

 private:
  static int32_t HotspotNumber(std::string_view key) {
    if (key.empty() || key.size() > 2 || key[0] < '1' || key[0] > '9') return 0;
    if (key.size() == 1) return key[0] - '0';
    if (key[1] < '0' || key[1] > '9') return 0;
    int32_t h = (key[0] - '0') * 10 + (key[1] - '0');
    return h <= MAX_HOTSPOTS ? h : 0;
  }

  std::array<std::string_view, MAX_HOTSPOTS + 1> values_{};
  std::array<bool, MAX_HOTSPOTS + 1> found_{};
};

}  // namespace

int32_t MenuConfig::HitTest(int32_t menu, Point point) const {
  if (!IsMenuNumber(menu)) return 0;
  const auto& row = rectangles[static_cast<size_t>(menu - 1)];
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    if (row[static_cast<size_t>(h - 1)].Contains(point)) return h;
  }
  return 0;
}

Hotspot MenuConfig::GetHotspot(int32_t menu, int32_t hotspot) const {
  if (!IsMenuNumber(menu) || hotspot < 1 || hotspot > MAX_HOTSPOTS) return Hotspot{};
  size_t index = FlatIndex(menu, hotspot);
  return Hotspot{rectangles[static_cast<size_t>(menu - 1)][static_cast<size_t>(hotspot - 1)],
                 actions[index], quitFlags[index]};
}

void MenuConfig::LoadMenu(const ConfigFile& config, int32_t menu) {
  if (!IsMenuNumber(menu)) return;
  std::shared_ptr<const IniDocument> document = config.Snapshot();
  const std::string number = std::to_string(menu);

  const HotspotKeys rects(*document, "Rectangles" + number);
  auto& row = rectangles[static_cast<size_t>(menu - 1)];
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    std::string_view text = rects[h];
    row[static_cast<size_t>(h - 1)] = text.empty() ? Rect{} : ParseRectText(text);
  }
  const HotspotKeys executables(*document, "Executable" + number);
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) actions[FlatIndex(menu, h)] = executables[h];
  const HotspotKeys quits(*document, "QuitAfterExecute" + number);
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) quitFlags[FlatIndex(menu, h)] = quits[h];
}

void MenuConfig::LoadSettings(const ConfigFile& config) {
  passOverSound = config.ReadValue("PassOverSound", "1", "");
  selectSound = config.ReadValue("SelectSound", "1", "");
  menuChangeSound = config.ReadValue("MenuChangeSound", "1", "");
  title = config.ReadValue("General", "Title", "");
}

}  // namespace zm
