#pragma once
// Menus as authors make them in an image editor, for the proposal tests: a
// background (flat, a gradient, plasma or a noisy photograph), anti-aliased
// rounded buttons with labels, and the highlight picture lit by a glow, by
// the buttons' fill or by their labels' colour alone. Each picture is
// rendered at test time; exporting it (noise, a JPEG round trip, an 8-bit
// palette) is the test's part.

#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace zm::corpus {

enum class Background { kFlat, kGradient, kPlasma, kPhoto };
enum class Lighting { kGlow, kFill, kLabel };

struct Scene {
  int32_t width = 0, height = 0;
  Background background = Background::kFlat;
  Lighting lighting = Lighting::kGlow;
  // How far the glow reaches beyond a button's edge, in pixels.
  int32_t glow = 0;
  // Each button's rectangle: its straight edges lie on pixel edges, its
  // rounded corners and its label are anti-aliased.
  std::vector<Rect> buttons;
  int32_t cornerRadius = 6;
  // Letters per word of each label (two words where the button is wide).
  int32_t letters = 4;
  uint32_t seed = 1;
};

// Five buttons of 170 x 36 down the middle of a 480 x 360 menu, 22 pixels
// apart.
Scene MenuScene(Background background, Lighting lighting, int32_t glow);
// A 360 x 48 toolbar of seven 36 x 28 buttons, from `leastGap` to 6 pixels
// apart.
Scene ToolbarScene(Background background, Lighting lighting, int32_t glow, int32_t leastGap = 4);

// A picture in 8 bits per channel, 0x00RRGGBB from the top-left.
struct Image {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Image Render(const Scene& scene, bool highlight);
// Every channel of every pixel moved by up to `levels` either way, as a
// picture's grain or an editor's colour management leaves it.
Image WithNoise(Image image, int32_t levels, uint32_t seed);
// A bottom-up 24-bit BMP file of the picture.
std::vector<uint8_t> Bmp24(const Image& image);

}  // namespace zm::corpus
