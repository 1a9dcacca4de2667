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

// The two rules that turn differing pixels into buttons, here and nowhere
// else.
//
// Regions whose boxes have at most this many unchanged pixels between them,
// across and down, are one proposal: an outline drawn with gaps (dashed, or
// broken by a lossy save) stays one button, and a label inside its frame
// joins it anyway (their boxes overlap). Buttons that are meant to be told
// apart stand further apart than this on any menu an author can read.
inline constexpr int32_t kProposalJoinGap = 3;
// A proposal of fewer differing pixels than this, counted after joining, is
// a speck (dust from editing, or from dithering a picture to a palette), not
// a button: up to a 3 x 3 blot goes, while even the outline of a button as
// small as 8 x 8 has 28 pixels.
inline constexpr int64_t kProposalMinPixels = 10;

// The rectangles, in picture pixels counted from the top-left, left and top
// inclusive, right and bottom exclusive, as the runner tests and lights its
// hotspots: a proposal taken as a hotspot lights exactly its region. Pixels
// differ when their colours do (two palette indices of the same colour do
// not). The pictures are compared over the area both cover from the
// top-left corner, where the runner paints both; beyond it one of them has
// nothing to show. Pixels a damaged highlight picture does not hold are no
// difference (lighting leaves the normal picture there), pixels the normal
// picture does not hold count as black. Ordered from the top, then from the
// left. None when either picture is one the painter refuses.
//
// Each picture is painted a band of rows at a time into scratch rows, so
// the memory is a few rows (and, for a view without its prepared runs, an
// RLE picture's expanded plane). Where both store their rows alike (the
// same kind of rows and colour table), bands of the same bytes in both are
// passed over unpainted: most of a menu does not light up.
std::vector<Rect> ProposeHotspots(const DibView& normal, const DibView& highlight);
std::vector<Rect> ProposeHotspots(const DibBlock& normal, const DibBlock& highlight);

// Whether a stored hotspot already marks what `proposal` proposes: the
// proposal contains the stored rectangle whole, or the two share at least
// half of each (a rectangle dragged by hand around the same button, a few
// pixels off). Stored rectangles that contain no point (the all-zero
// entries among them) mark nothing. A stored hotspot far larger than the
// proposal (one that covers the whole picture, say) does not mark it.
bool IsProposalMarked(const Rect& proposal, std::span<const Rect> stored);

// `proposals` without those a stored hotspot already marks, in their order.
std::vector<Rect> UnmarkedProposals(std::span<const Rect> proposals, std::span<const Rect> stored);

}  // namespace zm
