#include "project/menu_config.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string_view>

#include "project/config_file.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace zm {

namespace {

bool IsMenuNumber(int32_t menu) {
  return menu >= 1 && menu <= MAX_MENUS;
}

size_t FlatIndex(int32_t menu, int32_t hotspot) {
  return static_cast<size_t>(menu - 1) * MAX_HOTSPOTS + static_cast<size_t>(hotspot - 1);
}

// The name of a menu's section, e.g. "QuitAfterExecute12", without the heap
// allocation a std::string of that length would need.
class MenuSectionName {
 public:
  MenuSectionName(std::string_view prefix, int32_t menu) {
    size_ = prefix.copy(buffer_.data(), prefix.size());
    size_ = static_cast<size_t>(
        std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), menu).ptr -
        buffer_.data());
  }
  operator std::string_view() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, 32> buffer_;
  size_t size_;
};

// Copies a short text into a string that usually has room for it. Out of
// line on purpose: inlined where the compiler knows the length is below
// 4096, GCC copies with "rep movs", which is slow for texts this short.
[[gnu::noinline]] void AssignText(std::string& to, std::string_view text) {
  to.assign(text);
}

// Hands take(h, value) the value of keys "1" to "50" of one section, each as
// ReadValue gives it, and then take(h, "") for every number the section
// lacks: one walk over the section's entries instead of fifty look-ups.
template <typename Take>
void ForEachHotspotValue(const IniDocument& document, std::string_view section, Take&& take) {
  uint64_t found = 0;  // bit h: key h seen
  for (const IniEntry& entry : document.Entries(document.FindSection(section))) {
    const int32_t h = HotspotNumberOfKey(entry.key);
    const uint64_t bit = uint64_t{1} << h;
    if (h == 0 || (found & bit) != 0) continue;  // the first copy of a key wins
    found |= bit;
    take(h, CutToBuffer(entry.value));
  }
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    if ((found & (uint64_t{1} << h)) == 0) take(h, std::string_view{});
  }
}

}  // namespace

int32_t HotspotNumberOfKey(std::string_view key) {
  // Digits have no letter case, so the file's spelling needs no folding.
  if (key.empty() || key.size() > 2 || key[0] < '1' || key[0] > '9') return 0;
  if (key.size() == 1) return key[0] - '0';
  if (key[1] < '0' || key[1] > '9') return 0;
  int32_t h = (key[0] - '0') * 10 + (key[1] - '0');
  return h <= MAX_HOTSPOTS ? h : 0;
}

std::string MenuSection(std::string_view prefix, int32_t menu) {
  return std::string(MenuSectionName(prefix, menu));
}

int32_t MenusWithHotspots(int32_t highlightPictures) {
  return std::clamp(highlightPictures + 1, 1, MAX_MENUS);
}

bool IsLoggingSwitchOn(const ConfigFile& config) {
  // The same exact "TRUE" as a quit flag.
  return IsQuitFlagSet(config.ReadValue(kLoggingKey.section, kLoggingKey.key, ""));
}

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

  auto& row = rectangles[static_cast<size_t>(menu - 1)];
  ForEachHotspotValue(
      *document, MenuSectionName(kRectanglesSection, menu), [&](int32_t h, std::string_view text) {
        row[static_cast<size_t>(h - 1)] = text.empty() ? Rect{} : ParseRectText(text);
      });
  ForEachHotspotValue(
      *document, MenuSectionName(kExecutableSection, menu),
      [&](int32_t h, std::string_view text) { AssignText(actions[FlatIndex(menu, h)], text); });
  ForEachHotspotValue(
      *document, MenuSectionName(kQuitSection, menu),
      [&](int32_t h, std::string_view text) { AssignText(quitFlags[FlatIndex(menu, h)], text); });
}

void MenuConfig::LoadMenus(const ConfigFile& config, int32_t highlightPictures) {
  const int32_t menus = MenusWithHotspots(highlightPictures);
  for (int32_t menu = 1; menu <= menus; ++menu) LoadMenu(config, menu);
}

void MenuConfig::ClearMenu(int32_t menu) {
  if (!IsMenuNumber(menu)) return;
  rectangles[static_cast<size_t>(menu - 1)] = {};
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    actions[FlatIndex(menu, h)].clear();
    quitFlags[FlatIndex(menu, h)].clear();
  }
}

void MenuConfig::LoadSettings(const ConfigFile& config) {
  for (const SettingField& field : kSettingFields)
    this->*field.member = config.ReadValue(field.where.section, field.where.key, "");
}

}  // namespace zm
