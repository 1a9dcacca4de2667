// Writes a program's icon art as a Windows icon file, for the Windows
// build's resources. Runs on the build machine.
// Usage: make_icon runner|wizard OUT.ico
//
// The file holds the art at 32 x 32 and doubled to 64 x 64, so that screens
// scaled by two get whole pixels; Windows scales from the nearest size for
// the others. Each image is 32-bit with alpha, plus the AND mask that
// older views of the file read.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/icon_art.h"
#include "runner/runner_icon_art.h"
#include "wizard/resources/wizard_icon_art.h"

namespace {

void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One image of the file: BITMAPINFOHEADER (its height counts the mask too),
// BGRA rows bottom-up, then the mask rows, 1 for transparent.
std::string IconImage(const platform::IconResource& art, int scale) {
  const auto size = static_cast<uint32_t>(art.width * scale);
  const auto height = static_cast<uint32_t>(art.height * scale);
  std::string out;
  Put32(out, 40);
  Put32(out, size);
  Put32(out, height * 2);
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  auto at = [&](uint32_t x, uint32_t y) {
    return static_cast<size_t>(y / static_cast<uint32_t>(scale)) * static_cast<size_t>(art.width) +
           x / static_cast<uint32_t>(scale);
  };
  for (uint32_t row = height; row-- > 0;) {
    for (uint32_t x = 0; x < size; ++x) {
      const size_t i = at(x, row);
      Put32(out, art.opaque[i] ? (0xFF000000u | art.pixels[i]) : 0);
    }
  }
  const uint32_t maskStride = (size + 31) / 32 * 4;
  for (uint32_t row = height; row-- > 0;) {
    std::vector<uint8_t> mask(maskStride, 0);
    for (uint32_t x = 0; x < size; ++x)
      if (!art.opaque[at(x, row)]) mask[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.append(mask.begin(), mask.end());
  }
  return out;
}

std::string IconFile(const platform::IconResource& art) {
  const int scales[] = {1, 2};
  std::vector<std::string> images;
  for (int scale : scales) images.push_back(IconImage(art, scale));
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const auto side = static_cast<uint32_t>(art.width * scales[i]);
    out.push_back(static_cast<char>(side >= 256 ? 0 : side));
    out.push_back(static_cast<char>(side >= 256 ? 0 : art.height * scales[i]));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon runner|wizard OUT.ico\n");
    return 2;
  }
  platform::IconResource art;
  if (std::strcmp(argv[1], "runner") == 0)
    art = zm::IconFromArt(0, zm::runner::kIconRows, zm::runner::kInks);
  else if (std::strcmp(argv[1], "wizard") == 0)
    art = zm::IconFromArt(0, zm::wizard::kIconRows, zm::wizard::kInks);
  else {
    std::fprintf(stderr, "make_icon: no icon art named %s\n", argv[1]);
    return 2;
  }
  const std::string file = IconFile(art);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
