#include "dib/dib_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace zm {

namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Little-endian fields; 0 for a field that does not lie wholly in the bytes.
uint32_t U16(std::span<const uint8_t> b, size_t at) {
  if (at > b.size() || b.size() - at < 2) return 0;
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8;
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  if (at > b.size() || b.size() - at < 4) return 0;
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

uint32_t HeaderSize(std::span<const uint8_t> header) {
  return U32(header, 0);
}

// Bytes of colour masks that follow a 40-byte header declaring bit fields;
// larger headers hold their masks inside.
uint32_t MasksBehindHeader(std::span<const uint8_t> header) {
  if (HeaderSize(header) != kInfoHeaderSize) return 0;
  switch (U32(header, 16)) {
    case kBitFields:
      return 12;
    case kAlphaBitFields:
      return 16;
    default:
      return 0;
  }
}

// Takes the pixel-data offset of the file header when it points inside the
// file and not into the header or colour table; otherwise the pixel data
// follows the colour table.
void DecidePixelOffset(const uint8_t (&file_header)[14], std::span<const uint8_t> data,
                       uint64_t& pixel_offset) {
  const uint64_t computed = ComputedPixelDataOffset(data);
  const uint32_t stored = U32(file_header, 10);
  if (stored >= DibBlock::kFileHeaderSize) {
    const uint64_t offset = stored - DibBlock::kFileHeaderSize;
    if (offset < data.size() && offset >= computed) {
      pixel_offset = offset;
      return;
    }
  }
  pixel_offset = computed;
}

std::unique_ptr<uint8_t[]> AllocateZeroed(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
}

}  // namespace

FileException::FileException(const std::string& path, int error_number)
    : std::runtime_error(path + ": " + std::strerror(error_number)), error_number_(error_number) {}

PosixFile::~PosixFile() {
  Abort();
}

bool PosixFile::Open(const std::string& path, int* error) {
  Abort();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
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
    const ssize_t n = ::read(fd_, out + done, count - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileException(path_, errno);
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

std::optional<DibBlock> LoadBmpFile(ReadableFile& file) {
  const uint64_t length = file.GetLength();
  uint8_t file_header[DibBlock::kFileHeaderSize];
  if (file.Read(file_header, sizeof file_header) != sizeof file_header) return std::nullopt;
  if (U16(file_header, 0) != kSignature) return std::nullopt;
  if (length < sizeof file_header) return std::nullopt;
  auto bytes = AllocateZeroed(length);
  if (!bytes) return std::nullopt;
  const size_t rest = static_cast<size_t>(length) - sizeof file_header;
  if (file.Read(bytes.get(), rest) != rest) return std::nullopt;
  DibBlock block(std::move(bytes), static_cast<size_t>(length));
  DecidePixelOffset(file_header, block.FileBytes(), block.pixel_offset_);
  return block;
}

std::optional<DibBlock> LoadBmpBytes(std::span<const uint8_t> file) {
  if (file.size() < DibBlock::kFileHeaderSize || U16(file, 0) != kSignature) return std::nullopt;
  auto bytes = AllocateZeroed(file.size());
  if (!bytes) return std::nullopt;
  std::memcpy(bytes.get(), file.data() + DibBlock::kFileHeaderSize,
              file.size() - DibBlock::kFileHeaderSize);
  uint8_t file_header[DibBlock::kFileHeaderSize];
  std::memcpy(file_header, file.data(), sizeof file_header);
  DibBlock block(std::move(bytes), file.size());
  DecidePixelOffset(file_header, block.FileBytes(), block.pixel_offset_);
  return block;
}

bool IsInfoHeader(std::span<const uint8_t> header) {
  return HeaderSize(header) >= kInfoHeaderSize;
}

int32_t HeaderWidth(std::span<const uint8_t> header) {
  return IsInfoHeader(header) ? static_cast<int32_t>(U32(header, 4))
                              : static_cast<int32_t>(U16(header, 4));
}

int32_t HeaderHeight(std::span<const uint8_t> header) {
  return IsInfoHeader(header) ? static_cast<int32_t>(U32(header, 8))
                              : static_cast<int32_t>(U16(header, 6));
}

uint16_t HeaderBitsPerPixel(std::span<const uint8_t> header) {
  return static_cast<uint16_t>(IsInfoHeader(header) ? U16(header, 14) : U16(header, 10));
}

uint16_t HeaderColourCount(std::span<const uint8_t> header) {
  if (IsInfoHeader(header)) {
    const uint32_t used = U32(header, 32);
    if (used != 0) return static_cast<uint16_t>(used);
  }
  switch (HeaderBitsPerPixel(header)) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

uint32_t ColourTableEntryBytes(std::span<const uint8_t> header) {
  return IsInfoHeader(header) ? 4 : 3;
}

uint32_t ColourTableBytes(std::span<const uint8_t> header) {
  return uint32_t{HeaderColourCount(header)} * ColourTableEntryBytes(header);
}

uint64_t ColourTableOffset(std::span<const uint8_t> header) {
  return uint64_t{HeaderSize(header)} + MasksBehindHeader(header);
}

uint32_t ColourTableEntriesAvailable(std::span<const uint8_t> header) {
  const uint64_t start = ColourTableOffset(header);
  if (start >= header.size()) return 0;
  const uint64_t fit = (header.size() - start) / ColourTableEntryBytes(header);
  const uint32_t declared = HeaderColourCount(header);
  return fit < declared ? static_cast<uint32_t>(fit) : declared;
}

ColourEntry ColourTableEntry(std::span<const uint8_t> header, uint32_t i) {
  if (i >= ColourTableEntriesAvailable(header)) return {};
  const size_t at =
      static_cast<size_t>(ColourTableOffset(header) + uint64_t{i} * ColourTableEntryBytes(header));
  return {header[at], header[at + 1], header[at + 2]};
}

uint64_t ComputedPixelDataOffset(std::span<const uint8_t> header) {
  return ColourTableOffset(header) + ColourTableBytes(header);
}

std::span<const uint8_t> PixelDataOf(const DibBlock& block) {
  const auto bytes = block.FileBytes();
  if (block.PixelOffset() >= bytes.size()) return {};
  return bytes.subspan(static_cast<size_t>(block.PixelOffset()));
}

}  // namespace zm
