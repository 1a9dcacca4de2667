/*
 * Turns a loaded picture into a palette and paints rectangles of it, and finds files whose names
 * differ from the request only in ASCII letter case. MakePalette builds the colours from the
 * block's header and table; PaintDibRect then takes that palette, or null to paint without
 * selecting one. The functions share no state, and a null block makes either picture function
 * return early.
 */
#include "dib/image_slot.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "dib/dib_view.h"

namespace zm {

namespace {

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z fold, whatever the locale, so accented letters must match byte for byte.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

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

// `dest` also gives the source position and size, so the picture is copied unscaled, as if its top
// left corner lay at the context's origin.
int PaintDibRect(platform::DrawingContext& dc, Rect dest, const DibBlock* block, Rect picture,
                 const platform::Palette* palette) {
  if (block == nullptr) return 0;
  const platform::DibView view = DibViewOf(*block);
  const platform::Palette* previous = nullptr;
  if (palette != nullptr) previous = dc.SelectPalette(palette, true);
  dc.SetStretchBltMode(platform::kColorOnColor);

  const int32_t w = ClampToInt32(dest.Width());
  const int32_t h = ClampToInt32(dest.Height());
  // The painter counts source rows the way the picture stores them: from the
  // bottom for bottom-up pictures, from the top for top-down ones.
  const bool topDown = HeaderHeight(*block) < 0;
  // With 480 rows and `dest` from 10 to 30, a bottom-up picture starts at stored row 450, a
  // top-down one at 10. Subtracting in 64 bits keeps an extreme `bottom` from overflowing.
  const int32_t srcY = topDown ? dest.top : ClampToInt32(picture.Height() - int64_t{dest.bottom});
  const int result = dc.StretchDIBits(dest.left, dest.top, w, h, dest.left, srcY, view);

  if (previous != nullptr) dc.SelectPalette(previous, true);
  return result;
}

std::string FindFileIgnoringCase(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path wanted(path);
  // A file merely absent leaves `ec` clear and goes on to the search; a failed check returns the
  // path unchanged.
  if (fs::exists(wanted, ec) || ec) return path;
  const std::string name = wanted.filename().string();
  if (name.empty()) return path;
  const fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  std::string best;
  // Only the last component is matched loosely. Directory order is unspecified, so among several
  // matches the smallest name wins: "A.BMP" before "a.bmp".
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (EqualIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best))
      best = candidate;
  }
  if (best.empty()) return path;
  return (wanted.has_parent_path() ? (wanted.parent_path() / best) : fs::path(best)).string();
}

}  // namespace zm
