/*
 * Answers questions about files through the Windows API and the C runtime: reading at an offset,
 * and whether a path is a regular file or a program. The program check builds on the regular-file
 * check and then looks only at the name, never at the contents.
 */
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <string_view>

#include "base/ascii_case.h"
#include "base/wide_text.h"
#include "platform/program_file.h"
#include "platform/program_file_system.h"

namespace platform {

size_t ReadAt(int fd, char* to, size_t size, uint64_t at) {
  // This moves the descriptor's own position, so code sharing the descriptor must not count on
  // where it stood.
  if (::_lseeki64(fd, static_cast<__int64>(at), SEEK_SET) < 0) return 0;
  size_t got = 0;
  while (got < size) {
    // _read returns an int, so a piece is capped at 1 GiB to keep its count representable; a 3 GiB
    // request takes at least three passes.
    const unsigned piece = static_cast<unsigned>(std::min<size_t>(size - got, 1u << 30));
    const int n = ::_read(fd, to + got, piece);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(zm::WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// Windows has no execute bits: a file is a program by its extension, those
// the shell starts as programs.
bool IsExecutableFile(const std::string& path) {
  static constexpr std::string_view kProgramExtensions[] = {".exe", ".com", ".bat", ".cmd"};
  if (!IsRegularFile(path)) return false;
  // Searching for separators as well keeps a dot in a folder name from counting: for
  // "C:\v1.2\tool" the last hit is the backslash, so there is no extension.
  const size_t dot = path.find_last_of(".\\/");
  if (dot == std::string::npos || path[dot] != '.') return false;
  const std::string_view extension = std::string_view(path).substr(dot);
  return std::ranges::any_of(kProgramExtensions, [&](std::string_view known) {
    return zm::EqualsIgnoringCase(extension, known);
  });
}

// Windows has no mounts that forbid running programs.
bool IsOnNoExecMount(const std::string&) {
  return false;
}

}  // namespace platform
