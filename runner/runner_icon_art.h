#pragma once
// The runner's icon, as art: the program builds its icon from it, and so does
// the Windows build's icon file (windows/make_icon.cpp).

#include <array>

#include "app/icon_art.h"

namespace zm::runner {

// One letter per pixel; '.' is transparent.
inline constexpr std::array<const char*, 32> kIconRows = {
    "................................", "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBWWWWWWWWWWWWWWWWWWWWWWWWBBK.", ".KBBWWWWWWWWWWWWWWWWWWWWWWWWBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBGGGGGGGGGGGGGGGGGGGGBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBYYYYYYYYYYYYYYYYYYYYBBBBK.", ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.",
    ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.", ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.",
    ".KBBBBYKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBGGGGGGGGGGGGGGGGGGGGBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..", "................................",
};

inline constexpr IconInk kInks[] = {
    {'K', 0x000000},  // outline and button shadows
    {'B', 0x1f3f8f},  // menu background
    {'W', 0xffffff},  // title bar
    {'G', 0xe0e0e0},  // button light edge
    {'L', 0xa0a0a0},  // button face
    {'Y', 0xfff0a0},  // lit button light edge
    {'O', 0xffc020},  // lit button face
};

}  // namespace zm::runner
