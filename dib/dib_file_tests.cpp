/*
 * Tests loading, probing and querying BMP files, mostly on pictures built in memory. InfoHeader
 * and CoreHeader make a bitmap header, File puts the file header, table and pixels around it, and
 * WithGap moves the pixels further on. FakeFile then plays such bytes as an open file whose
 * reported length, readable length and failures can be set apart, which lets the tests count reads
 * and pretend to gigabytes. The last test goes through PosixFile and a real file on disk.
 */
#include "dib/dib_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::Put16;
using testing::Put32;

// `size` may be larger than 40 for the longer headers, whose further fields stay zero. It must be
// at least 36, since the colours-used field is written at 32.
Bytes InfoHeader(uint32_t size, int32_t w, int32_t h, uint16_t bpp, uint32_t compression = 0,
                 uint32_t used = 0) {
  Bytes b(size, 0);
  Put32(b, 0, size);
  Put32(b, 4, static_cast<uint32_t>(w));
  Put32(b, 8, static_cast<uint32_t>(h));
  Put16(b, 12, 1);
  Put16(b, 14, bpp);
  Put32(b, 16, compression);
  Put32(b, 32, used);
  return b;
}

// Width and height are 16 bits wide here, so the bit count sits at 10 instead of 14.
Bytes CoreHeader(uint16_t w, uint16_t h, uint16_t bpp) {
  Bytes b(12, 0);
  Put32(b, 0, 12);
  Put16(b, 4, w);
  Put16(b, 6, h);
  Put16(b, 8, 1);
  Put16(b, 10, bpp);
  return b;
}

// A file: the 14-byte file header, then header, `table` bytes of colours and
// masks, `pixels` bytes. `offset` overrides the stored pixel-data offset.
Bytes File(const Bytes& header, size_t table, size_t pixels, int64_t offset = -1) {
  const size_t at = 14 + header.size() + table;
  // Pixels are 0x77 while table bytes count up from 0, so a block that starts its pixels at the
  // wrong place shows in a comparison.
  Bytes f(at + pixels, 0x77);
  std::fill_n(f.begin(), 14, 0);
  f[0] = 'B';
  f[1] = 'M';
  std::copy(header.begin(), header.end(), f.begin() + 14);
  for (size_t i = 0; i < table; ++i) f[14 + header.size() + i] = static_cast<uint8_t>(i);
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  // A negative `offset` stores the true position; 0 is stored as it is, to test a file that leaves
  // the field empty.
  Put32(f, 10, static_cast<uint32_t>(offset < 0 ? static_cast<int64_t>(at) : offset));
  return f;
}

Bytes WithGap(Bytes f, size_t gap) {
  // Takes just the low two bytes of the stored offset, so the pixels of `f` must start below
  // 65536.
  const uint32_t at = f[10] | f[11] << 8;
  f.insert(f.begin() + at, gap, 0xEE);
  Put32(f, 10, at + static_cast<uint32_t>(gap));
  return f;
}

TEST(DibHeaderQueries, AnswerForEachHeaderKind) {
  Bytes noHeader = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes wrongSizeField = File(InfoHeader(40, 4, 2, 24), 0, 32);
  Put32(wrongSizeField, 2, 999999);
  Bytes truncatedHeader = File(InfoHeader(40, 4, 2, 24), 0, 0);
  // Keeps the file header and 6 bytes of the bitmap header: the size field survives and still
  // selects the info layout, but the width is cut and reads as 0.
  truncatedHeader.resize(20);
  const struct {
    const char* name;
    Bytes file;
    bool info;
    int32_t width, height;
    uint16_t colours;
    uint32_t tableBytes, entriesHeld;
    // Expected pixel offset, counted from the bitmap header: 40 + 12 = 52 with three masks behind
    // the header. A stored 60 means 46, inside the table that ends at 48, and a stored 70 means
    // 56, which is where the file's 56 bytes end; both fall back to 48.
    uint64_t pixels;
  } cases[] = {
      {"8 bit, no colours-used count", File(InfoHeader(40, 4, 2, 8), 1024, 8), true, 4, 2, 256,
       1024, 256, 1064},
      {"4 bit core", File(CoreHeader(5, 3, 4), 48, 12), false, 5, 3, 16, 48, 16, 60},
      {"24 bit", File(InfoHeader(40, 4, 2, 24), 0, 32), true, 4, 2, 0, 0, 0, 40},
      {"24 bit with 16 colours used", File(InfoHeader(40, 4, 2, 24, 0, 16), 64, 32), true, 4, 2, 16,
       64, 16, 104},
      {"1 bit", File(InfoHeader(40, 9, 2, 1), 8, 8), true, 9, 2, 2, 8, 2, 48},
      {"core 640 x 480", File(CoreHeader(640, 480, 24), 0, 0), false, 640, 480, 0, 0, 0, 12},
      {"top-down", File(InfoHeader(40, 640, -480, 24), 0, 0), true, 640, -480, 0, 0, 0, 40},
      {"108-byte header", File(InfoHeader(108, 70000, 3, 24), 0, 16), true, 70000, 3, 0, 0, 0, 108},
      {"124-byte header, 4 colours", File(InfoHeader(124, 3, 2, 8, 0, 4), 16, 8), true, 3, 2, 4, 16,
       4, 140},
      {"masks behind a 40-byte header", File(InfoHeader(40, 2, 2, 16, 3), 12, 8), true, 2, 2, 0, 0,
       0, 52},
      {"alpha mask too", File(InfoHeader(40, 2, 2, 32, 6), 16, 16), true, 2, 2, 0, 0, 0, 56},
      {"masks inside a 56-byte header", File(InfoHeader(56, 2, 2, 16, 3), 0, 8), true, 2, 2, 0, 0,
       0, 56},
      {"file of 14 bytes", noHeader, false, 0, 0, 0, 0, 0, 0},
      {"wrong file-size field", wrongSizeField, true, 4, 2, 0, 0, 0, 40},
      {"gap before the pixels", WithGap(File(InfoHeader(40, 4, 2, 8, 0, 2), 8, 8), 100), true, 4, 2,
       2, 8, 2, 148},
      {"offset into the colour table", File(InfoHeader(40, 4, 2, 8, 0, 2), 8, 8, 60), true, 4, 2, 2,
       8, 2, 48},
      {"offset past the end", File(InfoHeader(40, 4, 2, 8, 0, 2), 8, 8, 70), true, 4, 2, 2, 8, 2,
       48},
      {"offset 0", File(InfoHeader(40, 4, 2, 24), 0, 32, 0), true, 4, 2, 0, 0, 0, 40},
      {"header cut after 6 bytes", truncatedHeader, true, 0, 0, 0, 0, 0, 40},
      {"300 colours, 10 held", File(InfoHeader(40, 2, 2, 8, 0, 300), 40, 0), true, 2, 2, 300, 1200,
       10, 1240},
      {"colours used beyond 16 bits", File(InfoHeader(40, 2, 2, 8, 0, 0x10005), 20, 8), true, 2, 2,
       5, 20, 5, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DibBlock> block = LoadBmpBytes(c.file);
    ASSERT_TRUE(block);
    EXPECT_EQ(IsInfoHeader(*block), c.info);
    EXPECT_EQ(HeaderWidth(*block), c.width);
    EXPECT_EQ(HeaderHeight(*block), c.height);
    EXPECT_EQ(HeaderColourCount(*block), c.colours);
    EXPECT_EQ(ColourTableBytes(*block), c.tableBytes);
    EXPECT_EQ(ColourTableEntriesAvailable(*block), c.entriesHeld);
    EXPECT_EQ(block->PixelOffset(), c.pixels);
    const auto pixels = PixelDataOf(*block);
    // Comparing addresses shows that PixelDataOf gives a view into the block, not a copy. Files
    // made without pixels take the other branch, as does the one with 300 colours declared: its
    // offset is 1240 and it holds 80 bytes.
    if (c.pixels < block->FileBytes().size()) {
      EXPECT_EQ(pixels.data(), block->FileBytes().data() + c.pixels);
      EXPECT_EQ(pixels.size(), block->FileBytes().size() - c.pixels);
    } else {
      EXPECT_TRUE(pixels.empty());
    }
  }
}

TEST(DibHeaderQueries, ColourEntriesComeFromTheirLayout) {
  Bytes info = File(InfoHeader(40, 1, 1, 1), 0, 4);
  // The table goes in at 14 + 40 = 54. The stored offset still says 54 and so points at the table,
  // which makes the loader use its computed offset.
  info.insert(info.begin() + 54, {1, 2, 3, 0, 4, 5, 6, 0});
  const auto a = LoadBmpBytes(info);
  ASSERT_TRUE(a);
  EXPECT_EQ(ColourTableEntry(*a, 1).blue, 4);
  EXPECT_EQ(ColourTableEntry(*a, 1).red, 6);
  Bytes core = File(CoreHeader(1, 1, 1), 0, 4);
  // Behind a 12-byte header the table starts at 14 + 12 = 26, and entry 1 follows after three
  // bytes instead of four.
  core.insert(core.begin() + 26, {1, 2, 3, 4, 5, 6});
  const auto b = LoadBmpBytes(core);
  ASSERT_TRUE(b);
  EXPECT_EQ(ColourTableEntry(*b, 1).blue, 4);
  EXPECT_EQ(ColourTableEntry(*b, 1).green, 5);
  EXPECT_EQ(ColourTableEntry(*b, 1).red, 6);
  // Beyond the entries held: black, nothing read.
  EXPECT_EQ(ColourTableEntry(*b, 2).red, 0);
  // A picture without any pixel bytes still loads, so its header can be asked.
  EXPECT_EQ(PictureHeight(*LoadBmpBytes(File(InfoHeader(40, 2, -7, 24), 0, 0))), 7);
}

// A file in memory that counts reads and can fail or come up short. It may
// read on past its bytes, as a file grown with truncate: those read as zeros.
class FakeFile : public ReadableFile {
 public:
  // The sizes are taken before `bytes` is moved from because length and readable are declared
  // ahead of bytes_; declaring bytes_ first would make both 0.
  explicit FakeFile(Bytes bytes)
      : length(bytes.size()), readable(bytes.size()), bytes_(std::move(bytes)) {}
  uint64_t GetLength() override { return length; }
  size_t Read(void* buffer, size_t count) override {
    ++reads;
    // `reads` is already counted up here, so the first read is number 1 and a failOnRead of 0
    // never matches.
    if (failOnRead == reads) throw FileException("fake", EIO);
    // `readable` must not be set below the current position, or the subtraction wraps.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, readable - pos_));
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i) out[i] = pos_ + i < bytes_.size() ? bytes_[pos_ + i] : 0;
    pos_ += n;
    return n;
  }
  int reads = 0;
  int failOnRead = 0;
  // What GetLength reports. Raising it alone plays a file that shrank after its length was asked.
  uint64_t length;
  uint64_t readable;  // where reads end
  uint64_t BytesRead() const { return pos_; }

 private:
  Bytes bytes_;
  uint64_t pos_ = 0;
};

constexpr uint64_t kTwoGigabytes = uint64_t{2} << 30;

// A file as `truncate -s` leaves it: the same bytes, then zeros to `length`.
FakeFile Grown(const Bytes& file, uint64_t length) {
  // Just the two lengths grow, so a file of 2 GB costs no memory.
  FakeFile f(file);
  f.length = f.readable = length;
  return f;
}

// Each file is probed and, unless that would take too much, loaded too; both must agree on how far
// the pixel data reaches, whatever length the file claims.
TEST(LoadBmpFile, ReadsOnlyAsFarAsThePixelDataReaches) {
  Bytes claimsHuge = File(InfoHeader(40, 30000, 30000, 24), 0, 64);
  Bytes rle8 = File(InfoHeader(40, 4, 2, 8, 1, 2), 8, 4);
  Bytes hugeHeader = File(InfoHeader(40, 4, 2, 24), 0, 0);
  // Offset 14 is the bitmap header's own size field, so this header claims to fill almost the
  // whole 2 GB.
  Put32(hugeHeader, 14, 0x7FFFFFF0);
  const struct {
    const char* name;
    Bytes file;
    // 0 stands for the file's own size, with nothing added behind it.
    uint64_t length;  // as the file system reports it
    DibStart start;
    // Rows are padded to four bytes: 4 pixels at 24 bits take 12, so two rows make 24 and the 8
    // trailing bytes stay unread. One pixel takes 4, so (kMaxPictureBytes - 40) / 4 rows end
    // exactly at the limit and one more row goes 4 past it. For RLE8 each row may take two bytes a
    // pixel and a two-byte end of line, with two more to end the picture: 2 * (2 * 4 + 2) + 2 =
    // 22.
    uint64_t toRead;  // behind the file header
  } cases[] = {
      {"8 bit grown to 2 GB", File(InfoHeader(40, 4, 2, 8), 1024, 8), kTwoGigabytes,
       DibStart::kPicture, 40 + 1024 + 8},
      {"24 bit, trailing bytes", File(InfoHeader(40, 4, 2, 24), 0, 32), 0, DibStart::kPicture,
       40 + 24},
      {"top-down grown to 2 GB", File(InfoHeader(40, 3, -2, 24), 0, 24), kTwoGigabytes,
       DibStart::kPicture, 40 + 24},
      {"4 bit core grown", File(CoreHeader(5, 3, 4), 48, 12), 4096, DibStart::kPicture,
       12 + 48 + 12},
      {"masks behind a 40-byte header", File(InfoHeader(40, 2, 2, 16, 3), 12, 8), 4096,
       DibStart::kPicture, 52 + 8},
      {"RLE8: the most its runs take", rle8, 4096, DibStart::kPicture, 48 + 2 * (2 * 4 + 2) + 2},
      {"JPEG data: headers and colours only", File(InfoHeader(40, 4, 2, 24, 4), 0, 100), 4096,
       DibStart::kPicture, 40},
      {"gap before the pixels", WithGap(File(InfoHeader(40, 4, 2, 8, 0, 2), 8, 8), 100), 4096,
       DibStart::kPicture, 48 + 100 + 8},
      {"claims 2.7 GB, holds 64 bytes", claimsHuge, 0, DibStart::kPicture, 40 + 64},
      {"claims 2.7 GB, grown to 2 GB", claimsHuge, kTwoGigabytes, DibStart::kTooLarge,
       kTwoGigabytes - 14},
      {"pixels 1 GB into a 2 GB file", File(InfoHeader(40, 4, 2, 24), 0, 24, 1 << 30),
       kTwoGigabytes, DibStart::kTooLarge, (1 << 30) - 14 + 24},
      {"a header of 2 GB", hugeHeader, kTwoGigabytes, DibStart::kTooLarge, kTwoGigabytes - 14},
      {"pixel data ending at the limit",
       File(InfoHeader(40, 1, (kMaxPictureBytes - 40) / 4, 24), 0, 0), kTwoGigabytes,
       DibStart::kPicture, kMaxPictureBytes},
      {"one row past the limit", File(InfoHeader(40, 1, (kMaxPictureBytes - 40) / 4 + 1, 24), 0, 0),
       kTwoGigabytes, DibStart::kTooLarge, kMaxPictureBytes + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t length = c.length != 0 ? c.length : c.file.size();
    FakeFile probed = Grown(c.file, length);
    uint64_t toRead = 0;
    EXPECT_EQ(ProbeBmpFile(probed, &toRead), c.start);
    EXPECT_EQ(toRead, c.toRead);
    // The probe reads the headers, nothing of the colours or pixels.
    EXPECT_LE(probed.BytesRead(), 14u + 56u);
    if (c.toRead > (uint64_t{1} << 20)) {
      // The limit itself is read by the probe alone; a load of a picture over
      // it reads no more than the probe does.
      if (c.start != DibStart::kTooLarge) continue;
      FakeFile loaded = Grown(c.file, length);
      EXPECT_FALSE(LoadBmpFile(loaded));
      EXPECT_EQ(loaded.BytesRead(), probed.BytesRead());
      continue;
    }
    FakeFile loaded = Grown(c.file, length);
    const std::optional<DibBlock> block = LoadBmpFile(loaded);
    ASSERT_TRUE(block);
    EXPECT_EQ(loaded.BytesRead(), 14 + c.toRead);
    ASSERT_EQ(block->FileBytes().size(), c.toRead);
    Bytes expected(c.file.begin() + 14, c.file.end());
    // Works both ways: it cuts trailing bytes that a load must leave alone, and adds the zeros a
    // grown file reads as.
    expected.resize(c.toRead, 0);  // what the grown file holds there
    EXPECT_EQ(Bytes(block->FileBytes().begin(), block->FileBytes().end()), expected);
    // The zero tail follows the last byte read, even where the file itself had more bytes there.
    EXPECT_EQ(Bytes(block->Bytes().end() - 14, block->Bytes().end()), Bytes(14, 0));
  }
}

TEST(LoadBmpFile, GivesNoneForWhatIsNotAWholeBmp) {
  Bytes thirteen = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  FakeFile shortFile(thirteen);
  EXPECT_FALSE(LoadBmpFile(shortFile));
  FakeFile wrong(Bytes{'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40});
  EXPECT_FALSE(LoadBmpFile(wrong));
  EXPECT_EQ(wrong.reads, 1);  // nothing allocated or read after the signature
  // The picture needs 40 + 24 = 64 bytes behind the file header and 60 are there. The longer
  // reported length hides this from the probe's arithmetic, so the loss only shows as a short
  // read.
  FakeFile cut(File(InfoHeader(40, 4, 2, 24), 0, 20));
  cut.length += 10;  // the file shrank after its length was taken
  EXPECT_FALSE(LoadBmpFile(cut));
  Bytes fourteen = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  FakeFile bare(fourteen);
  const auto block = LoadBmpFile(bare);
  ASSERT_TRUE(block);
  // With nothing behind the file header the block is its zero tail alone, and none of the values 1
  // to 12 may turn up in it.
  EXPECT_EQ(Bytes(block->Bytes().begin(), block->Bytes().end()), Bytes(14, 0));
  EXPECT_FALSE(LoadBmpBytes(thirteen));
  EXPECT_FALSE(LoadBmpBytes(Bytes{'B', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Loads every file whole and in small pieces and expects the same outcome, block and pixel offset.
TEST(LoadBmpFile, InPiecesGivesTheSame) {
  Bytes thirteen = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char* name;
    Bytes file;
    uint64_t extraLength;  // the length taken before the file shrank
    DibStart start;
    bool loads;
  } cases[] = {
      {"whole", File(InfoHeader(40, 4, 2, 24), 0, 24), 0, DibStart::kPicture, true},
      {"file header only", Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0,
       DibStart::kPicture, true},
      {"13 bytes", thirteen, 0, DibStart::kNotBmp, false},
      {"no signature", Bytes{'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}, 0,
       DibStart::kNotBmp, false},
      {"cut short", File(InfoHeader(40, 4, 2, 24), 0, 20), 10, DibStart::kPicture, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each has its own read position, so none of the three reads starts where another one stopped.
    FakeFile probed(c.file), whole(c.file), inPieces(c.file);
    for (FakeFile* f : {&probed, &whole, &inPieces}) f->length += c.extraLength;
    EXPECT_EQ(ProbeBmpFile(probed), c.start);
    const std::optional<DibBlock> expected = LoadBmpFile(whole);
    EXPECT_EQ(expected.has_value(), c.loads);

    DibBlockReader reader;
    const DibStart start = reader.Start(inPieces);
    EXPECT_EQ(start, c.start);
    // For the whole 24-bit file Start has filled 40 of 64 bytes, so the pieces are 7, 7, 7 and 3.
    // For a bare file header the reader is Done at once and the loop never runs.
    bool read = start == DibStart::kPicture;
    while (read && !reader.Done()) read = reader.ReadPiece(inPieces, 7);
    // Called after failures too: a failed Start or a short piece must leave nothing to hand out.
    const std::optional<DibBlock> block = reader.Finish();
    ASSERT_EQ(block.has_value(), c.loads);
    if (!block) continue;
    EXPECT_TRUE(std::ranges::equal(block->Bytes(), expected->Bytes()));
    EXPECT_EQ(block->PixelOffset(), expected->PixelOffset());
  }
}

TEST(LoadBmpFile, ReadErrorsPropagate) {
  FakeFile f(File(InfoHeader(40, 4, 2, 24), 0, 32));
  // Reads 1 and 2 fetch the headers, so the third is the first one for the pixels and the error
  // strikes once the block is allocated.
  f.failOnRead = 3;
  EXPECT_THROW(LoadBmpFile(f), FileException);
}

// Bytes a text-mode read would change (CR LF to LF, and Ctrl-Z as the end on
// Windows), under a name that is not ASCII.
TEST(PosixFile, OpensAndReadsRealFilesByteForByte) {
  const testing::TempDir dir("dib_file_tests");
  PosixFile missing;
  int error = 0;
  EXPECT_FALSE(missing.Open(Utf8Name(dir / "no such picture.bmp"), &error));
  EXPECT_EQ(error, ENOENT);

  const std::string path = Utf8Name(dir.Path()) + "/Men\xC3\xBC 1.bmp";
  Bytes file = File(InfoHeader(40, 4, 2, 8), 1024, 8);
  const uint8_t textBytes[] = {0x0D, 0x0A, 0x1A, 0x0D, 0x0A, 0x0A, 0x1A, 0x0D};
  // Two rows of four 8-bit pixels: these eight bytes replace the picture's entire pixel data.
  std::copy(std::begin(textBytes), std::end(textBytes), file.end() - 8);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is resized.
  std::ofstream(Utf8Path(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Grown to 2 GB as `truncate -s 2G` does (sparse: no disk taken); the
  // bytes past the pixels stay unread.
  std::filesystem::resize_file(Utf8Path(path), uint64_t{2} << 30);
  PosixFile f;
  ASSERT_TRUE(f.Open(path));
  const auto block = LoadBmpFile(f);
  ASSERT_TRUE(block);
  // The sizes match because the block drops the 14-byte file header and gains a zero tail of 14
  // bytes: 1072 + 14 = 1086.
  EXPECT_EQ(block->Bytes().size(), file.size());
  // The 40-byte header and 256 colours of four bytes each.
  EXPECT_EQ(block->PixelOffset(), 1064u);
  EXPECT_TRUE(std::ranges::equal(block->FileBytes().last(8), textBytes));
}

}  // namespace
}  // namespace zm
