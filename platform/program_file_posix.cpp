/*
 * Answers questions about files through POSIX calls: their bytes at an offset, whether they are
 * regular or executable, and whether their mount forbids running programs.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/program_file.h"
#include "platform/program_file_system.h"

namespace platform {

size_t ReadAt(int fd, char* to, size_t size, uint64_t at) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, to + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    // The end of the file or an error leaves a short count.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutableFile(const std::string& path) {
  // Folders can pass the X_OK check too, hence the first test.
  return IsRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

bool IsOnNoExecMount(const std::string& path) {
  struct statvfs fs {};
  return ::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
}

}  // namespace platform
