#pragma once
// The order in which the runner reads the pictures it has not read yet.

#include <cstdint>
#include <vector>

#include "project/menu_config.h"

namespace zm::runner {

// Slot of menu n's picture: n - 1; of its highlight picture: n + 39.
inline constexpr int32_t kFirstHighlightSlot = MAX_MENUS;

// Every slot once, in the order to read them while `menu` is shown: the
// menu's own picture and highlight picture, then the pictures of the menus
// its hotspots go to (in hotspot order), then those menus' highlight
// pictures, then all the others by menu number, each menu's picture before
// its highlight picture.
std::vector<int32_t> PictureLoadingOrder(const MenuConfig& config, int32_t menu);

}  // namespace zm::runner
