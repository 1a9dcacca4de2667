/*
 * Draws synthetic menu pictures from a scene description. Two builders fill in scenes, and the
 * renderer paints a background, then each button's halo, body and label, on a canvas of floats.
 * The random generators are seeded from the scene and draw the same numbers whether or not the
 * highlight is asked for, so the plain and the lit picture of one scene differ only where the
 * lighting acts. Noise and BMP export work on the finished picture.
 */
#include "picture/proposal_corpus.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/support/test_bmp.h"

namespace zm::corpus {

namespace {

struct Colour {
  float r = 0, g = 0, b = 0;
};

Colour Mix(const Colour& under, const Colour& over, float alpha) {
  return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
          under.b + (over.b - under.b) * alpha};
}

// Clamping comes before the shifts, since a negative level would spill into the other channels.
// Plasma does go below 0: four weights near 0.45 can sum to p = 1.8, which makes blue 100 - 108 =
// -8, stored as 0.
uint32_t Pack(const Colour& c) {
  auto level = [](float v) {
    return static_cast<uint32_t>(std::clamp(std::lround(v), long{0}, long{255}));
  };
  return (level(c.r) << 16) | (level(c.g) << 8) | level(c.b);
}

// Signed distance from a pixel's centre to a rounded rectangle's edge,
// below 0 inside.
float RoundedDistance(const Rect& r, float radius, float px, float py) {
  const float cx = (r.left + r.right) / 2.0F, cy = (r.top + r.bottom) / 2.0F;
  // How far the point lies beyond a core rectangle shrunk by the radius on each side. For a 170 x
  // 36 button with radius 6 the core's half sizes are 79 and 12, so a point 85 right of the centre
  // has qx = 6 and qy = -12, and the result is 6 + 0 - 6 = 0, on the edge.
  const float qx = std::abs(px - cx) - (static_cast<float>(r.Width()) / 2 - radius);
  const float qy = std::abs(py - cy) - (static_cast<float>(r.Height()) / 2 - radius);
  const float outside = std::hypot(std::max(qx, 0.0F), std::max(qy, 0.0F));
  // The middle term counts only inside the core: at the centre of that button it is -12, giving
  // -18, half the height.
  return outside + std::min(std::max(qx, qy), 0.0F) - radius;
}

// A 5 x 7 letter: a stem, a top bar and the rest at random, so that the
// strokes of a letter touch and letters differ.
uint64_t Glyph(std::mt19937& random) {
  uint64_t bits = 0;
  // The stem and the top bar short-circuit the test, so a letter takes 24 draws, not 35. Changing
  // that number changes every later letter of the picture. Cell (x, y) is bit y * 5 + x.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      if (x == 0 || y == 0 || random() % 4 == 0) bits |= uint64_t{1} << (y * 5 + x);
  return bits;
}

// The label's coverage of each pixel of its button: two words (one on a
// narrow button) of letters 1.5 pixels to a font unit, centred.
std::vector<float> LabelCoverage(const Scene& scene, const Rect& button, std::mt19937& random) {
  const float unit = button.Width() > 80 ? 1.5F : 1.1F;
  const int32_t words = button.Width() > 80 ? 2 : 1;
  std::vector<uint64_t> glyphs;
  std::vector<float> lefts;  // in font units
  float pen = 0;
  for (int32_t w = 0; w < words; ++w) {
    if (w > 0) pen += 4;
    for (int32_t l = 0; l < scene.letters; ++l) {
      glyphs.push_back(Glyph(random));
      lefts.push_back(pen);
      // Five units of letter and one of gap.
      pen += 6;
    }
  }
  // The last letter's gap is not part of the width: two words of four letters leave the pen at 24
  // + 4 + 24 = 52, so the text is 51 units or 76.5 pixels wide.
  const float textWidth = (pen - 1) * unit, textHeight = 7 * unit;
  const float x0 = static_cast<float>(button.left) + (button.Width() - textWidth) / 2 + 0.3F;
  const float y0 = static_cast<float>(button.top) + (button.Height() - textHeight) / 2 + 0.4F;
  std::vector<float> coverage(static_cast<size_t>(button.Width() * button.Height()), 0.0F);
  constexpr int kSamples = 4;
  for (int32_t y = 0; y < button.Height(); ++y)
    for (int32_t x = 0; x < button.Width(); ++x) {
      // Sixteen sample points per pixel. Letters start at least 6 units apart and are 5 wide, so a
      // point hits one letter at most and the coverage stays within 1.
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float fx =
              (static_cast<float>(button.left + x) + (sx + 0.5F) / kSamples - x0) / unit;
          const float fy =
              (static_cast<float>(button.top + y) + (sy + 0.5F) / kSamples - y0) / unit;
          // Must come before the casts below, which cut towards zero and would take -0.5 for row
          // or column 0.
          if (fy < 0 || fy >= 7 || fx < 0) continue;
          for (size_t g = 0; g < glyphs.size(); ++g) {
            const float gx = fx - lefts[g];
            if (gx < 0 || gx >= 5) continue;
            const auto bit = static_cast<int>(fy) * 5 + static_cast<int>(gx);
            if ((glyphs[g] >> bit) & 1) ++hits;
          }
        }
      coverage[static_cast<size_t>(y * button.Width() + x)] =
          static_cast<float>(hits) / (kSamples * kSamples);
    }
  return coverage;
}

// Only the photo background draws from the grain, once per pixel, so the picture depends on the
// order in which the caller visits the pixels.
Colour BackgroundAt(const Scene& scene, const std::vector<float>& waves, std::mt19937& grain,
                    int32_t x, int32_t y) {
  const float u = static_cast<float>(x) / static_cast<float>(scene.width);
  const float v = static_cast<float>(y) / static_cast<float>(scene.height);
  switch (scene.background) {
    case Background::kFlat:
      return {34, 44, 70};
    case Background::kGradient:
      return Mix({20, 30, 90}, {140, 70, 40}, (u + v) / 2);
    case Background::kPlasma:
    case Background::kPhoto: {
      float p = 0;
      // Each wave is four values in a row: x frequency, y frequency, phase and weight, in the
      // order Render stores them.
      for (size_t i = 0; i + 3 < waves.size(); i += 4)
        p += std::sin(waves[i] * static_cast<float>(x) + waves[i + 1] * static_cast<float>(y) +
                      waves[i + 2]) *
             waves[i + 3];
      Colour c{110 + 70 * p, 90 + 60 * std::sin(2 * p + 1), 100 - 60 * p};
      if (scene.background == Background::kPhoto) {
        std::normal_distribution<float> noise(0, 14);
        // One draw moves all three channels the same way, so the grain changes brightness more
        // than hue.
        const float n = noise(grain);
        c = {c.r + n, c.g + n * 0.8F, c.b + n * 0.6F};
      }
      return c;
    }
  }
  return {};
}

}  // namespace

Scene MenuScene(Background background, Lighting lighting, int32_t glow) {
  Scene s;
  s.width = 480;
  s.height = 360;
  s.background = background;
  s.lighting = lighting;
  s.glow = glow;
  for (int32_t i = 0; i < 5; ++i) s.buttons.push_back({155, 40 + 58 * i, 325, 76 + 58 * i});
  return s;
}

Scene ToolbarScene(Background background, Lighting lighting, int32_t glow, int32_t leastGap) {
  Scene s;
  s.width = 360;
  s.height = 48;
  s.background = background;
  s.lighting = lighting;
  s.glow = glow;
  s.cornerRadius = 4;
  s.letters = 3;
  int32_t left = 12;
  for (int32_t i = 0; i < 7; ++i) {
    s.buttons.push_back({left, 10, left + 36, 38});
    // The gap grows with i % 3 but is capped at 6: from 4 the gaps run 4, 5, 6, 4, 5, 6, and the
    // last button ends at 294 of 360.
    left += 36 + std::min(leastGap + i % 3, 6);
  }
  return s;
}

Image Render(const Scene& scene, bool highlight) {
  std::mt19937 random(scene.seed);
  std::vector<float> waves;
  for (int i = 0; i < 4; ++i) {
    std::uniform_real_distribution<float> frequency(0.005F, 0.04F), phase(0, 6.28F),
        weight(0.2F, 0.45F);
    // A braced list is evaluated from left to right, which fixes the order of the four draws.
    waves.insert(waves.end(),
                 {frequency(random), frequency(random), phase(random), weight(random)});
  }
  std::vector<Colour> canvas(static_cast<size_t>(scene.width * scene.height));
  // The grain has its own generator, so its draws do not shift the letters: one seed gives the
  // same labels on any background.
  std::mt19937 grain(scene.seed * 7 + 3);
  for (int32_t y = 0; y < scene.height; ++y)
    for (int32_t x = 0; x < scene.width; ++x)
      canvas[static_cast<size_t>(y * scene.width + x)] = BackgroundAt(scene, waves, grain, x, y);

  const bool lit = highlight;
  const Colour fill{58, 92, 168}, litFill{96, 146, 226}, label{236, 236, 236},
      litLabel{255, 214, 40}, glowColour{255, 236, 130};
  for (const Rect& button : scene.buttons) {
    // Drawn for the plain picture too. Skipping it there would leave the two pictures with
    // different letters.
    const std::vector<float> text = LabelCoverage(scene, button, random);
    const auto radius = static_cast<float>(scene.cornerRadius);
    const Rect reach = Inflated(button, scene.glow);
    for (int32_t y = std::max(reach.top, 0); y < std::min(reach.bottom, scene.height); ++y)
      for (int32_t x = std::max(reach.left, 0); x < std::min(reach.right, scene.width); ++x) {
        Colour& c = canvas[static_cast<size_t>(y * scene.width + x)];
        const float d = RoundedDistance(button, radius, x + 0.5F, y + 0.5F);
        // Pixels down to half a pixel inside the edge get the halo as well, so that the partly
        // covered rim blends with it and not with the bare background. A glow of 0 must stay out,
        // as it is the divisor below.
        if (lit && scene.lighting == Lighting::kGlow && d > -0.5F && scene.glow > 0) {
          // A soft halo, strongest at the edge, gone at the glow's reach.
          const float a = std::clamp(1 - d / static_cast<float>(scene.glow), 0.0F, 1.0F);
          c = Mix(c, glowColour, a * 0.85F);
        }
        // Turns distance into edge coverage: 1 at -0.5, one half on the edge, 0 from 0.5 outwards.
        const float coverage = std::clamp(0.5F - d, 0.0F, 1.0F);
        if (coverage <= 0) continue;
        c = Mix(c, lit && scene.lighting == Lighting::kFill ? litFill : fill, coverage);
        // The label's coverage holds the button's own pixels only, so the index is valid just
        // inside the rectangle.
        if (button.Contains({x, y})) {
          const float t =
              text[static_cast<size_t>((y - button.top) * button.Width() + (x - button.left))];
          c = Mix(c, lit && scene.lighting == Lighting::kLabel ? litLabel : label, t);
        }
      }
  }
  Image image{scene.width, scene.height, {}};
  image.pixels.reserve(canvas.size());
  for (const Colour& c : canvas) image.pixels.push_back(Pack(c));
  return image;
}

Image WithNoise(Image image, int32_t levels, uint32_t seed) {
  std::mt19937 random(seed);
  // Both ends are included, and `levels` must not be negative.
  std::uniform_int_distribution<int32_t> noise(-levels, levels);
  for (uint32_t& p : image.pixels) {
    uint32_t moved = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      // Signed, so that a dark channel moved below 0 is clamped to 0 and does not wrap.
      const int32_t v = static_cast<int32_t>((p >> shift) & 0xFF) + noise(random);
      moved |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    }
    p = moved;
  }
  return image;
}

std::vector<uint8_t> Bmp24(const Image& image) {
  return testing::MakeBmp24(image.width, image.height, [&](int32_t x, int32_t y) {
    return image.pixels[static_cast<size_t>(y * image.width + x)];
  });
}

}  // namespace zm::corpus
