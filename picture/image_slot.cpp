#include "picture/image_slot.h"

#include <algorithm>
#include <vector>

#include "base/clamp.h"
#include "dib/dib_view.h"
#include "dib/row_order.h"

namespace zm {

bool MakePalette(const DibBlock* block, platform::Palette& palette) {
  if (block == nullptr) return false;
  const uint32_t declared = HeaderColourCount(*block);
  if (declared == 0) return false;
  // A truncated colour table gives the entries that are there and no more.
  const uint32_t count = std::min(declared, ColourTableEntriesAvailable(*block));
  std::vector<platform::PaletteEntry> entries;
  entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const ColourEntry c = ColourTableEntry(*block, i);
    entries.push_back({.red = c.red, .green = c.green, .blue = c.blue, .flags = 0});
  }
  return palette.CreatePalette(platform::Palette::kVersion, std::move(entries));
}

int PaintDibRect(platform::DrawingContext& dc, Rect dest, const DibBlock* block, Rect picture,
                 const platform::Palette* palette) {
  if (block == nullptr) return 0;
  const zm::DibView view = DibViewOf(*block);
  const platform::Palette* previous = nullptr;
  if (palette != nullptr) previous = dc.SelectPalette(palette, true);
  dc.SetStretchBltMode(platform::kColorOnColor);

  const int32_t w = ClampToInt32(dest.Width());
  const int32_t h = ClampToInt32(dest.Height());
  // The window's rows count from the picture's top; StretchDIBits takes them
  // in the order the picture stores them.
  const RowOrder order{picture.Height(), block->Header().TopDown()};
  const int32_t srcY = ClampToInt32(order.StoredFromTop(dest.top, dest.Height()));
  const int result = dc.StretchDIBits(dest.left, dest.top, w, h, dest.left, srcY, view);

  if (previous != nullptr) dc.SelectPalette(previous, true);
  return result;
}

}  // namespace zm
