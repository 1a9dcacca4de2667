#include "runner/debug_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zm::runner {

LogFile CreateDebugLog(const std::string& path, std::string& why) {
  // Close-on-exec: programs the runner starts must not inherit the log.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A FIFO without a reader answers ENXIO to a write-only open that may not wait.
    why = errno == ELOOP    ? "it is a symbolic link"
          : errno == EISDIR ? "it is a folder"
          : errno == ENXIO  ? "it is not a regular file"
                            : std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Emptied only once it is known to be a file of its own.
  if (!regular || ::ftruncate(fd, 0) != 0) {
    why = regular ? std::strerror(errno) : "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  LogFile file(::fdopen(fd, "wb"));
  if (!file) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

}  // namespace zm::runner
