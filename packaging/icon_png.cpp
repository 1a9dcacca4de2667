// icon_png: the wizard's icon art as a PNG of any size, for the desktop's
// icon theme. Scaled by area: each output pixel is the mean of the art's
// pixels it covers (colours weighted by their coverage of opaque art), so
// whole multiples stay sharp blocks and other sizes blend only at edges.
// Usage: icon_png SIZE OUT.png

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wizard/resources/wizard_resources.h"

namespace {

// RGBA rows, top first.
std::vector<uint8_t> Scale(const platform::IconResource& icon, int size) {
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  const double sx = static_cast<double>(icon.width) / size;
  const double sy = static_cast<double>(icon.height) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      for (int iy = static_cast<int>(y0); iy < icon.height && iy < y1; ++iy) {
        const double h = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
        for (int ix = static_cast<int>(x0); ix < icon.width && ix < x1; ++ix) {
          const double w = (std::min<double>(ix + 1, x1) - std::max<double>(ix, x0)) * h;
          const size_t i = static_cast<size_t>(iy) * icon.width + ix;
          if (!icon.opaque[i]) continue;
          const uint32_t c = icon.pixels[i];
          r += w * (c >> 16 & 0xFF);
          g += w * (c >> 8 & 0xFF);
          b += w * (c & 0xFF);
          a += w;
        }
      }
      uint8_t* p = &out[(static_cast<size_t>(y) * size + x) * 4];
      const double area = sx * sy;
      if (a > 0) {
        p[0] = static_cast<uint8_t>(r / a + 0.5);
        p[1] = static_cast<uint8_t>(g / a + 0.5);
        p[2] = static_cast<uint8_t>(b / a + 0.5);
      }
      p[3] = static_cast<uint8_t>(255 * a / area + 0.5);
    }
  }
  return out;
}

bool WriteRgbaPng(const std::string& path, int size, const std::vector<uint8_t>& rgba) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "usage: icon_png SIZE OUT.png   (SIZE 1 to 1024)\n");
    return 2;
  }
  if (!WriteRgbaPng(argv[2], size, Scale(zm::wizard::MainFrameIcon(), size))) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
