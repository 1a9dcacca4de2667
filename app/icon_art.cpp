/*
 * Turns rows of text into pixels from the top row down, appending a colour and an opacity flag
 * together so that both lists share one index.
 */
#include "app/icon_art.h"

#include <cstring>

namespace zm {

platform::IconResource IconFromArt(int32_t id, std::span<const char* const> rows,
                                   std::span<const IconInk> inks) {
  // The first row sets the width for all, so no later row may be shorter.
  const auto width = static_cast<int32_t>(rows.empty() ? 0 : std::strlen(rows[0]));
  platform::IconResource icon{
      .id = id, .width = width, .height = static_cast<int32_t>(rows.size())};
  for (const char* row : rows) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t colour = 0;
      for (const IconInk& ink : inks)
        if (ink.letter == row[x]) colour = ink.colour;
      icon.pixels.push_back(colour);
      icon.opaque.push_back(row[x] != '.');
    }
  }
  return icon;
}

}  // namespace zm
