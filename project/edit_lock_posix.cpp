// The edit lock's system calls on Linux and other POSIX systems: flock on
// the lock file. flock works on a descriptor opened for reading only, so a
// lock file another user made (0644) locks as well as one's own.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "project/edit_lock.h"

namespace zm {

namespace {

LockFileHandle::Result Failed(LockFileHandle::Outcome outcome, int error) {
  return {outcome, DescribeFileError(error)};
}

}  // namespace

LockFileHandle::~LockFileHandle() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

LockFileHandle::Result LockFileHandle::Open(const std::string& lockPath) {
  // A link in the lock file's place is never followed: it could make the
  // writer create a file elsewhere.
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    return Failed(denied ? Outcome::kDenied : Outcome::kFailed, errno);
  }
  handle_ = fd;
  return {};
}

LockFileHandle::Result LockFileHandle::TryLock() {
  for (;;) {
    if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0) return {};
    switch (errno) {
      case EINTR:
        continue;
      case EWOULDBLOCK:
        return {Outcome::kBusy, {}};
      case ENOLCK:
      case EOPNOTSUPP:
      case EINVAL:
        return Failed(Outcome::kUnsupported, errno);
      default:
        return Failed(Outcome::kFailed, errno);
    }
  }
}

}  // namespace zm
