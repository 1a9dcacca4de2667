#pragma once
// Icons drawn as text, one letter per pixel, so that each program's icon is
// a picture in its source rather than code that paints one.

#include <cstdint>
#include <span>

#include "platform/resource_templates.h"

namespace zm {

// What a letter of the art paints.
struct IconInk {
  char letter = '.';
  uint32_t colour = 0;  // 0x00RRGGBB
};

// An icon as wide as the rows and as high as their count. '.' is
// transparent; a letter without an ink paints black.
platform::IconResource IconFromArt(int32_t id, std::span<const char* const> rows,
                                   std::span<const IconInk> inks);

}  // namespace zm
