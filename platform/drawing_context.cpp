/*
 * Draws pictures, shapes, text and icons straight into a window's pixel surface and tells the
 * window which area changed. A drawing call first asks whether the window is on screen, then
 * writes its pixels and passes the touched rectangle to Painted, which forwards the visible part
 * to the callback. Shapes, labels and icons are limited to Drawable, the surface cut by an
 * optional clip. Measuring and drawing of text share the same glyph and box helpers, so a measured
 * label matches the drawn one.
 */
#include "platform/drawing_context.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clamp.h"
#include "platform/digit_font.h"

namespace platform {

namespace {

// Right and bottom computed in 64 bits: callers pass untrusted sizes.
zm::Rect RectOfSize(int32_t x, int32_t y, int64_t w, int64_t h) {
  // With x = 100 and w = 2147483647 the sum does not fit in 32 bits, so right becomes 2147483647
  // instead of wrapping to a negative value.
  return {x, y, zm::ClampToInt32(int64_t{x} + w), zm::ClampToInt32(int64_t{y} + h)};
}

}  // namespace

// The stock palette is selected from the start, so the first successful SelectPalette has a
// previous palette to return and null can only mean refusal.
DrawingContext::DrawingContext(zm::Surface& surface, uint32_t identity, uintptr_t handle,
                               PaintedFn painted, OnScreenFn onScreen)
    : surface_(surface),
      identity_(identity),
      handle_(handle),
      painted_(std::move(painted)),
      onScreen_(std::move(onScreen)),
      selected_(&StockPalette()) {}

// Built on first use and kept until the program ends, so pointers to it, such as the initial
// selection, stay valid.
const Palette& DrawingContext::StockPalette() {
  // The twenty static colours every palette device reserves.
  static const Palette stock = [] {
    static constexpr uint8_t kColours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<PaletteEntry> entries;
    for (const auto& c : kColours) entries.push_back({c[0], c[1], c[2], 0});
    Palette p;
    p.CreatePalette(Palette::kVersion, std::move(entries));
    return p;
  }();
  return stock;
}

// A null or uncreated palette is refused with null and the selection stays as it was. Only the
// pointer is stored, so the palette must outlive its selection.
const Palette* DrawingContext::SelectPalette(const Palette* palette, bool /*forceBackground*/) {
  if (palette == nullptr || !palette->IsCreated()) return nullptr;
  const Palette* previous = selected_;
  selected_ = palette;
  return previous;
}

uint32_t DrawingContext::RealizePalette() {
  return 0;
}

int DrawingContext::StretchDIBits(int32_t destX, int32_t destY, int32_t width, int32_t height,
                                  int32_t srcX, int32_t srcY, const zm::DibView& dib) {
  // Off screen, the line count comes from the other helper and no area is reported, so callers
  // still get a result to test.
  if (!OnScreen())
    return zm::StretchDibBitsLines(surface_, destX, destY, width, height, srcX, srcY, dib);
  int lines = zm::StretchDibBits(surface_, destX, destY, width, height, srcX, srcY, dib);
  if (lines > 0) Painted(RectOfSize(destX, destY, width, height));
  return lines;
}

void DrawingContext::Rectangle(zm::Rect rect) {
  if (!OnScreen()) return;
  // Corners may come in either order; after the swaps left <= right and top <= bottom.
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  if (rect.IsEmpty()) return;
  // The pen draws inside the rectangle: the outline is the outermost ring of
  // pixels left..right-1, top..bottom-1; the brush fills what it encloses.
  FillRectNoReport(rect, zm::Rgb(0, 0, 0));
  // A 10 x 10 rectangle is filled black and then an 8 x 8 white area is laid inside it. At a width
  // or height of 2 or less there is no inside, and all of it stays black.
  zm::Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  if (!inner.IsEmpty()) FillRectNoReport(inner, zm::Rgb(255, 255, 255));
  Painted(rect);
}

void DrawingContext::FillRect(zm::Rect rect, zm::Pixel colour) {
  if (!OnScreen()) return;
  FillRectNoReport(rect, colour);
  Painted(rect);
}

// Leaves the report to the caller, so a shape made of several fills does not report each one.
// Clipping comes first because the row pointers are used without further checks.
void DrawingContext::FillRectNoReport(const zm::Rect& rect, zm::Pixel colour) {
  zm::Rect r = zm::Intersection(rect, Drawable());
  for (int32_t y = r.top; y < r.bottom; ++y)
    std::fill(surface_.Row(y) + r.left, surface_.Row(y) + r.right, colour);
}

// Walks the outline as one continuous line, so the dashes run on around the corners. For w = 4 and
// h = 3 the sides have 4, 2, 3 and 1 pixels and start at 0, 4, 6 and 9 along the outline, 10
// pixels in all. Expects a rectangle that is not empty.
void DrawingContext::DashedOutline(const zm::Rect& rect, zm::Pixel colour) {
  const int64_t w = rect.Width(), h = rect.Height();
  const zm::Rect bounds = Drawable();
  // One side: `count` pixels from (x0, y0) a step of (dx, dy) apart, the
  // first at `along` pixels along the outline. Only the part that may be
  // drawn is walked: a hotspot's rectangle may be far larger.
  const auto side = [&](int64_t x0, int64_t y0, int64_t dx, int64_t dy, int64_t count,
                        int64_t along) {
    int64_t first = 0, last = count;  // the steps on the surface: [first, last)
    // Narrows the range of steps to those whose coordinate lies in [lo, hi). A side that does not
    // move in this direction is kept or dropped whole.
    const auto clip = [&](int64_t start, int64_t step, int64_t lo, int64_t hi) {
      if (step == 0) {
        if (start < lo || start >= hi) last = first;
      } else if (step > 0) {
        first = std::max(first, lo - start);
        last = std::min(last, hi - start);
      } else {
        // Walking backwards, the far limit decides the first step: from 9 with limits 0 and 5,
        // steps 5 to 9 remain, which are the coordinates 4 down to 0.
        first = std::max(first, start - (hi - 1));
        last = std::min(last, start - lo + 1);
      }
    };
    clip(x0, dx, bounds.left, bounds.right);
    clip(y0, dy, bounds.top, bounds.bottom);
    for (int64_t k = first; k < last; ++k) {
      // The step k counts from the side's own start even when clipping skips pixels, so the dashes
      // do not shift as the rectangle moves partly off the surface.
      if ((along + k) % (2 * kDashLength) >= kDashLength) continue;
      surface_.Set(static_cast<int32_t>(x0 + k * dx), static_cast<int32_t>(y0 + k * dy), colour);
    }
  };
  const int64_t left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
  // Clockwise from the top-left corner, each corner on one side only.
  side(left, top, 1, 0, w, 0);
  side(right, top + 1, 0, 1, h - 1, w);
  // With a height of 1 the bottom row is the top row again, and a second pass in another phase
  // would fill the gaps between dashes. The width test below does the same for the left side.
  if (h > 1) side(right - 1, bottom, -1, 0, w - 1, w + h - 1);
  if (w > 1) side(left, bottom - 1, 0, -1, h - 2, 2 * w + h - 2);
}

void DrawingContext::FrameRect(zm::Rect rect, zm::Pixel colour, bool dashed) {
  if (!OnScreen()) return;
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  if (rect.IsEmpty()) return;
  const int64_t w = rect.Width(), h = rect.Height();
  if (!dashed) {
    // Four filled strips: the outline's pixels.
    FillRectNoReport({rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillRectNoReport({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillRectNoReport({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillRectNoReport({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
  } else {
    DashedOutline(rect, colour);
  }
  // Reports four thin strips instead of the whole rectangle, so a large frame does not cause its
  // untouched inside to be shown again. The strips do not overlap, and the size tests drop those
  // that would repeat another in a frame one or two pixels thick.
  Painted({rect.left, rect.top, rect.right, rect.top + 1});
  if (h > 1) Painted({rect.left, rect.bottom - 1, rect.right, rect.bottom});
  if (h > 2) {
    Painted({rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
    if (w > 1) Painted({rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
  }
}

namespace {

// The glyph of each character: printable ASCII as itself, any other
// character (a whole UTF-8 sequence) as '?'.
std::vector<uint8_t> GlyphsOf(std::string_view text) {
  std::vector<uint8_t> glyphs;
  glyphs.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The lead byte of a sequence has already given the '?', so the bytes C3 A9 make one glyph,
    // not two.
    if ((byte & 0xC0) == 0x80) continue;  // the rest of a UTF-8 sequence
    const bool printable = byte >= kFirstGlyph && byte <= kLastGlyph;
    // Glyphs are stored as indices into the glyph table, which starts at kFirstGlyph.
    glyphs.push_back(static_cast<uint8_t>((printable ? byte : '?') - kFirstGlyph));
  }
  return glyphs;
}

zm::Rect BoxOf(zm::Point topLeft, size_t glyphs) {
  const int64_t count = static_cast<int64_t>(glyphs);
  // Without this, no glyphs would still give a box of two margins less one spacing.
  if (count == 0) return {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
  return RectOfSize(topLeft.x, topLeft.y,
                    int64_t{2} * kTextMargin + count * kGlyphWidth + (count - 1) * kGlyphSpacing,
                    int64_t{2} * kTextMargin + kGlyphHeight);
}

}  // namespace

// A negative number gets an empty rectangle, matching DrawNumber, which draws nothing for it.
zm::Rect DrawingContext::NumberRect(zm::Point topLeft, int32_t number) {
  if (number < 0) return {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
  return LabelRect(topLeft, std::to_string(number));
}

zm::Rect DrawingContext::LabelRect(zm::Point topLeft, std::string_view text) {
  return BoxOf(topLeft, GlyphsOf(text).size());
}

size_t DrawingContext::CharactersThatFit(std::string_view text, int64_t width) {
  const size_t count = GlyphsOf(text).size();
  // Solves BoxOf's width for the count: n glyphs need two margins, n widths and n - 1 spacings, so
  // one spacing is added to the room before dividing. The result counts characters, not bytes.
  const int64_t room = (width - 2 * kTextMargin + kGlyphSpacing) / (kGlyphWidth + kGlyphSpacing);
  return room <= 0 ? 0 : std::min(count, static_cast<size_t>(room));
}

void DrawingContext::DrawNumber(zm::Point topLeft, int32_t number, zm::Pixel ink,
                                zm::Pixel background) {
  if (number < 0) return;
  DrawLabel(topLeft, std::to_string(number), ink, background);
}

void DrawingContext::DrawLabel(zm::Point topLeft, std::string_view text, zm::Pixel ink,
                               zm::Pixel background) {
  const std::vector<uint8_t> glyphs = GlyphsOf(text);
  if (!OnScreen() || glyphs.empty()) return;
  const zm::Rect box = BoxOf(topLeft, glyphs.size());
  const zm::Rect r = zm::Intersection(box, Drawable());
  for (int32_t y = r.top; y < r.bottom; ++y) {
    const int64_t row = int64_t{y} - box.top - kTextMargin;
    for (int32_t x = r.left; x < r.right; ++x) {
      // Negative in the left margin, where division rounds towards zero and would give cell 0. The
      // test column >= 0 below keeps the margin from being read as part of the first glyph.
      const int64_t column = int64_t{x} - box.left - kTextMargin;
      const int64_t cell = column / (kGlyphWidth + kGlyphSpacing);
      const int64_t within = column % (kGlyphWidth + kGlyphSpacing);
      bool lit = false;
      // Outside these limits lie the margins and the gaps between glyphs, which get the background
      // colour. They also keep both table indices in range.
      if (row >= 0 && row < kGlyphHeight && column >= 0 && within < kGlyphWidth &&
          cell < static_cast<int64_t>(glyphs.size())) {
        const uint8_t bits = kGlyphs[glyphs[static_cast<size_t>(cell)]][static_cast<size_t>(row)];
        // The highest used bit is the leftmost pixel, so within = 0 reads bit kGlyphWidth - 1.
        lit = (bits >> (kGlyphWidth - 1 - within)) & 1;
      }
      surface_.Set(x, y, lit ? ink : background);
    }
  }
  Painted(box);
}

void DrawingContext::DrawIcon(int32_t x, int32_t y, const IconResource& icon) {
  if (!OnScreen()) return;
  // Negative sizes count as 0.
  size_t count = static_cast<size_t>(std::max(icon.width, 0)) * std::max(icon.height, 0);
  if (icon.pixels.size() < count || icon.opaque.size() < count) return;  // malformed icon
  zm::Rect target = RectOfSize(x, y, icon.width, icon.height);
  zm::Rect r = zm::Intersection(target, Drawable());
  for (int32_t sy = r.top; sy < r.bottom; ++sy) {
    for (int32_t sx = r.left; sx < r.right; ++sx) {
      // Measured from the icon's own corner, not the clipped one: an icon at x = -3 starts on the
      // surface with its column 3.
      size_t i = static_cast<size_t>(sy - y) * icon.width + (sx - x);
      // Pixels that are not opaque leave the surface as it was, and the mask keeps only the three
      // colour bytes.
      if (icon.opaque[i]) surface_.Set(sx, sy, icon.pixels[i] & 0xFFFFFF);
    }
  }
  Painted(target);
}

zm::Rect DrawingContext::Drawable() const {
  // The clip may reach beyond the surface, so it is cut to the bounds in either case.
  return clip_ ? zm::Intersection(*clip_, surface_.Bounds()) : surface_.Bounds();
}

// Callers may pass rectangles that reach outside the surface. The callback gets only the part
// inside, and is not called when nothing is left or none was set.
void DrawingContext::Painted(zm::Rect rect) {
  zm::Rect r = zm::Intersection(rect, surface_.Bounds());
  if (r.IsEmpty() || !painted_) return;
  painted_(r);
}

}  // namespace platform
