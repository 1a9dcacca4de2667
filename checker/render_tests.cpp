// The rendered menus: their pixels, their outlines, and index.html as a real
// browser shows it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "checker/check_project.h"
#include "checker/menu_render.h"
#include "checker/png_file.h"
#include "checker/png_reader.h"
#include "checker/render_project.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"
#include "dib/surface.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm::checker {
namespace {

// Compares red, green and blue separately and allows a difference of 3 in each, so slight colour
// changes in a screenshot do not matter: 0x00E5FF matches 0x03E2FC. The casts to int keep a
// negative difference negative.
bool Near(Pixel a, Pixel b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -3 || d > 3) return false;
  }
  return true;
}

// The picture as the painter alone paints it.
Surface Painted(const DibBlock& block) {
  Surface surface(HeaderWidth(block), static_cast<int32_t>(PictureHeight(block)));
  // Source and target have the same size, so nothing is scaled and pixels can be compared one to
  // one.
  StretchDibBits(surface, 0, 0, surface.Width(), surface.Height(), 0, 0, DibViewOf(block));
  return surface;
}

// Meaningful only for points inside `r`, since points outside pass as well. Right and bottom are
// exclusive: with left 10 and right 50, the columns 10, 11, 48 and 49 are in the band.
bool InBand(const Rect& r, int32_t x, int32_t y) {
  return x < r.left + kOutlineWidth || x >= r.right - kOutlineWidth || y < r.top + kOutlineWidth ||
         y >= r.bottom - kOutlineWidth;
}

// Where `menu` appears whole in `shot`: found by a patch around the first
// hotspot's corner (outline, label and picture), then every eighth pixel.
std::optional<Point> FindMenu(const Surface& shot, const Surface& menu, Point corner) {
  const int32_t patch = 24;
  for (int32_t oy = 0; oy + menu.Height() <= shot.Height(); ++oy) {
    for (int32_t ox = 0; ox + menu.Width() <= shot.Width(); ++ox) {
      bool same = true;
      for (int32_t y = corner.y; y < corner.y + patch && same; ++y)
        for (int32_t x = corner.x; x < corner.x + patch && same; ++x)
          same = Near(shot.At(ox + x, oy + y), menu.At(x, y));
      for (int32_t y = 0; y < menu.Height() && same; y += 8)
        for (int32_t x = 0; x < menu.Width() && same; x += 8)
          same = Near(shot.At(ox + x, oy + y), menu.At(x, y));
      if (same) return Point{ox, oy};
    }
  }
  return std::nullopt;
}

TEST(RenderTest, TheDemoAsPicturesAndInABrowser) {
  std::string error;
  std::optional<CheckResult> result = CheckProject(DEMO_DIR, error);
  ASSERT_TRUE(result) << error;
  // With no findings, every outline must have the clean colour, which the pixel tests below rely
  // on.
  ASSERT_TRUE(result->findings.Empty());
  zm::testing::TempDir out("render");
  ASSERT_TRUE(RenderProject("demo", *result, out.Path().string(), error)) << error;

  const ProjectScan& scan = *result->scan;
  ASSERT_EQ(scan.menus.found, 3);
  for (int32_t m = 1; m <= scan.menus.found; ++m) {
    SCOPED_TRACE("menu " + std::to_string(m));
    const std::optional<Surface> png =
        ReadPng((out / ("menu" + std::to_string(m) + ".png")).string());
    ASSERT_TRUE(png);
    const Surface picture = Painted(*scan.menus.Loaded(m)->block);
    ASSERT_EQ(png->Width(), picture.Width());
    ASSERT_EQ(png->Height(), picture.Height());
    std::vector<Rect> hotspots;
    for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h)
      if (!scan.model->GetHotspot(m, h).rect.IsEmpty())
        hotspots.push_back(scan.model->GetHotspot(m, h).rect);
    ASSERT_FALSE(hotspots.empty());

    // Mismatches are counted and tested once, so a broken picture gives one failure and not one
    // per pixel.
    int wrong = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) {
      for (int32_t x = 0; x < picture.Width(); ++x) {
        const Pixel got = png->At(x, y);
        const Rect* in = nullptr;
        for (const Rect& r : hotspots)
          if (r.Contains({x, y})) in = &r;
        // Outside all hotspots the pixel must equal the painter's exactly. Inside one, only the
        // band is tested, as the label may cover part of the interior.
        if (in == nullptr)
          wrong += got != picture.At(x, y);
        else if (InBand(*in, x, y))  // the label's digits sit on the band too
          wrong += got != kOutlineClean && got != kLabelText;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Far from the label, the bottom edge is outline only.
    for (const Rect& r : hotspots)
      for (int32_t x = r.left; x < r.right; ++x) EXPECT_EQ(png->At(x, r.bottom - 1), kOutlineClean);
  }

  // The pixel tests above have already run by now; only the browser part is skipped.
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
  const std::string shot = (out / "shot.png").string();
  // Chromium refuses to run as root with its sandbox on, hence the extra switch. A scale factor of
  // 1 keeps one page pixel to one screen pixel, and menu 1 must fit whole into the 900x760 window
  // to be found.
  const std::string command =
      "timeout 120 chromium --headless " + std::string(::geteuid() == 0 ? "--no-sandbox " : "") +
      "--disable-gpu --hide-scrollbars --force-device-scale-factor=1 --user-data-dir=" +
      (out / "profile").string() + " --screenshot=" + shot + " --window-size=900,760 file://" +
      (out / "index.html").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::optional<Surface> screen = ReadPng(shot);
  const std::optional<Surface> menu1 = ReadPng((out / "menu1.png").string());
  ASSERT_TRUE(screen && menu1);
  const Rect first = scan.model->GetHotspot(1, 1).rect;
  // Starting 4 pixels up and left of the hotspot puts picture, outline and label into the patch.
  // The demo's first hotspot must therefore lie at least 4 pixels from the top and left edges.
  EXPECT_TRUE(FindMenu(*screen, *menu1, {first.left - 4, first.top - 4}))
      << "the screenshot " << shot << " does not show menu 1";
}

TEST(RenderTest, OutlinesAndLabelsStayInsideTheirHotspot) {
  // Red and blue grow with x and y, up to 234 and 232, so no two pixels are alike. Green stays at
  // 50, which no outline or label colour has, so stray paint outside a hotspot cannot go
  // unnoticed.
  const testing::Bytes bytes = testing::MakeBmp24(40, 30, [](int32_t x, int32_t y) {
    return Rgb(static_cast<uint8_t>(6 * x), 50, static_cast<uint8_t>(8 * y));
  });
  const std::optional<DibBlock> block = LoadBmpBytes(bytes);
  ASSERT_TRUE(block);
  // Smaller than a label, inverted, and reaching out of the picture.
  const std::vector<HotspotMark> marks = {{7, {2, 2, 8, 7}, kOutlineError},
                                          {12, {30, 20, 20, 10}, kOutlineWarning},
                                          {3, {35, 25, 60, 60}, kOutlineClean}};
  const Surface rendered = RenderMenu(*block, marks);
  const Surface picture = Painted(*block);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      bool inside = false;
      // The areas are joined: a pixel inside any mark may change, all others must stay as painted.
      for (const HotspotMark& mark : marks) inside = inside || MarkArea(mark).Contains({x, y});
      if (!inside) {
        EXPECT_EQ(rendered.At(x, y), picture.At(x, y)) << x << "," << y;
      }
    }
  }
  // The corners (30, 20) and (20, 10) span 20 to 30 across and 10 to 20 down, so (21, 19) lies in
  // the left and bottom bands.
  EXPECT_EQ(rendered.At(21, 19), kOutlineWarning);  // the inverted one, drawn where it spans
  // Column 36 is in the left band, 35 to 36, and row 29 is the picture's last, though the
  // rectangle goes on to 60.
  EXPECT_EQ(rendered.At(36, 29), kOutlineClean);    // cut off at the right and bottom
}

}  // namespace
}  // namespace zm::checker
