#pragma once
// The wizard's icon, as art: the program builds its icon from it, and so does
// the Windows build's icon file (windows/make_icon.cpp).

#include <array>

#include "app/icon_art.h"

namespace zm::wizard {

// A landscape in a wooden frame, with a hotspot being marked on it: a black
// and white rubber band around the sun.
inline constexpr std::array<const char*, 32> kIconRows = {
    "................................", "................................",
    ".DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD.", ".DWWWWWWWWWWWWWWWWWWWWWWWWWWWWD.",
    ".DWWWWWWWWWWWWWWWWWWWWWWWWWWWWD.", ".DWWSSSSSSSSSSSSSSSSSSSSSSSSWWD.",
    ".DWWSSSSSSSSSKKKwwKKwwKKwKSSWWD.", ".DWWSSSSSSSSSKSSSSSSSSSSSKSSWWD.",
    ".DWWSSSSSSSSSwSSSSYYYSSSSwSSWWD.", ".DWWSSSSSSSSSwSSSYYYYYSSSwSSWWD.",
    ".DWWSSSSSSSSSKSSYYYYYYYSSKSSWWD.", ".DWWSSSSSSSSSKSSYYYYYYYSSKSSWWD.",
    ".DWWSSSSSSSSSwSSYYYYYYYSSwSSWWD.", ".DWWSSSSSSSSSwSSSYYYYYSSSwSSWWD.",
    ".DWWSSSSSSSSSKSSSSYYYSSSSKSSWWD.", ".DWWSSSSSSSSSKSSSSSSSSSSSKSSWWD.",
    ".DWWSSSSSSSSSwSSSSSSSSSSSwSSWWD.", ".DWWSSSSSSSSSwKKwwKKwwKKwwSSWWD.",
    ".DWWSSSSSSSSSSSSSSSSSSSSSSSSWWD.", ".DWWSSSSSSSSSSSSSSSSSSSSSSSSWWD.",
    ".DWWSSHHHSSSSHHHSSSSHHHSSSSHWWD.", ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.",
    ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.", ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.",
    ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.", ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.",
    ".DWWHHHHHHHHHHHHHHHHHHHHHHHHWWD.", ".DWWWWWWWWWWWWWWWWWWWWWWWWWWWWD.",
    ".DWWWWWWWWWWWWWWWWWWWWWWWWWWWWD.", ".DDDDDDDDDDDDDDDDDDDDDDDDDDDDDD.",
    "................................", "................................",
};

inline constexpr IconInk kInks[] = {
    {'D', 0x3a2410},  // frame outline
    {'W', 0xa0682c},  // wood
    {'H', 0x2f8f3f},  // hills
    {'S', 0x8fc8f0},  // sky
    {'Y', 0xffd020},  // the sun
    {'K', 0x000000},  // rubber band, dark dashes
    {'w', 0xffffff},  // rubber band, light dashes
};

}  // namespace zm::wizard
