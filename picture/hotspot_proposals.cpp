#include "picture/hotspot_proposals.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <tuple>

#include "dib/dib_view.h"
#include "dib/surface.h"

namespace zm {

namespace {

// Both pictures are painted a tile at a time: a band of rows of at most this
// many pixels, so that the two tiles stay in the processor's cache while
// they are compared, and no wider than this, so that a picture of any width
// takes no more memory.
constexpr int64_t kTilePixels = 16384;
constexpr int32_t kMaxTileWidth = 4096;
// Pixels compared at once while looking for the next difference.
constexpr int32_t kCompareBlock = 64;

// Differing pixels [x0, x1) of one row, and the region they belong to.
struct Run {
  int32_t x0 = 0, x1 = 0;
  int32_t label = -1;
};

struct Region {
  Rect box;
  int64_t pixels = 0;
};

Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Absorb(Region& into, const Region& from) {
  into.box = Union(into.box, from.box);
  into.pixels += from.pixels;
}

// Joins the runs of differing pixels, row by row, into regions connected
// across edges and corners. Only the regions the last row reaches stay open,
// each under a label numbered afresh for every row; the memory is that of
// two rows of runs and the regions found.
class RegionLabeller {
 public:
  // The runs of row `y`, left to right and apart; rows come from the top.
  void AddRow(int32_t y, std::vector<Run>& runs) {
    size_t p = 0;
    for (Run& run : runs) {
      // Runs of the row above touch this one when they reach its columns or
      // the columns diagonally beside them.
      while (p < previous_.size() && previous_[p].x1 < run.x0) ++p;
      int32_t label = -1;
      for (size_t q = p; q < previous_.size() && previous_[q].x0 <= run.x1; ++q) {
        const int32_t root = Find(previous_[q].label);
        label = label < 0 ? root : Join(label, root);
      }
      if (label < 0) {
        label = static_cast<int32_t>(parent_.size());
        parent_.push_back(label);
        regions_.push_back({{run.x0, y, run.x1, y + 1}, 0});
      }
      Region& region = regions_[static_cast<size_t>(label)];
      region.box = Union(region.box, {run.x0, y, run.x1, y + 1});
      region.pixels += run.x1 - run.x0;
      run.label = label;
    }
    Renumber(runs);
    previous_.swap(runs);
  }

  // The regions of the picture, once its last row was added.
  std::vector<Region> Finish() {
    std::vector<Run> none;
    Renumber(none);
    previous_.clear();
    return std::move(done_);
  }

 private:
  int32_t Find(int32_t label) {
    while (parent_[static_cast<size_t>(label)] != label) {
      int32_t& up = parent_[static_cast<size_t>(label)];
      up = parent_[static_cast<size_t>(up)];
      label = up;
    }
    return label;
  }

  // Two roots; the one that stays root.
  int32_t Join(int32_t a, int32_t b) {
    if (a == b) return a;
    parent_[static_cast<size_t>(b)] = a;
    Absorb(regions_[static_cast<size_t>(a)], regions_[static_cast<size_t>(b)]);
    return a;
  }

  // Labels the regions `runs` reach afresh from 0; every other region is done.
  void Renumber(std::vector<Run>& runs) {
    if (parent_.empty()) return;
    renumber_.assign(parent_.size(), -1);
    nextParent_.clear();
    nextRegions_.clear();
    for (Run& run : runs) {
      const auto root = static_cast<size_t>(Find(run.label));
      if (renumber_[root] < 0) {
        renumber_[root] = static_cast<int32_t>(nextRegions_.size());
        nextParent_.push_back(renumber_[root]);
        nextRegions_.push_back(regions_[root]);
      }
      run.label = renumber_[root];
    }
    for (size_t i = 0; i < parent_.size(); ++i)
      if (parent_[i] == static_cast<int32_t>(i) && renumber_[i] < 0) done_.push_back(regions_[i]);
    parent_.swap(nextParent_);
    regions_.swap(nextRegions_);
  }

  std::vector<Run> previous_;
  std::vector<int32_t> parent_;  // by label
  std::vector<Region> regions_;  // by label; what a root's region holds
  std::vector<int32_t> renumber_, nextParent_;
  std::vector<Region> nextRegions_;
  std::vector<Region> done_;
};

// Appends the runs of pixels where `a` and `b` differ among the `width`
// pixels from column `x0` on; a run that goes on from the last one (the
// tile to the left) lengthens it. Stretches without a difference, most of
// a menu, are passed over a block at a time by the library's comparison,
// which is as fast as the processor reads.
void AppendDifferingRuns(const Pixel* a, const Pixel* b, int32_t width, int32_t x0,
                         std::vector<Run>& runs) {
  if (std::memcmp(a, b, sizeof(Pixel) * static_cast<size_t>(width)) == 0) return;
  int32_t x = 0;
  for (;;) {
    while (x + kCompareBlock <= width &&
           std::memcmp(a + x, b + x, sizeof(Pixel) * kCompareBlock) == 0)
      x += kCompareBlock;
    while (x < width && a[x] == b[x]) ++x;
    if (x >= width) return;
    const int32_t start = x;
    while (x < width && a[x] != b[x]) ++x;
    if (!runs.empty() && runs.back().x1 == x0 + start)
      runs.back().x1 = x0 + x;
    else
      runs.push_back({x0 + start, x0 + x});
  }
}

// Unchanged pixels between two boxes across (or down): below 0 where they
// overlap.
int64_t Apart(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
  return std::max(int64_t{bLow} - aHigh, int64_t{aLow} - bHigh);
}

bool Near(const Rect& a, const Rect& b) {
  return Apart(a.left, a.right, b.left, b.right) <= kProposalJoinGap &&
         Apart(a.top, a.bottom, b.top, b.bottom) <= kProposalJoinGap;
}

// Joins regions whose boxes are near each other until no two are. Sorted by
// their tops, a box meets only those that start above its bottom and the gap.
void JoinNearRegions(std::vector<Region>& regions) {
  for (bool joined = true; joined;) {
    joined = false;
    std::ranges::sort(regions, {}, [](const Region& r) { return r.box.top; });
    std::vector<bool> gone(regions.size(), false);
    for (size_t i = 0; i < regions.size(); ++i) {
      if (gone[i]) continue;
      Region& region = regions[i];
      for (size_t j = i + 1; j < regions.size() &&
                             int64_t{regions[j].box.top} - region.box.bottom <= kProposalJoinGap;
           ++j) {
        if (gone[j] || !Near(region.box, regions[j].box)) continue;
        Absorb(region, regions[j]);
        gone[j] = true;
        joined = true;
      }
    }
    size_t kept = 0;
    for (size_t i = 0; i < regions.size(); ++i)
      if (!gone[i]) regions[kept++] = regions[i];
    regions.resize(kept);
  }
}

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

}  // namespace

std::vector<Rect> ProposeHotspots(const DibView& normalView, const DibView& highlightView) {
  const PreparedView normal(normalView), highlight(highlightView);
  const DibFormat* normalFormat = normal.Format();
  const DibFormat* highlightFormat = highlight.Format();
  if (normalFormat == nullptr || highlightFormat == nullptr) return {};
  const int32_t width = std::min(normalFormat->width, highlightFormat->width);
  const int64_t height =
      std::min({normalFormat->height, highlightFormat->height, int64_t{INT32_MAX} - 1});
  if (width <= 0 || height <= 0) return {};

  const int32_t tileWidth = std::min(width, kMaxTileWidth);
  const auto bandRows =
      static_cast<int32_t>(std::clamp<int64_t>(kTilePixels / tileWidth, 1, height));
  Surface normalTile(tileWidth, bandRows), highlightTile(tileWidth, bandRows);
  const bool normalWhole = normal.PaintsEveryPixel();
  const bool highlightWhole = highlight.PaintsEveryPixel();

  // Where both pictures store their rows alike, a band whose rows hold the
  // same bytes in both is passed over without painting: most of a menu
  // does not light up.
  const bool compareStored =
      normalWhole && highlightWhole && SameRowCoding(*normalFormat, *highlightFormat);
  const size_t storedBytes = static_cast<size_t>(
      (uint64_t{static_cast<uint32_t>(width)} * normalFormat->bitsPerPixel + 7) / 8);
  auto sameStoredRows = [&](int64_t top, int32_t rows) {
    for (int64_t y = top; y < top + rows; ++y)
      if (std::memcmp(normal.StoredRow(y), highlight.StoredRow(y), storedBytes) != 0) return false;
    return true;
  };

  std::vector<std::vector<Run>> bandRuns(static_cast<size_t>(bandRows));
  RegionLabeller labeller;
  for (int64_t top = 0; top < height; top += bandRows) {
    const auto rows = static_cast<int32_t>(std::min<int64_t>(bandRows, height - top));
    for (std::vector<Run>& runs : bandRuns) runs.clear();
    if (compareStored && sameStoredRows(top, rows)) {
      for (int32_t r = 0; r < rows; ++r)
        labeller.AddRow(static_cast<int32_t>(top + r), bandRuns[static_cast<size_t>(r)]);
      continue;
    }
    for (int32_t x0 = 0; x0 < width; x0 += tileWidth) {
      const int32_t w = std::min(tileWidth, width - x0);
      for (int32_t r = 0; !normalWhole && r < rows; ++r) std::fill_n(normalTile.Row(r), w, 0);
      normal.PaintTile(normalTile, x0, w, top, rows);
      for (int32_t r = 0; !highlightWhole && r < rows; ++r)
        std::copy_n(normalTile.Row(r), w, highlightTile.Row(r));
      highlight.PaintTile(highlightTile, x0, w, top, rows);
      for (int32_t r = 0; r < rows; ++r)
        AppendDifferingRuns(normalTile.Row(r), highlightTile.Row(r), w, x0,
                            bandRuns[static_cast<size_t>(r)]);
    }
    for (int32_t r = 0; r < rows; ++r)
      labeller.AddRow(static_cast<int32_t>(top + r), bandRuns[static_cast<size_t>(r)]);
  }

  std::vector<Region> regions = labeller.Finish();
  JoinNearRegions(regions);
  std::vector<Rect> proposals;
  for (const Region& region : regions)
    if (region.pixels >= kProposalMinPixels) proposals.push_back(region.box);
  std::ranges::sort(proposals, {},
                    [](const Rect& r) { return std::tuple(r.top, r.left, r.bottom, r.right); });
  return proposals;
}

std::vector<Rect> ProposeHotspots(const DibBlock& normal, const DibBlock& highlight) {
  return ProposeHotspots(DibViewOf(normal), DibViewOf(highlight));
}

namespace {

uint64_t Area(const Rect& r) {
  return r.IsEmpty() ? 0 : static_cast<uint64_t>(r.Width()) * static_cast<uint64_t>(r.Height());
}

bool ContainsWhole(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

bool IsProposalMarked(const Rect& proposal, std::span<const Rect> stored) {
  for (const Rect& hotspot : stored) {
    if (hotspot.IsEmpty()) continue;
    if (ContainsWhole(proposal, hotspot)) return true;
    const Rect shared{std::max(proposal.left, hotspot.left), std::max(proposal.top, hotspot.top),
                      std::min(proposal.right, hotspot.right),
                      std::min(proposal.bottom, hotspot.bottom)};
    // At least half of each: 2 * shared >= area, without overflow.
    const uint64_t both = Area(shared);
    if (both != 0 && both >= Area(proposal) - both && both >= Area(hotspot) - both) return true;
  }
  return false;
}

std::vector<Rect> UnmarkedProposals(std::span<const Rect> proposals, std::span<const Rect> stored) {
  std::vector<Rect> unmarked;
  for (const Rect& proposal : proposals)
    if (!IsProposalMarked(proposal, stored)) unmarked.push_back(proposal);
  return unmarked;
}

}  // namespace zm
