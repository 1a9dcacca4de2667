// Paints loaded BMP files and compares every pixel with what an independent
// decoder (ImageMagick's convert) reads from the same files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dib/dib_file.h"
#include "dib/dib_painter.h"
#include "dib/dib_view.h"
#include "tests/support/guarded_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::Put32;
using zm::Pixel;
using zm::Surface;

constexpr Pixel kUntouched = 0xABCDEF;

uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
bool HaveConvert() {
  return std::system("command -v convert >/dev/null 2>&1") == 0;
}

std::string Run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The pixels convert reads from a file, top row first.
std::vector<Pixel> Reference(const std::string& path, size_t count) {
  const std::string rgb = Run("convert '" + path + "' -depth 8 rgb:-");
  std::vector<Pixel> out;
  for (size_t i = 0; i + 2 < rgb.size() && out.size() < count; i += 3)
    out.push_back(zm::Rgb(rgb[i], rgb[i + 1], rgb[i + 2]));
  return out;
}

// --- Changes to a file that must not change its pixels -------------------

size_t HeaderSize(const Bytes& f) {
  return Get32(f, 14);
}
int32_t Height(const Bytes& f) {
  return static_cast<int32_t>(Get32(f, 22));
}
size_t Stride(const Bytes& f) {
  const uint32_t bpp = f[28] | f[29] << 8;
  return (Get32(f, 18) * bpp + 31) / 32 * 4;
}

Bytes TopDown(const Bytes& original) {
  Bytes f = original;
  const size_t at = Get32(f, 10), stride = Stride(f);
  const int32_t h = Height(f);
  Bytes rows(f.begin() + static_cast<ptrdiff_t>(at), f.end());
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y * stride), stride,
                f.begin() + static_cast<ptrdiff_t>(at + (h - 1 - y) * stride));
  Put32(f, 22, static_cast<uint32_t>(-h));
  return f;
}

Bytes WithGap(const Bytes& original, size_t gap) {
  Bytes f = original;
  const uint32_t at = Get32(f, 10);
  f.insert(f.begin() + at, gap, 0xEE);
  Put32(f, 10, at + static_cast<uint32_t>(gap));
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  return f;
}

// Cuts or pads the bitmap header to `size` bytes, keeping what follows.
Bytes ResizedHeader(const Bytes& f, uint32_t size) {
  const size_t old = HeaderSize(f);
  Bytes out(f.begin(), f.begin() + 14 + static_cast<ptrdiff_t>(std::min<size_t>(old, size)));
  out.resize(14 + size, 0);
  out.insert(out.end(), f.begin() + 14 + static_cast<ptrdiff_t>(old), f.end());
  Put32(out, 14, size);
  Put32(out, 10, static_cast<uint32_t>(Get32(f, 10) + size - old));
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  return out;
}

// Masks behind a 40-byte header: the first 12 or 16 bytes a larger header
// holds behind its first 40 are the same masks.
Bytes MasksBehindInfoHeader(const Bytes& f, bool alpha) {
  Bytes out = ResizedHeader(f, alpha ? 56 : 52);
  Put32(out, 14, 40);
  if (alpha) Put32(out, 30, 6);
  return out;
}

// Re-encodes a 4-bit bottom-up picture as RLE4: runs of one index as
// encoded runs, the rest as absolute runs.
Bytes Rle4Encoded(const Bytes& f) {
  const size_t at = Get32(f, 10), stride = Stride(f);
  const int32_t w = static_cast<int32_t>(Get32(f, 18)), h = Height(f);
  Bytes out(f.begin(), f.begin() + static_cast<ptrdiff_t>(at));
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = f.data() + at + y * stride;
    auto px = [&](int32_t x) { return static_cast<uint8_t>((row[x / 2] >> (x % 2 ? 0 : 4)) & 15); };
    int32_t x = 0;
    while (x < w) {
      int32_t run = 1;
      while (x + run < w && run < 255 && px(x + run) == px(x)) ++run;
      if (run >= 3 || w - x < 3) {
        out.push_back(static_cast<uint8_t>(run));
        out.push_back(static_cast<uint8_t>(px(x) << 4 | px(x)));
        x += run;
        continue;
      }
      int32_t n = 0;
      while (x + n < w && n < 255 &&
             !(x + n + 2 < w && px(x + n) == px(x + n + 1) && px(x + n) == px(x + n + 2)))
        ++n;
      if (n < 3) n = std::min(3, w - x);
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(n));
      Bytes packed((n + 1) / 2, 0);
      for (int32_t i = 0; i < n; ++i) packed[i / 2] |= px(x + i) << (i % 2 ? 0 : 4);
      out.insert(out.end(), packed.begin(), packed.end());
      if (packed.size() % 2) out.push_back(0);
      x += n;
    }
    out.push_back(0);
    out.push_back(y + 1 == h ? 1 : 0);
  }
  Put32(out, 30, 2);
  Put32(out, 34, static_cast<uint32_t>(out.size() - at));
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  return out;
}

// --- Pictures made by convert ---------------------------------------------

class DibPaintVsConvert : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveConvert()) return;
    // A folder of this process's own: ctest runs the suite's tests side by
    // side, each in a process that makes the files afresh.
    dir_ = std::make_unique<testing::TempDir>("dib_paint_tests");
    const std::string rose = "convert rose: -crop 37x23+5+5 +repage -compress none ";
    const std::string alpha = "-alpha set -channel A -evaluate set 50% +channel ";
    const std::map<std::string, std::string> recipes = {
        {"bmp3_1", "-monochrome BMP3:"},
        {"bmp3_4", "-colors 12 -type palette BMP3:"},
        {"bmp3_8", "-colors 200 -type palette BMP3:"},
        {"bmp3_24", "BMP3:"},
        {"bmp3_32", alpha + "-define bmp3:alpha=true BMP3:"},
        {"bmp3_rle8", "-colors 200 -type palette -compress RLE BMP3:"},
        {"bmp2_1", "-monochrome BMP2:"},
        {"bmp2_4", "-colors 12 -type palette BMP2:"},
        {"bmp2_8", "-colors 200 -type palette BMP2:"},
        {"bmp2_24", "BMP2:"},
        {"bmp4_24", "BMP:"},
        {"bmp4_8", "-colors 200 -type palette BMP:"},
        {"bmp4_32", alpha + "BMP:"},
        {"bmp4_565", "-define bmp:subtype=RGB565 BMP:"},
        {"bmp4_555", "-define bmp:subtype=RGB555 BMP:"},
        {"bmp4_4444", alpha + "-define bmp:subtype=ARGB4444 BMP:"},
    };
    for (const auto& [name, recipe] : recipes) {
      const std::string path = (*dir_ / (name + ".bmp")).string();
      // A picture ImageMagick could not make fails the comparisons that use it.
      (void)!std::system((rose + recipe + "'" + path + "'").c_str());
      files_[name] = ReadAll(path);
      references_[name] = Reference(path, 37 * 23);
    }
  }

  void SetUp() override {
    if (!HaveConvert())
      GTEST_SKIP() << "ImageMagick's convert is not in PATH; install imagemagick to run these";
  }

  // Writes the file, loads it as the programs do and paints all of it.
  static std::vector<Pixel> PaintFile(const std::string& name, const Bytes& file) {
    const std::string path = (*dir_ / (name + "_variant.bmp")).string();
    WriteAll(path, file);
    PosixFile f;
    EXPECT_TRUE(f.Open(path));
    const std::optional<DibBlock> block = LoadBmpFile(f);
    EXPECT_TRUE(block);
    if (!block) return {};
    Surface s(HeaderWidth(*block), static_cast<int32_t>(PictureHeight(*block)), kUntouched);
    zm::StretchDibBits(s, 0, 0, s.Width(), s.Height(), 0, 0, DibViewOf(*block));
    return s.Pixels();
  }

  static void TearDownTestSuite() { dir_.reset(); }

  static inline std::unique_ptr<testing::TempDir> dir_;
  static inline std::map<std::string, Bytes> files_;
  static inline std::map<std::string, std::vector<Pixel>> references_;
};

TEST_F(DibPaintVsConvert, EveryFormatAndHeaderKind) {
  const struct {
    const char* name;
    const char* source;  // the file convert made and decoded
    Bytes (*change)(const Bytes&);
    int tolerance = 0;  // per channel
  } cases[] = {
      {"1 bit", "bmp3_1", nullptr},
      {"4 bit", "bmp3_4", nullptr},
      {"8 bit", "bmp3_8", nullptr},
      {"24 bit", "bmp3_24", nullptr},
      {"32 bit", "bmp3_32", nullptr},
      {"rle8", "bmp3_rle8", nullptr},
      {"rle4", "bmp3_4", Rle4Encoded},
      {"core 1 bit", "bmp2_1", nullptr},
      {"core 4 bit", "bmp2_4", nullptr},
      {"core 8 bit", "bmp2_8", nullptr},
      {"core 24 bit", "bmp2_24", nullptr},
      {"124-byte header, 24 bit", "bmp4_24", nullptr},
      {"124-byte header, 8 bit", "bmp4_8", nullptr},
      {"124-byte header, 32 bit masks", "bmp4_32", nullptr},
      {"124-byte header, 5-6-5", "bmp4_565", nullptr},
      {"124-byte header, 5-5-5 masks", "bmp4_555", nullptr},
      // convert widens four-bit channels by shifting; we repeat the bits, so
      // that full scale stays white.
      {"124-byte header, 4-4-4-4", "bmp4_4444", nullptr, 15},
      {"108-byte header, 5-6-5", "bmp4_565", [](const Bytes& f) { return ResizedHeader(f, 108); }},
      {"56-byte header, 32 bit", "bmp4_32", [](const Bytes& f) { return ResizedHeader(f, 56); }},
      {"52-byte header, 5-6-5", "bmp4_565", [](const Bytes& f) { return ResizedHeader(f, 52); }},
      {"masks behind a 40-byte header", "bmp4_565",
       [](const Bytes& f) { return MasksBehindInfoHeader(f, false); }},
      {"alpha mask behind a 40-byte header", "bmp4_4444",
       [](const Bytes& f) { return MasksBehindInfoHeader(f, true); }, 15},
      {"top-down 1 bit", "bmp3_1", TopDown},
      {"top-down 8 bit", "bmp3_8", TopDown},
      {"top-down 24 bit", "bmp3_24", TopDown},
      {"top-down 32 bit", "bmp4_32", TopDown},
      {"top-down 5-6-5", "bmp4_565", TopDown},
      {"gap before 8-bit pixels", "bmp3_8", [](const Bytes& f) { return WithGap(f, 37); }},
      {"gap before rle8 pixels", "bmp3_rle8", [](const Bytes& f) { return WithGap(f, 6); }},
      {"gap before core pixels", "bmp2_24", [](const Bytes& f) { return WithGap(f, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes& original = files_.at(c.source);
    const std::vector<Pixel>& expected = references_.at(c.source);
    ASSERT_EQ(expected.size(), 37u * 23u);
    const std::vector<Pixel> got = PaintFile(c.source, c.change ? c.change(original) : original);
    ASSERT_EQ(got.size(), expected.size());
    int wrong = 0;
    auto closeEnough = [&](Pixel a, Pixel b) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > c.tolerance) return false;
      return true;
    };
    for (size_t i = 0; i < got.size() && wrong < 5; ++i)
      if (!closeEnough(got[i], expected[i])) {
        ++wrong;
        ADD_FAILURE() << "pixel " << i % 37 << "," << i / 37 << ": " << std::hex << got[i]
                      << " instead of " << expected[i];
      }
  }
}

TEST_F(DibPaintVsConvert, RectanglesLandWhereTheyBelong) {
  // The source row counts from the bottom for bottom-up rows and from the top
  // for top-down ones; either way the window rectangle shows the same pixels.
  for (const char* source : {"bmp3_8", "bmp3_24", "bmp4_32", "bmp3_rle8"}) {
    for (bool topDown : {false, true}) {
      if (topDown && std::string(source) == "bmp3_rle8") continue;
      SCOPED_TRACE(std::string(source) + (topDown ? " top-down" : ""));
      const Bytes file = topDown ? TopDown(files_.at(source)) : files_.at(source);
      const auto block = LoadBmpBytes(file);
      ASSERT_TRUE(block);
      const zm::Rect r{10, 5, 30, 20};
      Surface s(37, 23, kUntouched);
      const int32_t srcY = topDown ? r.top : HeaderHeight(*block) - r.bottom;
      EXPECT_EQ(zm::StretchDibBits(s, r.left, r.top, r.right - r.left, r.bottom - r.top, r.left,
                                   srcY, DibViewOf(*block)),
                r.bottom - r.top);
      const auto& expected = references_.at(source);
      for (int32_t y = 0; y < 23; ++y)
        for (int32_t x = 0; x < 37; ++x)
          ASSERT_EQ(s.At(x, y), r.Contains({x, y}) ? expected[y * 37 + x] : kUntouched)
              << x << "," << y;
    }
  }
}

// Damaged copies of real pictures load or fail cleanly and paint without a
// read outside their bytes (the copies are exact-size, so AddressSanitizer
// sees any such read).
// Every read of the loader and the painter stays inside the bytes it was
// given: each buffer is placed against unreadable pages, at its end and then
// at its start, so a stray read faults in any build.
TEST_F(DibPaintVsConvert, MutatedFilesNeverReadOutside) {
  using zm::testing::GuardedBytes;
  std::vector<Bytes> seeds;
  for (const char* name :
       {"bmp3_1", "bmp3_4", "bmp3_8", "bmp3_rle8", "bmp2_4", "bmp4_565", "bmp4_32", "bmp3_24"})
    seeds.push_back(files_.at(name));
  seeds.push_back(Rle4Encoded(files_.at("bmp3_4")));
  std::mt19937 random(20240611);
  for (int round = 0; round < 2000; ++round) {
    Bytes f = seeds[round % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const size_t span = random() % 2 ? std::min<size_t>(f.size(), 80) : f.size();
      const size_t at = random() % span;
      switch (random() % 4) {
        case 0:
          f[at] ^= static_cast<uint8_t>(1 << (random() % 8));
          break;
        case 1:
          f[at] = static_cast<uint8_t>(random());
          break;
        case 2:
          f[at] = (random() % 2) ? 0xFF : 0;
          break;
        default:
          f.resize(14 + random() % (f.size() - 13));
          break;
      }
      if (f.size() <= 14) break;
    }
    const GuardedBytes file(f, round % 2 ? GuardedBytes::Edge::kStart : GuardedBytes::Edge::kEnd);
    const std::optional<DibBlock> block = LoadBmpBytes(file.Bytes());
    ASSERT_EQ(block.has_value(), LoadBmpBytes(f).has_value());
    if (!block) continue;
    for (uint32_t i = 0; i < ColourTableEntriesAvailable(*block); ++i) ColourTableEntry(*block, i);
    const zm::DibView view = DibViewOf(*block);
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(PictureHeight(*block), 1 << 20));
    for (const GuardedBytes::Edge edge : {GuardedBytes::Edge::kEnd, GuardedBytes::Edge::kStart}) {
      const GuardedBytes info(view.info, edge);
      const GuardedBytes bits(view.bits, edge);
      Surface s(40, 25, kUntouched);
      zm::StretchDibBits(s, 0, 0, 40, 25, 0, h - 25, zm::DibView{info.Bytes(), bits.Bytes()});
      zm::StretchDibBits(s, -3, -2, 50, 30, -3, 0, zm::DibView{info.Bytes(), bits.Bytes()});
    }
  }
}

}  // namespace
}  // namespace zm
