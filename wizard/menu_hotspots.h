#pragma once
// A menu's stored hotspots as the wizard edits them, read through the
// runner's own engine, and the choices that follow the runner's rules: the
// first hotspot in number order that contains a point is the one it lights.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "project/config_file.h"

namespace zm::wizard {

struct StoredHotspot {
  int32_t number = 0;  // 1..50, its key in the menu's three sections
  Rect rect{};
  std::string action;
  bool quitAfterExecute = false;
  friend bool operator==(const StoredHotspot&, const StoredHotspot&) = default;
};

// In number order. A number whose rectangle, action and quit flag are all
// empty holds no hotspot.
std::vector<StoredHotspot> ReadMenuHotspots(const ConfigFile& file, int32_t menu);

// Whether the two parses hold the same entries for the menu's hotspots
// (the rectangle, action and quit flag of every number), so that the list
// read from one is the list the other gives.
bool SameHotspotEntries(const IniDocument& a, const IniDocument& b, int32_t menu);

// The number of the hotspot the runner lights at `point`, or 0.
int32_t HotspotAt(std::span<const StoredHotspot> hotspots, Point point);
// The lowest number no hotspot holds, or 0 when all 50 are taken.
int32_t LowestFreeNumber(std::span<const StoredHotspot> hotspots);
// The hotspot after `number` in number order (before it when `backwards`),
// going round; the first (last) one when `number` is 0; 0 with none.
int32_t NextNumber(std::span<const StoredHotspot> hotspots, int32_t number, bool backwards);
// The hotspot with that number, or null.
const StoredHotspot* FindHotspot(std::span<const StoredHotspot> hotspots, int32_t number);

}  // namespace zm::wizard
