#include "picture/hotspot_proposals.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "dib/dib_view.h"
#include "dib/surface.h"

namespace zm {

namespace {

// Both pictures are painted a tile at a time: a band of rows of at most this
// many pixels, so that the two tiles stay in the processor's cache while
// they are compared, and no wider than this, so that a picture of any width
// takes no more memory. Each tile holds one more pixel on every side, the
// neighbours of its pixels, painted again with the next tile.
constexpr int64_t kTilePixels = 32768;
constexpr int32_t kMaxTileWidth = 4096;
// Pixels compared at once while looking for the next difference.
constexpr int32_t kCompareBlock = 64;

// Differing pixels [x0, x1) of row y.
struct Run {
  int32_t x0 = 0, x1 = 0;
  int32_t y = 0;
};

// Union-find over the runs, by their index.
class Sets {
 public:
  explicit Sets(size_t count) : parent_(count) {
    for (size_t i = 0; i < count; ++i) parent_[i] = static_cast<uint32_t>(i);
  }
  uint32_t Find(uint32_t i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  void Join(uint32_t a, uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<uint32_t> parent_;
};

// Joins the runs, ordered by row and then column, that have at most `gap`
// unchanged pixels between them across, down or both: with 0, the runs of a
// patch connected across edges and corners. Each run is compared with the
// runs of the `gap` + 1 rows above it that reach near its columns, found by
// a pointer that only moves right along each of those rows, and with the
// run before it in its row: the work grows with the runs times the gap.
void JoinNearRuns(std::span<const Run> runs, int32_t gap, Sets& sets) {
  struct RowRange {
    int32_t y;
    size_t begin, end, cursor;
  };
  std::vector<RowRange> above;  // the rows with runs up to gap + 1 above
  for (size_t begin = 0; begin < runs.size();) {
    const int32_t y = runs[begin].y;
    size_t end = begin;
    while (end < runs.size() && runs[end].y == y) ++end;
    std::erase_if(above, [&](const RowRange& r) { return int64_t{y} - r.y > int64_t{gap} + 1; });
    for (RowRange& r : above) r.cursor = r.begin;
    for (size_t i = begin; i < end; ++i) {
      const Run& run = runs[i];
      if (i > begin && int64_t{run.x0} - runs[i - 1].x1 <= gap)
        sets.Join(static_cast<uint32_t>(i - 1), static_cast<uint32_t>(i));
      for (RowRange& r : above) {
        while (r.cursor < r.end && int64_t{run.x0} - runs[r.cursor].x1 > gap) ++r.cursor;
        for (size_t j = r.cursor; j < r.end && int64_t{runs[j].x0} - run.x1 <= gap; ++j)
          sets.Join(static_cast<uint32_t>(j), static_cast<uint32_t>(i));
      }
    }
    above.push_back({y, begin, end, begin});
    begin = end;
  }
}

// The largest difference of one colour channel between two pixels.
int32_t ChannelDifference(Pixel a, Pixel b) {
  const int32_t r = std::abs(static_cast<int32_t>((a >> 16) & 0xFF) - int32_t((b >> 16) & 0xFF));
  const int32_t g = std::abs(static_cast<int32_t>((a >> 8) & 0xFF) - int32_t((b >> 8) & 0xFF));
  const int32_t bl = std::abs(static_cast<int32_t>(a & 0xFF) - int32_t(b & 0xFF));
  return std::max({r, g, bl});
}

// Two tiles of the same area of both pictures, one pixel larger on every
// side than the pixels they decide (where the picture reaches so far).
struct TilePair {
  const Surface& normal;
  const Surface& highlight;
  // The picture's pixel at the tile's top-left corner, and how far the
  // painted pixels reach in the tile.
  int32_t originX, originY, paintedWidth, paintedHeight;

  // Of tile column `tx`, over rows ty - 1 to ty + 1: the differences of
  // each channel summed, and the pixels summed (none outside the picture).
  std::array<int32_t, 4> ColumnSums(int32_t tx, int32_t ty) const {
    std::array<int32_t, 4> sums{};
    if (tx < 0 || tx >= paintedWidth) return sums;
    // Red and blue summed in one word, green in another: three rows of
    // levels fit in the bits between them.
    uint32_t normalRb = 0, normalG = 0, litRb = 0, litG = 0;
    for (int32_t ny = std::max(ty - 1, 0); ny <= std::min(ty + 1, paintedHeight - 1); ++ny) {
      const Pixel n = normal.Row(ny)[tx], h = highlight.Row(ny)[tx];
      normalRb += n & 0xFF00FF;
      normalG += n & 0xFF00;
      litRb += h & 0xFF00FF;
      litG += h & 0xFF00;
      ++sums[3];
    }
    sums[0] = static_cast<int32_t>(litRb & 0xFFFF) - static_cast<int32_t>(normalRb & 0xFFFF);
    sums[1] = static_cast<int32_t>(litG >> 8) - static_cast<int32_t>(normalG >> 8);
    sums[2] = static_cast<int32_t>(litRb >> 16) - static_cast<int32_t>(normalRb >> 16);
    return sums;
  }

  // Appends the runs of differing pixels of tile row `ty` among the tile
  // columns [tx0, tx1); a run that goes on from the last one (the tile to
  // the left) lengthens it. Stretches of equal pixels, most of a menu, are
  // passed over a block at a time by the library's comparison, which is as
  // fast as the processor reads.
  void AppendRuns(int32_t ty, int32_t tx0, int32_t tx1, std::vector<Run>& runs) const {
    const Pixel* a = normal.Row(ty);
    const Pixel* b = highlight.Row(ty);
    const int32_t y = originY + ty;
    // Whether the pixel at column x, whose own channels differ by more than
    // the tolerance, changes its neighbourhood one way too. Along a run of
    // such pixels, each step adds one column of sums.
    std::array<std::array<int32_t, 4>, 3> columns{};  // x - 1, x, x + 1, rotating
    std::array<int32_t, 4> sum{};
    size_t oldest = 0;
    int32_t summedAt = INT32_MIN;
    auto meanDiffers = [&](int32_t x) {
      if (x == summedAt + 1) {
        const std::array<int32_t, 4> added = ColumnSums(x + 1, ty);
        for (size_t c = 0; c < 4; ++c) sum[c] += added[c] - columns[oldest][c];
        columns[oldest] = added;
        oldest = (oldest + 1) % 3;
      } else {
        columns = {ColumnSums(x - 1, ty), ColumnSums(x, ty), ColumnSums(x + 1, ty)};
        for (size_t c = 0; c < 4; ++c) sum[c] = columns[0][c] + columns[1][c] + columns[2][c];
        oldest = 0;
      }
      summedAt = x;
      const int32_t limit = kProposalMeanTolerance * sum[3];
      return std::abs(sum[0]) > limit || std::abs(sum[1]) > limit || std::abs(sum[2]) > limit;
    };
    for (int32_t x = tx0; x < tx1;) {
      if (a[x] == b[x]) {
        // Past a few equal pixels, a stretch of them is likely.
        const int32_t few = std::min(x + 8, tx1);
        while (x < few && a[x] == b[x]) ++x;
        if (x < few) continue;
        while (x + kCompareBlock <= tx1 &&
               std::memcmp(a + x, b + x, sizeof(Pixel) * kCompareBlock) == 0)
          x += kCompareBlock;
        while (x < tx1 && a[x] == b[x]) ++x;
        continue;
      }
      const bool differs =
          ChannelDifference(a[x], b[x]) > kProposalPixelTolerance && meanDiffers(x);
      if (differs) {
        const int32_t px = originX + x;
        if (!runs.empty() && runs.back().y == y && runs.back().x1 == px)
          ++runs.back().x1;
        else
          runs.push_back({px, px + 1, y});
      }
      ++x;
    }
  }
};

// A view whose format and expanded runs are worked out once: each tile's
// paint then takes them from here instead of working them out again.
struct PreparedView {
  std::optional<PreparedDib> local;
  DibView view;

  explicit PreparedView(const DibView& dib) : view(dib) {
    if (view.prepared != nullptr) return;
    local = PrepareDib(ParseDibHeader(dib.info), dib.info, dib.bits, kMaxPictureBytes);
    view.prepared = &*local;
  }
  const DibFormat* Format() const {
    return view.prepared->refusal == DibRefusal::kAccepted ? &view.prepared->format : nullptr;
  }
  // Whether a paint sets every pixel: RLE runs may skip pixels, and a
  // truncated picture holds only its first rows.
  bool PaintsEveryPixel() const {
    const DibFormat& f = view.prepared->format;
    return f.encoding == DibEncoding::kRows && f.stride != 0 &&
           view.bits.size() / f.stride >= static_cast<uint64_t>(f.height);
  }
  // The stored bytes of a row counted from the top; only of a picture that
  // paints every pixel.
  const uint8_t* StoredRow(int64_t top) const {
    const DibFormat& f = view.prepared->format;
    return view.bits.data() + static_cast<uint64_t>(f.Order().StoredFromTop(top)) * f.stride;
  }
  // Columns [x0, x0 + width) of rows [top, top + rows) counted from the top,
  // to the tile's top-left corner.
  void PaintTile(Surface& tile, int32_t x0, int32_t width, int64_t top, int32_t rows) const {
    const int64_t srcY = view.prepared->format.Order().StoredFromTop(top, rows);
    StretchDibBits(tile, 0, 0, width, rows, x0, static_cast<int32_t>(srcY), view);
  }
};

// Whether two pictures' stored rows turn into colours alike, so that rows
// of equal bytes are rows of equal colours (the converse need not hold: two
// indices may have one colour).
bool SameRowCoding(const DibFormat& a, const DibFormat& b) {
  if (a.encoding != DibEncoding::kRows || b.encoding != DibEncoding::kRows ||
      a.rowKind != b.rowKind || a.bitsPerPixel != b.bitsPerPixel)
    return false;
  switch (a.rowKind) {
    case RowKind::kIndexed1:
    case RowKind::kIndexed4:
    case RowKind::kIndexed8:
      return a.colours == b.colours;
    case RowKind::kMasked16:
    case RowKind::kMasked32:
      return a.red.mask == b.red.mask && a.green.mask == b.green.mask && a.blue.mask == b.blue.mask;
    case RowKind::kBgr24:
    case RowKind::kXrgb32:
      return true;
  }
  return false;
}

// Beyond this many proposals the pictures are no menu: they are not looked
// into further (labels, overlapping boxes), which takes time for each pair.
constexpr size_t kMostProposalsLookedInto = 1000;
// How far a button's fill may vary, in levels of a channel, around the label
// lit on it: the noise and the dithering of its export.
constexpr int32_t kButtonFillTolerance = 20;

// The median of each channel, by counting its levels.
Pixel MedianColour(std::span<const Pixel> pixels) {
  std::array<std::array<uint32_t, 256>, 3> counts{};
  for (const Pixel p : pixels)
    for (size_t c = 0; c < 3; ++c) ++counts[c][(p >> (8 * c)) & 0xFF];
  Pixel median = 0;
  for (size_t c = 0; c < 3; ++c) {
    size_t level = 0;
    for (size_t seen = 0; level < 255 && (seen += counts[c][level]) <= pixels.size() / 2;) ++level;
    median |= static_cast<Pixel>(level) << (8 * c);
  }
  return median;
}

// Where only a label lights up (the pixels of `box` that differ, `runs`,
// are its strokes, and the unchanged pixels between them have the colour
// around the box), the button it sits on: the area of the label's
// surroundings in the normal picture, which ends before the picture around
// the label does. None for anything else: a lit fill, a glow around a
// button, a label on the page itself.
std::optional<Rect> ButtonAroundLabel(const PreparedView& normal, const Rect& picture,
                                      const Rect& box, std::span<const Run> runs,
                                      int64_t& pixelsLeft) {
  const uint64_t area = static_cast<uint64_t>(box.Width()) * static_cast<uint64_t>(box.Height());
  uint64_t changed = 0;
  for (const Run& run : runs) changed += static_cast<uint64_t>(run.x1 - run.x0);
  if (changed * 10 > area * 8) return std::nullopt;  // a lit fill
  const Rect around = Inflated(box, 1);
  if (Intersection(picture, around) != around) return std::nullopt;

  // First the ring around the label, of one colour, the button's, and the
  // unchanged pixels between the strokes, of the same colour.
  const auto aw = static_cast<int32_t>(around.Width()), ah = static_cast<int32_t>(around.Height());
  Surface near(aw, ah);
  normal.PaintTile(near, around.left, aw, around.top, ah);
  std::vector<Pixel> ring;
  for (int32_t x = 0; x < aw; ++x) ring.insert(ring.end(), {near.At(x, 0), near.At(x, ah - 1)});
  for (int32_t y = 1; y < ah - 1; ++y) ring.insert(ring.end(), {near.At(0, y), near.At(aw - 1, y)});
  const Pixel fill = MedianColour(ring);
  const auto offFill = std::ranges::count_if(
      ring, [&](Pixel p) { return ChannelDifference(p, fill) > kButtonFillTolerance; });
  if (offFill * 4 > static_cast<int64_t>(ring.size())) return std::nullopt;  // a patterned page
  std::vector<uint8_t> lit(static_cast<size_t>(area), 0);
  for (const Run& run : runs)
    for (int32_t x = run.x0; x < run.x1; ++x)
      lit[static_cast<size_t>((run.y - box.top) * box.Width() + (x - box.left))] = 1;
  std::vector<Pixel> inside;
  for (int32_t y = 1; y < ah - 1; ++y)
    for (int32_t x = 1; x < aw - 1; ++x)
      if (lit[static_cast<size_t>((y - 1) * box.Width() + (x - 1))] == 0)
        inside.push_back(near.At(x, y));
  if (inside.size() * 10 < area * 2) return std::nullopt;
  if (ChannelDifference(MedianColour(inside), fill) > kProposalPixelTolerance) return std::nullopt;

  const int64_t reach = 3 * std::max(box.Width(), box.Height());
  const auto clampTo = [](int64_t v, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, low, high));
  };
  const Rect window{
      clampTo(box.left - reach, 0, picture.right), clampTo(box.top - reach, 0, picture.bottom),
      clampTo(box.right + reach, 0, picture.right), clampTo(box.bottom + reach, 0, picture.bottom)};
  if (window.Width() * window.Height() > pixelsLeft) return std::nullopt;
  pixelsLeft -= window.Width() * window.Height();
  const auto w = static_cast<int32_t>(window.Width()), h = static_cast<int32_t>(window.Height());
  Surface pixels(w, h);
  normal.PaintTile(pixels, window.left, w, window.top, h);
  auto at = [&](int32_t x, int32_t y) { return pixels.Row(y - window.top)[x - window.left]; };

  // The fill's extent, from the ring, across edges.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<Point> todo;
  auto visit = [&](int32_t x, int32_t y) {
    uint8_t& s = seen[static_cast<size_t>(y - window.top) * static_cast<size_t>(w) +
                      static_cast<size_t>(x - window.left)];
    if (s != 0 || ChannelDifference(at(x, y), fill) > kButtonFillTolerance) return;
    s = 1;
    todo.push_back({x, y});
  };
  for (int32_t x = around.left; x < around.right; ++x) {
    visit(x, around.top);
    visit(x, around.bottom - 1);
  }
  for (int32_t y = box.top; y < box.bottom; ++y) {
    visit(around.left, y);
    visit(around.right - 1, y);
  }
  std::vector<int32_t> perColumn(static_cast<size_t>(w), 0), perRow(static_cast<size_t>(h), 0);
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    if (p.x == window.left || p.y == window.top || p.x == window.right - 1 ||
        p.y == window.bottom - 1)
      return std::nullopt;  // the page, not a button
    ++perColumn[static_cast<size_t>(p.x - window.left)];
    ++perRow[static_cast<size_t>(p.y - window.top)];
    visit(p.x - 1, p.y);
    visit(p.x + 1, p.y);
    visit(p.x, p.y - 1);
    visit(p.x, p.y + 1);
  }
  // Where the page beside the button is near its colour, the fill seeps out
  // a few pixels at a time; the button's own rows and columns are full but
  // for its rounded corners.
  auto span = [](const std::vector<int32_t>& counts, int32_t origin) {
    const int32_t most = *std::ranges::max_element(counts);
    int32_t low = 0, high = static_cast<int32_t>(counts.size());
    while (low < high && counts[static_cast<size_t>(low)] * 4 < most) ++low;
    while (high > low && counts[static_cast<size_t>(high - 1)] * 4 < most) --high;
    return std::pair(origin + low, origin + high);
  };
  const auto [left, right] = span(perColumn, window.left);
  const auto [top, bottom] = span(perRow, window.top);
  const Rect button = BoundingUnion(box, {left, top, right, bottom});
  // A button is filled: on a patterned page the colour is found in patches.
  int64_t filled = 0;
  for (int32_t y = button.top; y < button.bottom; ++y)
    for (int32_t x = button.left; x < button.right; ++x)
      filled += seen[static_cast<size_t>(y - window.top) * static_cast<size_t>(w) +
                     static_cast<size_t>(x - window.left)];
  if (filled * 2 < button.Width() * button.Height() - static_cast<int64_t>(changed))
    return std::nullopt;
  return button;
}

// The boxes, those that overlap taken together until none do: a label
// inside its frame, the words of one label grown to its button, an outline
// broken where the page happens to have the lit colour.
std::vector<Rect> MergeOverlapping(std::vector<Rect> boxes) {
  for (bool merged = true; merged;) {
    merged = false;
    std::vector<Rect> kept;
    for (const Rect& box : boxes) {
      Rect whole = box;
      for (Rect& k : kept)
        if (!Intersection(k, whole).IsEmpty()) {
          whole = BoundingUnion(whole, k);
          k = Rect{};
          merged = true;
        }
      std::erase_if(kept, [](const Rect& k) { return k.IsEmpty(); });
      kept.push_back(whole);
    }
    boxes = std::move(kept);
  }
  return boxes;
}

}  // namespace

HotspotProposals ProposeHotspots(const DibView& normalView, const DibView& highlightView) {
  const PreparedView normal(normalView), highlight(highlightView);
  const DibFormat* normalFormat = normal.Format();
  const DibFormat* highlightFormat = highlight.Format();
  if (normalFormat == nullptr || highlightFormat == nullptr) return {};
  const int32_t width = std::min(normalFormat->width, highlightFormat->width);
  const int64_t height =
      std::min({normalFormat->height, highlightFormat->height, int64_t{INT32_MAX} - 1});
  if (width <= 0 || height <= 0) return {};
  if (int64_t{width} * height > kProposalMaxPixels) return {.rects = {}, .tooLarge = true};

  // Each tile decides the pixels of up to kMaxTileWidth columns and of a band
  // of rows, and holds one more pixel on every side.
  const int32_t tileWidth = std::min(width, kMaxTileWidth);
  const auto bandRows =
      static_cast<int32_t>(std::clamp<int64_t>(kTilePixels / tileWidth, 1, height));
  Surface normalTile(tileWidth + 2, bandRows + 2), highlightTile(tileWidth + 2, bandRows + 2);
  const bool normalWhole = normal.PaintsEveryPixel();
  const bool highlightWhole = highlight.PaintsEveryPixel();

  // Where both pictures store their rows alike, rows of the same bytes in
  // both are passed over without painting: a pixel differs only where it
  // differs itself, and most of a menu does not light up.
  const bool compareStored =
      normalWhole && highlightWhole && SameRowCoding(*normalFormat, *highlightFormat);
  const size_t storedBytes = static_cast<size_t>(
      (uint64_t{static_cast<uint32_t>(width)} * normalFormat->bitsPerPixel + 7) / 8);
  // The columns [left, right) of row y whose stored bytes differ, from the
  // first differing byte to the last.
  auto differingColumns = [&](int64_t y) {
    const uint8_t* a = normal.StoredRow(y);
    const uint8_t* b = highlight.StoredRow(y);
    if (std::memcmp(a, b, storedBytes) == 0) return std::pair(0, 0);
    size_t low = 0, high = storedBytes;
    while (low + kCompareBlock <= high && std::memcmp(a + low, b + low, kCompareBlock) == 0)
      low += kCompareBlock;
    while (low < high && a[low] == b[low]) ++low;
    while (high >= low + kCompareBlock &&
           std::memcmp(a + high - kCompareBlock, b + high - kCompareBlock, kCompareBlock) == 0)
      high -= kCompareBlock;
    while (high > low && a[high - 1] == b[high - 1]) --high;
    const uint32_t bits = normalFormat->bitsPerPixel;
    return std::pair(static_cast<int32_t>(low * 8 / bits),
                     static_cast<int32_t>(std::min<uint64_t>((high * 8 + bits - 1) / bits, width)));
  };

  std::vector<Run> runs;
  std::vector<std::vector<Run>> bandRuns(static_cast<size_t>(bandRows));
  for (int64_t top = 0; top < height; top += bandRows) {
    // The rows and columns of the band decided: where both store their rows
    // alike, from the first to the last whose bytes differ.
    int64_t first = top, end = std::min<int64_t>(top + bandRows, height);
    int32_t left = 0, right = width;
    if (compareStored) {
      const int64_t bandEnd = end;
      first = end = -1;
      left = width;
      right = 0;
      for (int64_t y = top; y < bandEnd; ++y) {
        const auto [l, r] = differingColumns(y);
        if (l >= r) continue;
        if (first < 0) first = y;
        end = y + 1;
        left = std::min(left, l);
        right = std::max(right, r);
      }
      if (first < 0) continue;
    }
    const auto rows = static_cast<int32_t>(end - first);
    for (std::vector<Run>& r : bandRuns) r.clear();
    const int64_t paintTop = std::max<int64_t>(first - 1, 0);
    const auto paintRows = static_cast<int32_t>(std::min<int64_t>(end + 1, height) - paintTop);
    const auto firstRow = static_cast<int32_t>(first - paintTop);
    for (int32_t x0 = left; x0 < right; x0 += tileWidth) {
      const int32_t w = std::min(tileWidth, right - x0);
      const int32_t paintLeft = std::max(x0 - 1, 0);
      const int32_t paintWidth = std::min(x0 + w + 1, width) - paintLeft;
      for (int32_t r = 0; !normalWhole && r < paintRows; ++r)
        std::fill_n(normalTile.Row(r), paintWidth, 0);
      normal.PaintTile(normalTile, paintLeft, paintWidth, paintTop, paintRows);
      for (int32_t r = 0; !highlightWhole && r < paintRows; ++r)
        std::copy_n(normalTile.Row(r), paintWidth, highlightTile.Row(r));
      highlight.PaintTile(highlightTile, paintLeft, paintWidth, paintTop, paintRows);
      const TilePair tiles{normalTile, highlightTile, paintLeft, static_cast<int32_t>(paintTop),
                           paintWidth, paintRows};
      const int32_t tx0 = x0 - paintLeft;
      for (int32_t r = 0; r < rows; ++r)
        tiles.AppendRuns(firstRow + r, tx0, tx0 + w, bandRuns[static_cast<size_t>(r)]);
    }
    for (const std::vector<Run>& r : bandRuns) runs.insert(runs.end(), r.begin(), r.end());
  }

  // Specks go before anything is joined, so that they never chain buttons.
  {
    Sets patches(runs.size());
    JoinNearRuns(runs, 0, patches);
    std::vector<int64_t> pixels(runs.size(), 0);
    for (size_t i = 0; i < runs.size(); ++i)
      pixels[patches.Find(static_cast<uint32_t>(i))] += runs[i].x1 - runs[i].x0;
    size_t kept = 0;
    for (size_t i = 0; i < runs.size(); ++i)
      if (pixels[patches.Find(static_cast<uint32_t>(i))] >= kProposalMinPixels)
        runs[kept++] = runs[i];
    runs.resize(kept);
  }

  Sets buttons(runs.size());
  JoinNearRuns(runs, kProposalJoinGap, buttons);
  // Each proposal's box and runs, the runs in their order.
  std::vector<int32_t> proposalOf(runs.size(), -1);
  std::vector<Rect> boxes;
  std::vector<size_t> runStart;
  for (size_t i = 0; i < runs.size(); ++i) {
    const uint32_t root = buttons.Find(static_cast<uint32_t>(i));
    if (proposalOf[root] < 0) {
      proposalOf[root] = static_cast<int32_t>(boxes.size());
      boxes.emplace_back();
      runStart.push_back(0);
    }
    proposalOf[i] = proposalOf[root];
    Rect& box = boxes[static_cast<size_t>(proposalOf[i])];
    box = BoundingUnion(box, {runs[i].x0, runs[i].y, runs[i].x1, runs[i].y + 1});
    ++runStart[static_cast<size_t>(proposalOf[i])];
  }
  HotspotProposals proposals;
  if (boxes.size() > kMostProposalsLookedInto) {
    proposals.rects = std::move(boxes);
  } else {
    // Runs grouped by proposal, for the labels below.
    size_t next = 0;
    for (size_t& start : runStart) start = std::exchange(next, next + start);
    runStart.push_back(next);
    std::vector<Run> grouped(runs.size());
    std::vector<size_t> fill(runStart.begin(), runStart.end() - 1);
    for (size_t i = 0; i < runs.size(); ++i)
      grouped[fill[static_cast<size_t>(proposalOf[i])]++] = runs[i];
    const Rect picture{0, 0, width, static_cast<int32_t>(height)};
    // The pixels looked at around labels, all told, are at most four times
    // the picture's: the work stays linear however many labels there are.
    int64_t pixelsLeft = 4 * int64_t{width} * height;
    std::vector<Rect> buttons;
    for (size_t p = 0; p < boxes.size(); ++p) {
      // The next word of a label on a button found already joins it anyway.
      if (std::ranges::any_of(buttons,
                              [&](const Rect& b) { return Intersection(b, boxes[p]) == boxes[p]; }))
        continue;
      const std::span<const Run> own(grouped.data() + runStart[p], runStart[p + 1] - runStart[p]);
      if (const std::optional<Rect> button =
              ButtonAroundLabel(normal, picture, boxes[p], own, pixelsLeft)) {
        boxes[p] = *button;
        buttons.push_back(*button);
      }
    }
    proposals.rects = MergeOverlapping(std::move(boxes));
  }
  std::ranges::sort(proposals.rects, {},
                    [](const Rect& r) { return std::tuple(r.top, r.left, r.bottom, r.right); });
  return proposals;
}

HotspotProposals ProposeHotspots(const DibBlock& normal, const DibBlock& highlight) {
  return ProposeHotspots(DibViewOf(normal), DibViewOf(highlight));
}

namespace {

uint64_t Area(const Rect& r) {
  return r.IsEmpty() ? 0 : static_cast<uint64_t>(r.Width()) * static_cast<uint64_t>(r.Height());
}

// The area of `within` that the union of `rects` covers, by the grid their
// edges make (a menu holds at most a few dozen hotspots).
uint64_t CoveredArea(const Rect& within, std::span<const Rect> rects) {
  std::vector<int32_t> xs, ys;
  for (const Rect& r : rects) {
    const Rect part = Intersection(r, within);
    if (part.IsEmpty()) continue;
    xs.insert(xs.end(), {part.left, part.right});
    ys.insert(ys.end(), {part.top, part.bottom});
  }
  std::ranges::sort(xs);
  std::ranges::sort(ys);
  uint64_t area = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      const Rect cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
      if (cell.IsEmpty()) continue;
      for (const Rect& r : rects)
        if (r.Contains({cell.left, cell.top})) {
          area += Area(cell);
          break;
        }
    }
  return area;
}

}  // namespace

bool IsProposalMarked(const Rect& proposal, std::span<const Rect> stored) {
  std::vector<Rect> inside;
  for (const Rect& hotspot : stored) {
    // At least half of it inside the proposal: 2 * shared >= area, without overflow.
    const uint64_t shared = Area(Intersection(proposal, hotspot));
    if (shared != 0 && shared >= Area(hotspot) - shared) inside.push_back(hotspot);
  }
  const uint64_t covered = CoveredArea(proposal, inside);
  return covered != 0 && covered >= Area(proposal) - covered;
}

std::vector<Rect> UnmarkedProposals(std::span<const Rect> proposals, std::span<const Rect> stored) {
  std::vector<Rect> unmarked;
  for (const Rect& proposal : proposals)
    if (!IsProposalMarked(proposal, stored)) unmarked.push_back(proposal);
  return unmarked;
}

}  // namespace zm
