#include "platform/program_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

#include "base/file_open.h"
#include "platform/program_file_system.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

// The longest loader name the kernel takes (PATH_MAX).
constexpr uint64_t kMaxLoaderName = 4096;

// The #! line split as the kernel splits it: the interpreter is its first
// word (blanks and tabs separate), the rest, its blanks trimmed, is one
// argument. The line ends at a newline, a NUL or the end of the file; a
// carriage return before the newline stays in it, as for the kernel, so a
// Windows line end names an interpreter that is not there. A line running
// past what the kernel reads is cut there, which the kernel accepts only
// when a blank has ended the interpreter's name: a name that may be cut
// names nothing.
void ReadScriptLine(std::string_view head, ProgramFile& out) {
  out.kind = ProgramFile::Kind::kScript;
  size_t end = head.find_first_of(std::string_view("\n\0", 2), 2);
  // Of a full buffer without a newline the kernel keeps the last byte for
  // its NUL.
  const bool cut = end == std::string_view::npos ? head.size() == kProgramHeadSize
                                                 : head[end] == '\0' && end == kProgramHeadSize - 1;
  if (end == std::string_view::npos) end = head.size();
  if (cut) end = kProgramHeadSize - 1;
  std::string_view line = head.substr(2, end - 2);
  const size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return;
  if (cut && line.find_first_of(kBlanks, first) == std::string_view::npos) return;
  line = line.substr(first, line.find_last_not_of(kBlanks) + 1 - first);
  const size_t nameEnd = line.find_first_of(kBlanks);
  out.interpreter = line.substr(0, nameEnd);
  if (nameEnd != std::string_view::npos)
    out.argument = line.substr(line.find_first_not_of(kBlanks, nameEnd));
}

// Where the fields read here sit in each ELF class: in the file header
// e_phoff (a word), e_phentsize and e_phnum (16 bits each, one after the
// other); in a program header p_type (32 bits, first), p_offset and
// p_filesz (words).
struct ElfLayout {
  size_t headerSize, phoffAt, phentsizeAt, programHeaderSize, offsetAt, fileSizeAt, wordSize;
};
constexpr ElfLayout kElf32{52, 28, 42, 32, 4, 16, 4};
constexpr ElfLayout kElf64{64, 32, 54, 56, 8, 32, 8};
constexpr uint64_t kElfExecutable = 2, kElfSharedObject = 3, kProgramInterpreter = 3;
// The kernel reads at most this much of program headers.
constexpr uint64_t kMaxProgramHeaders = 65536;

// Unsigned field of `size` bytes at `at`, in the file's byte order.
uint64_t Field(std::string_view bytes, size_t at, size_t size, bool bigEndian) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
  return value;
}

// The loader named by the first PT_INTERP program header, checked as the
// kernel checks it: a known class and byte order, a program or shared
// object, program headers of the class's size inside the file, and a name
// inside the file ending in a NUL.
void ReadElfLoader(int fd, uint64_t fileSize, std::string_view head, ProgramFile& out) {
  out.kind = ProgramFile::Kind::kElf;
  out.damaged = true;
  if (head.size() < 6) return;
  const ElfLayout* layout = head[4] == 1 ? &kElf32 : head[4] == 2 ? &kElf64 : nullptr;
  if (!layout || (head[5] != 1 && head[5] != 2) || head.size() < layout->headerSize) return;
  const bool bigEndian = head[5] == 2;
  const size_t word = layout->wordSize;
  const uint64_t type = Field(head, 16, 2, bigEndian);
  if (type != kElfExecutable && type != kElfSharedObject) return;
  const uint64_t tableAt = Field(head, layout->phoffAt, word, bigEndian);
  const uint64_t entrySize = Field(head, layout->phentsizeAt, 2, bigEndian);
  const uint64_t tableSize = entrySize * Field(head, layout->phentsizeAt + 2, 2, bigEndian);
  if (entrySize != layout->programHeaderSize || tableSize == 0 || tableSize > kMaxProgramHeaders ||
      tableAt > fileSize || tableSize > fileSize - tableAt)
    return;
  std::string table(tableSize, '\0');
  if (ReadAt(fd, table.data(), table.size(), tableAt) != table.size()) return;
  for (size_t at = 0; at < table.size(); at += entrySize) {
    const std::string_view entry = std::string_view(table).substr(at, entrySize);
    if (Field(entry, 0, 4, bigEndian) != kProgramInterpreter) continue;
    const uint64_t nameAt = Field(entry, layout->offsetAt, word, bigEndian);
    const uint64_t nameSize = Field(entry, layout->fileSizeAt, word, bigEndian);
    if (nameSize < 2 || nameSize > kMaxLoaderName || nameAt > fileSize ||
        nameSize > fileSize - nameAt)
      return;
    std::string name(nameSize, '\0');
    if (ReadAt(fd, name.data(), name.size(), nameAt) != name.size() || name.back() != '\0') return;
    name.resize(name.find('\0'));
    if (name.empty()) return;
    out.interpreter = std::move(name);
    break;
  }
  out.damaged = false;
}

}  // namespace

ProgramFile ReadProgramFile(const std::string& path) {
  ProgramFile file;
  struct stat st {};
  const int fd = zm::OpenForReading(path);
  if (fd < 0) {
    if (IsRegularFile(path)) file.kind = ProgramFile::Kind::kUnreadable;
    return file;
  }
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char bytes[kProgramHeadSize];
    const std::string_view head(bytes, ReadAt(fd, bytes, sizeof bytes, 0));
    if (head.starts_with("#!"))
      ReadScriptLine(head, file);
    else if (head.starts_with("\x7F"
                              "ELF"))
      ReadElfLoader(fd, static_cast<uint64_t>(st.st_size), head, file);
  }
  ::close(fd);
  return file;
}

}  // namespace platform
