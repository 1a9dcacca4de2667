#include "dib/dib_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "base/file_open.h"

namespace zm {

namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"

bool HasSignature(std::span<const uint8_t> file) {
  return file.size() >= 2 && (file[0] | file[1] << 8) == kSignature;
}

std::unique_ptr<uint8_t[]> AllocateZeroed(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
}

// The 14-byte file header and the file's length, when the file starts as a
// BMP file: long enough, and signed "BM".
bool ReadFileHeader(ReadableFile& file, uint8_t (&fileHeader)[DibBlock::kFileHeaderSize],
                    uint64_t& length) {
  length = file.GetLength();
  if (file.Read(fileHeader, sizeof fileHeader) != sizeof fileHeader) return false;
  return HasSignature(fileHeader) && length >= sizeof fileHeader;
}

}  // namespace

FileException::FileException(const std::string& path, int errorNumber)
    : std::runtime_error(path + ": " + std::strerror(errorNumber)), errorNumber_(errorNumber) {}

PosixFile::~PosixFile() {
  Abort();
}

bool PosixFile::Open(const std::string& path, int* error) {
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
      if (errno == EINTR) continue;
      throw FileException(path_, errno);
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

void DibBlock::ReadHeader(const uint8_t (&fileHeader)[kFileHeaderSize]) {
  header_ = ParseDibHeader(FileBytes());
  const uint64_t computed = header_.colourTableOffset + header_.ColourTableBytes();
  const uint32_t stored = uint32_t{fileHeader[10]} | uint32_t{fileHeader[11]} << 8 |
                          uint32_t{fileHeader[12]} << 16 | uint32_t{fileHeader[13]} << 24;
  pixelOffset_ = computed;
  if (stored >= kFileHeaderSize) {
    const uint64_t offset = stored - kFileHeaderSize;
    if (offset < FileBytes().size() && offset >= computed) pixelOffset_ = offset;
  }
}

bool ProbeBmpFile(ReadableFile& file) {
  uint8_t fileHeader[DibBlock::kFileHeaderSize];
  uint64_t length = 0;
  return ReadFileHeader(file, fileHeader, length);
}

bool DibBlockReader::Start(ReadableFile& file) {
  bytes_.reset();
  uint64_t length = 0;
  if (!ReadFileHeader(file, fileHeader_, length)) return false;
  bytes_ = AllocateZeroed(length);
  if (!bytes_) return false;
  rest_ = static_cast<size_t>(length) - sizeof fileHeader_;
  filled_ = 0;
  return true;
}

bool DibBlockReader::ReadPiece(ReadableFile& file, size_t bytes) {
  if (!bytes_) return false;
  const size_t wanted = std::min(bytes, rest_ - filled_);
  const size_t got = file.Read(bytes_.get() + filled_, wanted);
  filled_ += got;
  if (got == wanted) return true;
  bytes_.reset();
  return false;
}

std::optional<DibBlock> DibBlockReader::Finish() {
  if (!Done()) return std::nullopt;
  DibBlock block(std::move(bytes_), rest_ + sizeof fileHeader_);
  block.ReadHeader(fileHeader_);
  return block;
}

std::optional<DibBlock> LoadBmpFile(ReadableFile& file) {
  DibBlockReader reader;
  if (!reader.Start(file) || !reader.ReadPiece(file, SIZE_MAX)) return std::nullopt;
  return reader.Finish();
}

std::optional<DibBlock> LoadBmpBytes(std::span<const uint8_t> file) {
  if (file.size() < DibBlock::kFileHeaderSize || !HasSignature(file)) return std::nullopt;
  auto bytes = AllocateZeroed(file.size());
  if (!bytes) return std::nullopt;
  std::memcpy(bytes.get(), file.data() + DibBlock::kFileHeaderSize,
              file.size() - DibBlock::kFileHeaderSize);
  uint8_t fileHeader[DibBlock::kFileHeaderSize];
  std::memcpy(fileHeader, file.data(), sizeof fileHeader);
  DibBlock block(std::move(bytes), file.size());
  block.ReadHeader(fileHeader);
  return block;
}

uint32_t ColourTableEntriesAvailable(const DibBlock& b) {
  return std::min<uint32_t>(b.Header().ColourCount(),
                            b.Header().ColourEntriesHeld(b.FileBytes().size()));
}

ColourEntry ColourTableEntry(const DibBlock& b, uint32_t i) {
  if (i >= ColourTableEntriesAvailable(b)) return {};
  const DibHeader& h = b.Header();
  const auto bytes = b.FileBytes();
  const auto at = static_cast<size_t>(h.colourTableOffset + uint64_t{i} * h.colourEntryBytes);
  return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

std::span<const uint8_t> PixelDataOf(const DibBlock& block) {
  const auto bytes = block.FileBytes();
  if (block.PixelOffset() >= bytes.size()) return {};
  return bytes.subspan(static_cast<size_t>(block.PixelOffset()));
}

}  // namespace zm
