#pragma once
// A menu drawn for people to look at: the picture as the runner paints it,
// every hotspot outlined and numbered.

#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "dib/dib_file.h"
#include "dib/surface.h"

namespace zm::checker {

// Outlines take the colour of the worst finding about their hotspot.
inline constexpr Pixel kOutlineClean = Rgb(0x00, 0xE5, 0xFF);
inline constexpr Pixel kOutlineWarning = Rgb(0xFF, 0xB0, 0x00);
inline constexpr Pixel kOutlineError = Rgb(0xFF, 0x17, 0x44);
inline constexpr Pixel kLabelText = Rgb(0x00, 0x00, 0x00);
// What is left where a picture cannot be painted.
inline constexpr Pixel kUnpainted = Rgb(0x80, 0x80, 0x80);
inline constexpr int32_t kOutlineWidth = 2;
inline constexpr int32_t kLabelScale = 2;
inline constexpr int32_t kLabelPadding = 2;

struct HotspotMark {
  int32_t number = 0;
  Rect rect;  // as stored; an inverted one is drawn where its corners are
  Pixel colour = kOutlineClean;
};

// The picture at one pixel per pixel, each mark's rectangle outlined just
// inside its edges and its number on a label in its top-left corner.
// Outlines and labels stay within their rectangle and the picture; nothing
// else of the picture changes. No side grows beyond 4096 pixels, whatever
// a damaged header claims.
Surface RenderMenu(const DibBlock& picture, const std::vector<HotspotMark>& marks);

// The rectangle a mark covers: its corners in order, so an inverted
// rectangle covers what its corners span.
Rect MarkArea(const HotspotMark& mark);

}  // namespace zm::checker
