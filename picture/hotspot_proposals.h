#pragma once
// Hotspots proposed from a menu's two pictures: the rectangles where its
// highlight picture differs from its normal picture, which is where its
// buttons light up.

#include <cstdint>
#include <span>
#include <vector>

#include "base/geometry.h"
#include "dib/dib_file.h"
#include "dib/dib_painter.h"

namespace zm {

// The rules that turn differing pixels into buttons, here and nowhere else.
// The figures come from pictures made as image editors export them: noise
// over the whole picture, JPEG round trips, 8-bit exports each with its own
// palette, dithered or not (picture/hotspot_proposals_corpus_tests.cpp).
//
// A pixel differs when some colour channel differs by more than this many
// levels: two exports of one picture with noise of up to 8 levels each
// differ by up to 16, a highlight an author means to be seen by 40 or more.
inline constexpr int32_t kProposalPixelTolerance = 20;
// ... and when, over the pixel and its eight neighbours, the mean difference
// of some channel is more than this many levels. Dithering to two palettes
// makes single pixels differ by up to 51 levels, one up and the next down,
// which cancels to 7 at most in the mean; noise of 8 levels in each gives
// 10; a lit button, a glow or a label stroke changes its neighbourhood one
// way. (A JPEG round trip's blocks reach 23 beside a glow, in patches the
// speck rule takes.) A clean picture gives its exact rectangles: pixels
// outside a button do not differ themselves.
inline constexpr int32_t kProposalMeanTolerance = 16;
// Differing pixels with at most this many unchanged pixels between them,
// across, down or both, are one proposal: an outline drawn with gaps
// (dashed, or broken by a lossy save) stays one button, and the letters of
// a label mostly join. Toolbar buttons 6 pixels apart, each with a glow of
// 2, leave 2 unchanged pixels between them and stay apart.
inline constexpr int32_t kProposalJoinGap = 1;
// A patch of touching differing pixels smaller than this is a speck (dust
// from editing, or a dither or JPEG artefact), dropped before patches are
// joined, so that specks never chain buttons together: up to a 3 x 3 blot
// goes, while even the outline of a button as small as 8 x 8 has 28 pixels.
inline constexpr int64_t kProposalMinPixels = 10;
// Pictures of more pixels than this (the area both cover) are not compared:
// the work would hold the window for more than a second on a slow machine.
inline constexpr int64_t kProposalMaxPixels = int64_t{16} * 1024 * 1024;

struct HotspotProposals {
  std::vector<Rect> rects;
  // The area both pictures cover is larger than kProposalMaxPixels; nothing
  // was compared.
  bool tooLarge = false;
};

// The rectangles, in picture pixels counted from the top-left, left and top
// inclusive, right and bottom exclusive, as the runner tests and lights its
// hotspots: a proposal taken as a hotspot lights exactly its region. Colours
// are compared after the palette lookup (two palette indices of the same
// colour do not differ). The pictures are compared over the area both cover
// from the top-left corner, where the runner paints both; beyond it one of
// them has nothing to show. Pixels a damaged highlight picture does not hold
// are no difference (lighting leaves the normal picture there), pixels the
// normal picture does not hold count as black. A label lit alone (its
// strokes differ, the button under it does not) is proposed as the button
// it sits on, found in the normal picture as the one colour around the
// label; proposals whose rectangles overlap are one. Ordered from the top,
// then from the left. None when either picture is one the painter refuses.
//
// Each picture is painted a band of rows at a time into scratch rows; the
// memory is a few rows (and, for a view without its prepared runs, an RLE
// picture's expanded plane) and the runs of differing pixels. Where both
// store their rows alike (the same kind of rows and colour table), rows and
// columns of the same bytes in both are passed over unpainted: most of a
// menu does not light up. The work grows with the pixels and the runs,
// never faster.
HotspotProposals ProposeHotspots(const DibView& normal, const DibView& highlight);
HotspotProposals ProposeHotspots(const DibBlock& normal, const DibBlock& highlight);

// Whether stored hotspots already mark what `proposal` proposes: those that
// lie mostly inside it (at least half of each) together cover at least half
// of it (a rectangle dragged by hand around the same button, a few pixels
// off, or a button marked in pieces). A stored hotspot over a small part of
// a proposal leaves it proposed: the rest of it is not marked. Stored
// rectangles that contain no point (the all-zero entries among them) mark
// nothing. A stored hotspot far larger than the proposal (one that covers
// the whole picture, say) does not mark it.
bool IsProposalMarked(const Rect& proposal, std::span<const Rect> stored);

// `proposals` without those a stored hotspot already marks, in their order.
std::vector<Rect> UnmarkedProposals(std::span<const Rect> proposals, std::span<const Rect> stored);

}  // namespace zm
