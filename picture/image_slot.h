#pragma once
// Image slots: a loaded picture together with the palette made from its
// colour table, and the two free operations on a picture block that both
// main windows paint with (MakePalette, PaintDibRect).

#include <cstdint>
#include <memory>
#include <optional>

#include "base/geometry.h"
#include "dib/dib_file.h"
#include "platform/drawing_context.h"
#include "platform/palette.h"

namespace zm {

// One loaded picture. The slot owns its block and its palette; the palette is
// none when the picture has no colour table.
struct ImageSlot {
  std::optional<DibBlock> block;
  std::unique_ptr<platform::Palette> palette;

  bool IsEmpty() const { return !block.has_value(); }
  const DibBlock* Block() const { return block ? &*block : nullptr; }
};

// Fills the empty `palette` from the block's colour table. Only the entries
// the block really holds are taken, so a truncated file never makes us read
// past it. False with no block, no colour table, or no palette created.
bool MakePalette(const DibBlock* block, platform::Palette& palette);

// Copies `dest` of the picture to the same place of the drawing context, one
// pixel per pixel. `picture` is (0, 0, width, height). Bottom-up pictures
// take their source rows counted from the bottom (height - dest.bottom),
// top-down ones counted from the top (dest.top), so both show the right way
// up. The palette, when given, is selected as a background palette for the
// copy and the previous one selected back. Returns the scan lines painted,
// 0 with no block.
int PaintDibRect(platform::DrawingContext& dc, Rect dest, const DibBlock* block, Rect picture,
                 const platform::Palette* palette);

}  // namespace zm
