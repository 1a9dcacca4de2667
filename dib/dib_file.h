#pragma once
// BMP files read into one memory block, and the questions painting and
// palette building ask about the bitmap header at its start.
//
// The header is parsed once, when the file is read (DibHeader, whose parser
// the painter uses too). A damaged or truncated file answers 0 where a field
// lies beyond the bytes the file held, and no reader ever goes past them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "base/clamp.h"
#include "dib/dib_header.h"

namespace zm {

// A read error of a file; the picture being read counts as not loaded.
class FileException : public std::runtime_error {
 public:
  FileException(const std::string& path, int errorNumber);
  int ErrorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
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
  bool IsOpen() const { return fd_ >= 0; }
  // Closes without reporting errors, as after a failed read.
  void Abort();

  uint64_t GetLength() override;
  size_t Read(void* buffer, size_t count) override;

 private:
  int fd_ = -1;
  std::string path_;
};

class DibBlockReader;

// One picture file from its bitmap header onwards, followed by 14 zero bytes,
// so the block is as long as the file. Offsets count from the block's start.
class DibBlock {
 public:
  static constexpr size_t kFileHeaderSize = 14;

  // The whole block, zero tail included.
  std::span<const uint8_t> Bytes() const { return {bytes_.get(), size_}; }
  // Only the bytes the file held behind its file header.
  std::span<const uint8_t> FileBytes() const { return Bytes().first(size_ - kFileHeaderSize); }
  size_t Size() const { return size_; }
  // The bitmap header as parsed when the file was read.
  const DibHeader& Header() const { return header_; }
  // Where the pixel data starts, decided when the file was read.
  uint64_t PixelOffset() const { return pixelOffset_; }

 private:
  friend class DibBlockReader;
  friend std::optional<DibBlock> LoadBmpBytes(std::span<const uint8_t> file);
  DibBlock(std::unique_ptr<uint8_t[]> bytes, size_t size) : bytes_(std::move(bytes)), size_(size) {}

  // Parses the header and decides where the pixels start, from the file's
  // pixel-data offset where that points behind the colour table.
  void ReadHeader(const uint8_t (&fileHeader)[kFileHeaderSize]);

  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
  DibHeader header_;
  uint64_t pixelOffset_ = 0;
};

// Reads an open file, positioned at its start, in two reads: the 14-byte file
// header, then the rest straight into the block. None for a file shorter than
// 14 bytes, without the "BM" signature, too big to hold, or read short.
// A read error propagates as FileException.
std::optional<DibBlock> LoadBmpFile(ReadableFile& file);

// True when an open file, positioned at its start, begins as a file
// LoadBmpFile takes: 14 bytes of file header with the "BM" signature. Reads
// only those; whether the rest is all there shows when it is read. A read
// error propagates as FileException.
bool ProbeBmpFile(ReadableFile& file);

// LoadBmpFile a piece at a time, for a caller that must stay responsive
// between pieces: the same reads, checks and block, the rest of the file
// read in as many pieces as the caller likes.
class DibBlockReader {
 public:
  // Reads the file header of an open file positioned at its start and makes
  // room for the block. False where LoadBmpFile gives none at this point
  // (shorter than 14 bytes, no "BM", too big to hold).
  bool Start(ReadableFile& file);
  // Reads up to `bytes` more of the file into the block. False when the file
  // ended before its length: the picture does not load.
  bool ReadPiece(ReadableFile& file, size_t bytes);
  // Everything read since a successful Start.
  bool Done() const { return bytes_ != nullptr && filled_ == rest_; }
  // The block once Done(), none before; the reader is empty afterwards.
  std::optional<DibBlock> Finish();

 private:
  uint8_t fileHeader_[DibBlock::kFileHeaderSize] = {};
  std::unique_ptr<uint8_t[]> bytes_;
  size_t rest_ = 0;    // bytes behind the file header
  size_t filled_ = 0;  // of those, read so far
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
