/*
 * Reads one menu's hotspots into a list and answers questions about it: which one is under a
 * point, which number is free, which comes next. The list is built in ascending number order, and
 * the searches depend on that order, so it must be kept.
 */
#include "wizard/menu_hotspots.h"

#include <algorithm>

#include "project/menu_config.h"
#include "project/profile_names.h"
#include "project/quit_flag.h"

namespace zm::wizard {

std::vector<StoredHotspot> ReadMenuHotspots(const ConfigFile& file, int32_t menu) {
  // The author may have changed the file by hand since it was last read.
  file.Reload();
  MenuConfig config;
  config.LoadMenu(file, menu);
  std::vector<StoredHotspot> hotspots;
  for (int32_t number = 1; number <= MAX_HOTSPOTS; ++number) {
    const Hotspot entry = config.GetHotspot(menu, number);
    // A single non-empty part is enough to keep the number: an action with an all-zero rectangle
    // is still listed and still occupies its number.
    if (entry.rect.IsAllZero() && entry.action.empty() && entry.quitAfterExecute.empty()) continue;
    hotspots.push_back({number, entry.rect, entry.action, IsQuitFlagSet(entry.quitAfterExecute)});
  }
  return hotspots;
}

bool SameHotspotEntries(const IniDocument& a, const IniDocument& b, int32_t menu) {
  for (const std::string_view prefix : kMenuSectionPrefixes) {
    const std::string section = MenuSection(prefix, menu);
    const int32_t inA = a.FindSection(section), inB = b.FindSection(section);
    for (int32_t number = 1; number <= MAX_HOTSPOTS; ++number) {
      const std::string key = std::to_string(number);
      // The entries are compared as the file holds them, before any decoding, so a differently
      // written value counts as a change even if it would read the same.
      if (a.FindValue(inA, key) != b.FindValue(inB, key)) return false;
    }
  }
  return true;
}

int32_t HotspotAt(std::span<const StoredHotspot> hotspots, Point point) {
  for (const StoredHotspot& h : hotspots)
    if (h.rect.Contains(point)) return h.number;
  return 0;
}

int32_t LowestFreeNumber(std::span<const StoredHotspot> hotspots) {
  // Counts up beside the sorted list until the two disagree: with 1, 2 and 4 stored, it stops at
  // 3. Without a gap it ends one past the last, which is free unless that passes MAX_HOTSPOTS.
  int32_t number = 1;
  for (const StoredHotspot& h : hotspots) {
    if (h.number != number) break;
    ++number;
  }
  return number <= MAX_HOTSPOTS ? number : 0;
}

// With 2, 5 and 9 stored, 5 leads to 9 and 9 wraps to 2; backwards, 2 wraps to 9. The number
// itself need not be in the list.
int32_t NextNumber(std::span<const StoredHotspot> hotspots, int32_t number, bool backwards) {
  if (hotspots.empty()) return 0;
  if (backwards) {
    for (auto h = hotspots.rbegin(); h != hotspots.rend(); ++h)
      if (number == 0 || h->number < number) return h->number;
    return hotspots.back().number;
  }
  for (const StoredHotspot& h : hotspots)
    if (h.number > number) return h.number;
  return hotspots.front().number;
}

// The pointer refers into the caller's list and is good only until that list is changed or read
// again.
const StoredHotspot* FindHotspot(std::span<const StoredHotspot> hotspots, int32_t number) {
  const auto found = std::ranges::find(hotspots, number, &StoredHotspot::number);
  return found == hotspots.end() ? nullptr : &*found;
}

}  // namespace zm::wizard
