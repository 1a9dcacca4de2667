/*
 * Loads a BMP picture into one memory block that ends where its pixel data ends. ReadHead reads
 * the headers and works out the pixel offset and the byte count; ProbeBmpFile stops there, while
 * DibBlockReader goes on to allocate, fill and hand over the block. Start, ReadPiece and Finish
 * must run in that order on the same file, because the file's own position carries over from one
 * call to the next. LoadBmpFile runs all three in one go, and LoadBmpBytes does so over a
 * MemoryFile.
 */
#include "dib/dib_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/file_open.h"
#include "base/prefault.h"

namespace zm {

namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"

bool HasSignature(std::span<const uint8_t> file) {
  return file.size() >= 2 && (file[0] | file[1] << 8) == kSignature;
}

uint32_t U32At(const uint8_t* b) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// A file in memory, read as a file is.
class MemoryFile : public ReadableFile {
 public:
  explicit MemoryFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t GetLength() override { return bytes_.size(); }
  size_t Read(void* buffer, size_t count) override {
    // pos_ never passes the size, so the subtraction cannot wrap; at the end it gives 0, which
    // callers see as a short read.
    const size_t n = std::min(count, bytes_.size() - pos_);
    // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
    if (n != 0) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// What decides how far a picture reaches: the file header and the bitmap
// header's fields up to its masks, read in as few reads as the header's own
// size allows without reading past it.
struct DibHead {
  static constexpr size_t kMost = DibBlock::kFileHeaderSize + kInfoHeaderSize + 16;
  uint8_t bytes[kMost] = {};
  size_t got = 0;       // bytes read, file header included
  uint64_t length = 0;  // the file's length when the read began
  DibStart start = DibStart::kNotBmp;
  uint64_t pixelOffset = 0;  // counted from the bitmap header
  uint64_t toRead = 0;       // the block's bytes behind the file header

  // Needs got >= 14, or the length wraps; ReadHead returns early on less.
  std::span<const uint8_t> Info() const {
    return std::span<const uint8_t>(bytes).subspan(DibBlock::kFileHeaderSize,
                                                   got - DibBlock::kFileHeaderSize);
  }
};

// Where the pixels start: behind the colour table, or further on where the
// file header says so and the file reaches that far.
uint64_t PixelOffsetOf(const DibHeader& h, uint32_t stored, uint64_t fileBytes) {
  // With a 40-byte header and two four-byte colours the computed offset is 48. A stored 162 means
  // 148 and is taken if the file reaches beyond that; a stored 60 means 46, inside the table, so
  // 48 stands.
  const uint64_t computed = h.colourTableOffset + h.ColourTableBytes();
  if (stored < DibBlock::kFileHeaderSize) return computed;
  const uint64_t offset = stored - DibBlock::kFileHeaderSize;
  return offset < fileBytes && offset >= computed ? offset : computed;
}

void ReadHead(ReadableFile& file, DibHead& head) {
  constexpr size_t kFileHeader = DibBlock::kFileHeaderSize;
  head.length = file.GetLength();
  // The file header and the bitmap header's size field, which tells how
  // long the header's fixed part is.
  head.got = file.Read(head.bytes, kFileHeader + 4);
  // Returning here leaves kNotBmp and a toRead of 0. The length test also keeps the subtraction of
  // the file header below from wrapping.
  if (head.got < kFileHeader || head.length < kFileHeader || !HasSignature({head.bytes, head.got}))
    return;
  if (head.got == kFileHeader + 4) {
    const uint32_t size = U32At(head.bytes + kFileHeader);
    const size_t fixed = size >= kInfoHeaderSize ? kInfoHeaderSize : kCoreHeaderSize;
    // Eighteen bytes are in already, so this asks for 36 more with an info header and 8 with a
    // core header.
    head.got += file.Read(head.bytes + head.got, kFileHeader + fixed - head.got);
    // This first parse only decides whether masks follow; the header is parsed again below once
    // they are in.
    const DibHeader h = ParseDibHeader(head.Info());
    // Bit-field masks behind a 40-byte header, or inside a longer one.
    if (h.layout == DibLayout::kInfo &&
        (h.compression == kDibBitFields || h.compression == kDibAlphaBitFields) &&
        head.got == kFileHeader + kInfoHeaderSize) {
      const size_t masks = h.compression == kDibBitFields ? 12 : 16;
      head.got += file.Read(head.bytes + head.got, masks);
    }
  }
  const DibHeader h = ParseDibHeader(head.Info());
  const uint64_t fileBytes = head.length - kFileHeader;
  head.pixelOffset = PixelOffsetOf(h, U32At(head.bytes + 10), fileBytes);
  // A format that ReadDibFormat refuses counts as having no pixels, so the block ends at the pixel
  // offset and the picture still loads.
  DibFormat format;
  const uint64_t pixels = ReadDibFormat(h, head.Info(), format) == DibRefusal::kAccepted
                              ? DeclaredPixelBytes(format)
                              : 0;
  // Saturates instead of wrapping, so an enormous claim cannot turn into a small one; the file's
  // length then caps it.
  const uint64_t reach =
      pixels > UINT64_MAX - head.pixelOffset ? UINT64_MAX : head.pixelOffset + pixels;
  // Never less than what was already read: Start copies those bytes into the block, and ReadPiece
  // subtracts them from rest_.
  head.toRead = std::max<uint64_t>(head.got - kFileHeader, std::min(reach, fileBytes));
  head.start = head.toRead > kMaxPictureBytes ? DibStart::kTooLarge : DibStart::kPicture;
}

}  // namespace

FileException::FileException(const std::string& path, int errorNumber)
    : std::runtime_error(path + ": " + std::strerror(errorNumber)) {}

PosixFile::~PosixFile() {
  Abort();
}

bool PosixFile::Open(const std::string& path, int* error) {
  // Drops a file opened earlier, so after a failed Open the object holds no file at all.
  Abort();
  const int fd = OpenForReading(path);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int why = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    if (error) *error = why;
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void PosixFile::Abort() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the file closed, so that the destructor or a second Abort does not close a descriptor
  // number that may since belong to another file.
  fd_ = -1;
}

uint64_t PosixFile::GetLength() {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) throw FileException(path_, fd_ < 0 ? EBADF : errno);
  return st.st_size < 0 ? 0 : static_cast<uint64_t>(st.st_size);
}

size_t PosixFile::Read(void* buffer, size_t count) {
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < count) {
    // Windows reads at most UINT_MAX bytes at a time.
    const size_t piece = std::min<size_t>(count - done, size_t{1} << 30);
    const auto n = ::read(fd_, out + done, static_cast<unsigned>(piece));
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any byte arrived; try again and keep what is done.
      if (errno == EINTR) continue;
      throw FileException(path_, errno);
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

// `size` counts the 14-byte zero tail, so it must be at least 14. The order matters: PixelDataOf
// reads bytes_, size_ and pixelOffset_, and PrepareDib takes the parsed header_.
DibBlock::DibBlock(std::unique_ptr<uint8_t[]> bytes, size_t size, uint64_t pixelOffset)
    : bytes_(std::move(bytes)), size_(size), pixelOffset_(pixelOffset) {
  header_ = ParseDibHeader(FileBytes());
  prepared_ = PrepareDib(header_, FileBytes(), PixelDataOf(*this), kMaxPictureBytes);
}

// Leaves the file positioned behind what it read, so a load afterwards has to begin at the file's
// start again.
DibStart ProbeBmpFile(ReadableFile& file, uint64_t* bytesToRead) {
  DibHead head;
  ReadHead(file, head);
  if (bytesToRead) *bytesToRead = head.toRead;
  return head.start;
}

DibStart DibBlockReader::Start(ReadableFile& file) {
  // Forgets an earlier picture first: if this Start fails, Done, ReadPiece and Finish all find no
  // block.
  bytes_.reset();
  DibHead head;
  ReadHead(file, head);
  rest_ = head.toRead;
  if (head.start != DibStart::kPicture) return head.start;
  const uint64_t size = rest_ + DibBlock::kFileHeaderSize;
  if (size > SIZE_MAX) return DibStart::kNotBmp;
  // Left uninitialised but for the zero tail: the file's bytes fill the rest.
  bytes_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
  if (!bytes_) return DibStart::kNotBmp;
  PrefaultForWriting(bytes_.get(), static_cast<size_t>(size));
  std::memset(bytes_.get() + rest_, 0, DibBlock::kFileHeaderSize);
  // The header bytes are already consumed from the file, so they are copied rather than read
  // again. With a plain 40-byte header got is 54 and filled_ becomes 40, and ReadPiece goes on at
  // exactly that place in both file and block.
  filled_ = head.got - DibBlock::kFileHeaderSize;
  std::memcpy(bytes_.get(), head.bytes + DibBlock::kFileHeaderSize, static_cast<size_t>(filled_));
  pixelOffset_ = head.pixelOffset;
  return DibStart::kPicture;
}

bool DibBlockReader::ReadPiece(ReadableFile& file, size_t bytes) {
  if (!bytes_) return false;
  // Capped at what is left, so SIZE_MAX asks for the whole rest and a call after the last byte
  // succeeds with nothing read.
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(bytes, rest_ - filled_));
  const size_t got = file.Read(bytes_.get() + filled_, wanted);
  filled_ += got;
  if (got == wanted) return true;
  // Dropping the block makes Done false for good, so Finish cannot hand out a half-filled picture.
  bytes_.reset();
  return false;
}

std::optional<DibBlock> DibBlockReader::Finish() {
  if (!Done()) return std::nullopt;
  // Moving bytes_ out is what empties the reader: Done is false from here until another Start
  // succeeds.
  return DibBlock(std::move(bytes_), static_cast<size_t>(rest_) + DibBlock::kFileHeaderSize,
                  pixelOffset_);
}

std::optional<DibBlock> LoadBmpFile(ReadableFile& file) {
  DibBlockReader reader;
  if (reader.Start(file) != DibStart::kPicture || !reader.ReadPiece(file, SIZE_MAX))
    return std::nullopt;
  return reader.Finish();
}

std::optional<DibBlock> LoadBmpBytes(std::span<const uint8_t> file) {
  MemoryFile memory(file);
  return LoadBmpFile(memory);
}

uint32_t ColourTableEntriesAvailable(const DibBlock& b) {
  // FileBytes leaves out the zero tail, so its zeros never pass for colours. A table declaring 300
  // entries with 40 bytes present gives 10.
  return std::min<uint32_t>(b.Header().ColourCount(),
                            b.Header().ColourEntriesHeld(b.FileBytes().size()));
}

ColourEntry ColourTableEntry(const DibBlock& b, uint32_t i) {
  if (i >= ColourTableEntriesAvailable(b)) return {};
  const DibHeader& h = b.Header();
  const auto bytes = b.FileBytes();
  // Entry 1 lies at 40 + 4 = 44 behind a 40-byte header, and at 12 + 3 = 15 behind a core header.
  const auto at = static_cast<size_t>(h.colourTableOffset + uint64_t{i} * h.colourEntryBytes);
  return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

std::span<const uint8_t> PixelDataOf(const DibBlock& block) {
  const auto bytes = block.FileBytes();
  // A file cut inside its colour table has its pixel offset beyond the bytes held; subspan must
  // not be called with such an offset.
  if (block.PixelOffset() >= bytes.size()) return {};
  return bytes.subspan(static_cast<size_t>(block.PixelOffset()));
}

}  // namespace zm
