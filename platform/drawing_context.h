#pragma once
// The drawing context of a window's client area. There is one per window for
// its whole life; everything it paints goes into the window's surface and
// is then shown by the backend, rectangle by rectangle.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "base/geometry.h"
#include "dib/dib_painter.h"
#include "dib/surface.h"
#include "platform/palette.h"
#include "platform/resource_templates.h"

namespace platform {

constexpr int kColorOnColor = 3;  // the stretching mode the programs ask for

class DrawingContext {
 public:
  using PaintedFn = std::function<void(const zm::Rect&)>;
  using OnScreenFn = std::function<bool()>;

  // `identity` is the stable number a program may print for this context;
  // `handle` is what Handle() reports for as long as the context is valid.
  // While `onScreen` (when given) says the window is not on the screen yet,
  // drawing keeps nothing, as on Windows, where a window's pixels exist only
  // on the screen: showing it paints it whole.
  DrawingContext(zm::Surface& surface, uint32_t identity, uintptr_t handle, PaintedFn painted,
                 OnScreenFn onScreen = nullptr);

  uint32_t Identity() const { return identity_; }
  uintptr_t Handle() const { return handle_; }
  zm::Surface& GetSurface() { return surface_; }

  // Palettes are logical only. Every surface is true colour, on every screen
  // the backends run on, so there is no system palette: selecting a palette
  // records it, and realising it maps nothing and changes nothing on the
  // screen. The programs' palette calls end here, kept as their paint
  // sequence makes them, and nothing after them depends on a palette.
  //
  // Selects a palette and returns the one selected before, or nullptr when the
  // palette cannot be selected (none given, or never created); which of
  // foreground and background it is asked for changes nothing. A new context
  // starts with the stock default palette.
  const Palette* SelectPalette(const Palette* palette, bool forceBackground);
  // The entries realising changed in the system palette: always 0.
  uint32_t RealizePalette();
  // Returns the mode set before (0 for none yet); painting is one pixel
  // per pixel whatever the mode.
  int SetStretchBltMode(int mode) { return std::exchange(stretchMode_, mode); }

  // StretchDIBits at one pixel per pixel; see StretchDibBits. When lines were
  // painted, the destination rectangle (clipped to the surface) is reported.
  // Off the screen it paints nothing but gives the same count.
  int StretchDIBits(int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t srcX,
                    int32_t srcY, const zm::DibView& dib);
  // Outline with a one-pixel black pen, inside filled with a white brush.
  // The rectangle is normalised first, as Windows' Rectangle does; the
  // outline takes the pixels left..right-1 and top..bottom-1.
  void Rectangle(zm::Rect rect);
  void FillRect(zm::Rect rect, zm::Pixel colour);
  // A one-pixel outline in `colour` on the pixels Rectangle outlines (the
  // rectangle normalised first), the inside left as it is. Dashed: runs of
  // kDashLength pixels on and off, counted clockwise along the outline
  // from the top-left corner, so the pattern turns the corners. Each side
  // that has pixels is reported.
  void FrameRect(zm::Rect rect, zm::Pixel colour, bool dashed = false);
  static constexpr int32_t kDashLength = 4;
  // A decimal number in the built-in digit font (digit_font.h), `ink` on a
  // box of `background` that keeps a pixel's margin around the digits, so
  // it reads on any picture; the box's top-left corner at `topLeft`. A
  // negative number draws nothing.
  void DrawNumber(zm::Point topLeft, int32_t number, zm::Pixel ink, zm::Pixel background);
  // The box DrawNumber paints for `number` at `topLeft` (empty when negative).
  static zm::Rect NumberRect(zm::Point topLeft, int32_t number);
  // UTF-8 text the same way: printable ASCII in the font, every other
  // character as '?'. Nothing for an empty text.
  void DrawLabel(zm::Point topLeft, std::string_view text, zm::Pixel ink, zm::Pixel background);
  static zm::Rect LabelRect(zm::Point topLeft, std::string_view text);
  // How many of the text's characters DrawLabel fits in `width` pixels.
  static size_t CharactersThatFit(std::string_view text, int64_t width);
  // Limits FillRect, Rectangle, FrameRect, DrawNumber and DrawIcon to the
  // rectangle, as a clipping region does on Windows, until it is set again;
  // nullopt draws on the whole surface again. Pictures are painted whole.
  void SetClipRect(std::optional<zm::Rect> clip) { clip_ = clip; }
  // Draws the icon's opaque pixels with its top-left corner at (x, y).
  void DrawIcon(int32_t x, int32_t y, const IconResource& icon);

  // The stock palette every context starts with.
  static const Palette& StockPalette();

 private:
  // Reports the part of `rect` inside the surface to the painted callback.
  void Painted(zm::Rect rect);
  void FillRectNoReport(const zm::Rect& rect, zm::Pixel colour);
  // FrameRect's dashes, on a normalised rectangle with pixels.
  void DashedOutline(const zm::Rect& rect, zm::Pixel colour);
  // The surface, less what the clip rectangle leaves out.
  zm::Rect Drawable() const;

  zm::Surface& surface_;
  uint32_t identity_;
  uintptr_t handle_;
  bool OnScreen() const { return !onScreen_ || onScreen_(); }

  PaintedFn painted_;
  OnScreenFn onScreen_;
  const Palette* selected_;
  int stretchMode_ = 0;
  std::optional<zm::Rect> clip_;
};

}  // namespace platform
