#pragma once
// What the runner does with one menu's rectangles: which hotspot a point
// finds first, and so which hotspots a click can reach at all.

#include <cstdint>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "checker/finding.h"
#include "checker/project_scan.h"

namespace zm::checker {

// The lowest-numbered hotspot below `hotspot` that holds every point of
// its rectangle, so that the hit test never gets to it; 0 when none does.
int32_t CoveringHotspot(const MenuConfig& model, int32_t menu, int32_t hotspot);

// A click can land on the hotspot: its rectangle holds points inside the
// window, which takes the size of menu 1, and not all of them belong to a
// lower-numbered hotspot.
bool CanBeClicked(const ProjectScan& scan, int32_t menu, int32_t hotspot);

// "menu 2 hotspot 5".
std::string HotspotName(int32_t menu, int32_t hotspot);
// The place of an entry of a hotspot in zelomar.ini.
Where HotspotWhere(const IniLine* line, int32_t menu, int32_t hotspot);

}  // namespace zm::checker
