// BMP files of any bytes, as both programs take them: loaded into a block,
// every header question asked, the palette built, and rectangles painted
// into a window's surface the way the main windows paint (whole, corners,
// hotspot-sized pieces, inverted, off the picture), with pixels outside each
// painted rectangle checked untouched.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dib/dib_file.h"
#include "dib/dib_format.h"
#include "dib/dib_view.h"
#include "picture/image_slot.h"
#include "platform/drawing_context.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr int32_t kSurfaceWidth = 40, kSurfaceHeight = 30;
constexpr zm::Pixel kUntouched = 0x123456;

void AskEverything(const zm::DibBlock& block) {
  const uint32_t held = zm::ColourTableEntriesAvailable(block);
  Check(held <= zm::HeaderColourCount(block));
  for (uint32_t i = 0; i < held + 2; ++i) (void)zm::ColourTableEntry(block, i);
  const std::span<const uint8_t> pixels = zm::PixelDataOf(block);
  Check(pixels.empty() ||
        pixels.data() + pixels.size() == block.FileBytes().data() + block.FileBytes().size());
  (void)zm::IsInfoHeader(block);
  (void)zm::ColourTableBytes(block);
  zm::DibFormat format;
  (void)zm::ReadDibFormat(block.FileBytes(), format);
}

void Paint(const zm::DibBlock& block, const platform::Palette* palette, zm::Rect dest) {
  zm::Surface surface(kSurfaceWidth, kSurfaceHeight, kUntouched);
  platform::DrawingContext dc(surface, 1, 1, nullptr);
  const zm::Rect picture{0, 0, zm::HeaderWidth(block), zm::PictureRows(block)};
  zm::PaintDibRect(dc, dest, &block, picture, palette);
  // Nothing lands outside the rectangle asked for.
  for (int32_t y = 0; y < kSurfaceHeight; ++y)
    for (int32_t x = 0; x < kSurfaceWidth; ++x)
      if (!dest.Contains({x, y})) Check(surface.At(x, y) == kUntouched);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<zm::DibBlock> block = zm::LoadBmpBytes({data, size});
  if (!block) return 0;
  AskEverything(*block);
  platform::Palette palette;
  const bool hasPalette = zm::MakePalette(&*block, palette);
  Check(!hasPalette || palette.Entries().size() <= zm::ColourTableEntriesAvailable(*block));

  const int32_t w = kSurfaceWidth, h = kSurfaceHeight;
  // Rectangles from the file's own last bytes, and the usual ones.
  FuzzedDataProvider in(data, size);
  std::vector<zm::Rect> rects = {
      {0, 0, w, h},     {0, 0, w / 2, h / 2}, {w / 2, h / 2, w, h},
      {5, 3, 17, 11},   {-8, -8, 6, 6},       {w - 4, h - 4, w + 9, h + 9},
      {20, 20, 10, 10}, {0, 0, 0, 0},         {3, 3, 4, 4}};
  for (int i = 0; i < 2; ++i) {
    auto c = [&in] { return in.ConsumeIntegralInRange<int32_t>(-64, 64); };
    rects.push_back({c(), c(), c(), c()});
  }
  for (const zm::Rect& r : rects) Paint(*block, hasPalette ? &palette : nullptr, r);
  return 0;
}
