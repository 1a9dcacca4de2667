#pragma once
// BMP files read into one memory block, as far as their pixel data reaches,
// and the questions painting and palette building ask about the bitmap
// header at its start.
//
// The header is parsed once, when the file is read (DibHeader, whose parser
// the painter uses too), and so is the painter's format (PreparedDib). A
// damaged or truncated file answers 0 where a field lies beyond the bytes
// the file held, and no reader ever goes past them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "base/clamp.h"
#include "dib/dib_header.h"
#include "dib/dib_painter.h"

namespace zm {

// A read error of a file; the picture being read counts as not loaded.
class FileException : public std::runtime_error {
 public:
  FileException(const std::string& path, int errorNumber);
};

// What LoadBmpFile needs of an open file.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  virtual uint64_t GetLength() = 0;
  // Reads up to `count` bytes at the current position; fewer only at the end
  // of the file. Throws FileException on a read error.
  virtual size_t Read(void* buffer, size_t count) = 0;
};

// A file opened read-only, closed when the object goes.
class PosixFile : public ReadableFile {
 public:
  PosixFile() = default;
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // False when the file cannot be opened (the error number goes to
  // `error`). Only regular files open: a folder fails with EISDIR, any
  // other kind (a FIFO, a device) with ENODEV, and opening never waits.
  bool Open(const std::string& path, int* error = nullptr);
  // Closes without reporting errors, as after a failed read.
  void Abort();

  uint64_t GetLength() override;
  size_t Read(void* buffer, size_t count) override;

 private:
  int fd_ = -1;
  std::string path_;
};

// The most of one picture file read into memory: everything behind its file
// header up to the end of its pixel data (bitmap header, masks, colour table,
// a gap where the file header puts the pixels further on, the pixels). A
// picture the size of an 8K screen (7680 x 4320) at 32 bits per pixel takes
// 127 MiB, more than any screen shows at one pixel per pixel; a damaged or
// hostile file claiming more is refused before any of it is read, so it
// cannot take the memory. An RLE picture is expanded (a byte a pixel) only
// within the same limit, and otherwise painted from its runs.
inline constexpr uint64_t kMaxPictureBytes = uint64_t{128} << 20;

class DibBlockReader;

// One picture file from its bitmap header to the end of its pixel data as
// the header declares it (or to the end of the file where that comes
// first), followed by 14 zero bytes. Offsets count from the block's start.
// The file's bytes past its pixel data are never read.
class DibBlock {
 public:
  static constexpr size_t kFileHeaderSize = 14;

  // The whole block, zero tail included.
  std::span<const uint8_t> Bytes() const { return {bytes_.get(), size_}; }
  // Only the bytes read from the file, behind its file header.
  std::span<const uint8_t> FileBytes() const { return Bytes().first(size_ - kFileHeaderSize); }
  // The bitmap header as parsed when the file was read.
  const DibHeader& Header() const { return header_; }
  // Where the pixel data starts, decided when the file was read.
  uint64_t PixelOffset() const { return pixelOffset_; }
  // What the painter needs, worked out when the file was read.
  const PreparedDib& Prepared() const { return prepared_; }

 private:
  friend class DibBlockReader;
  DibBlock(std::unique_ptr<uint8_t[]> bytes, size_t size, uint64_t pixelOffset);

  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
  DibHeader header_;
  uint64_t pixelOffset_ = 0;
  PreparedDib prepared_;
};

// How a picture file starts.
enum class DibStart {
  kPicture,   // a BMP file within kMaxPictureBytes, as far as its headers tell
  kNotBmp,    // shorter than 14 bytes, or without the "BM" signature
  kTooLarge,  // its pixel data ends beyond kMaxPictureBytes
};

// Reads an open file, positioned at its start: the 14-byte file header and
// the bitmap header, then the rest up to the end of the pixel data straight
// into the block. None for a file that is no BMP file, too large, too big to
// hold, or read short. A read error propagates as FileException.
std::optional<DibBlock> LoadBmpFile(ReadableFile& file);

// How an open file, positioned at its start, starts: reads only its file
// header and bitmap header; whether the rest is all there shows when it is
// read. `bytesToRead`, when given, gets what a load would read behind the
// file header. A read error propagates as FileException.
DibStart ProbeBmpFile(ReadableFile& file, uint64_t* bytesToRead = nullptr);

// LoadBmpFile a piece at a time, for a caller that must stay responsive
// between pieces: the same reads, checks and block, the rest of the file
// read in as many pieces as the caller likes.
class DibBlockReader {
 public:
  // Reads the headers of an open file positioned at its start and makes
  // room for the block. Anything but kPicture (or a block too big to hold,
  // reported as kNotBmp) ends the read.
  DibStart Start(ReadableFile& file);
  // Reads up to `bytes` more of the file into the block. False when the file
  // ended before its length: the picture does not load.
  bool ReadPiece(ReadableFile& file, size_t bytes);
  // Everything read since a successful Start.
  bool Done() const { return bytes_ != nullptr && filled_ == rest_; }
  // What Start found the block needs behind the file header; for a picture
  // too large, what it would have needed.
  uint64_t BytesToRead() const { return rest_; }
  // The block once Done(), none before; the reader is empty afterwards.
  std::optional<DibBlock> Finish();

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  uint64_t rest_ = 0;    // bytes behind the file header
  uint64_t filled_ = 0;  // of those, read so far
  uint64_t pixelOffset_ = 0;
};
// The same for a file already in memory.
std::optional<DibBlock> LoadBmpBytes(std::span<const uint8_t> file);

// Header queries. Header sizes of 40 and more use the info layout (32-bit
// width and height, colours-used field, four-byte colour entries); any other
// size the core layout (16-bit width and height, three-byte entries).
inline bool IsInfoHeader(const DibBlock& b) {
  return b.Header().layout == DibLayout::kInfo;
}
inline int32_t HeaderWidth(const DibBlock& b) {
  return b.Header().width;
}
// As stored: negative for a picture whose rows run top-down.
inline int32_t HeaderHeight(const DibBlock& b) {
  return b.Header().height;
}
// Colours used when the info header gives it (its low 16 bits), otherwise
// 2, 16 or 256 for 1, 4 or 8 bits per pixel, and 0 for the rest.
inline uint16_t HeaderColourCount(const DibBlock& b) {
  return b.Header().ColourCount();
}
inline uint32_t ColourTableBytes(const DibBlock& b) {
  return b.Header().ColourTableBytes();
}
// How many of the declared colour-table entries the file really holds.
uint32_t ColourTableEntriesAvailable(const DibBlock& b);

// Blue, green, red of entry i; black for i >= ColourTableEntriesAvailable.
struct ColourEntry {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
};
ColourEntry ColourTableEntry(const DibBlock& b, uint32_t i);

// The pixel data as far as the file holds it; empty when it starts beyond.
std::span<const uint8_t> PixelDataOf(const DibBlock& block);

// The size that sizes a window: top-down pictures count their height too.
inline int64_t PictureHeight(const DibBlock& b) {
  const int64_t h = HeaderHeight(b);
  return h < 0 ? -h : h;
}
// The same in picture coordinates: a height of -2^31 has no positive
// twin in 32 bits and counts as the largest.
inline int32_t PictureRows(const DibBlock& b) {
  return ClampToInt32(PictureHeight(b));
}

}  // namespace zm
