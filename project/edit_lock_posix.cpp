// The edit lock's system calls on Linux and other POSIX systems: flock on
// the lock file, opened for writing: on NFS an exclusive flock needs a
// writable descriptor. A lock file another user made (0644) is opened for
// reading only, where a local file system locks it as well.
//
// flock has no time limit, and polling would let a writer that edits
// without pause starve one that polls. So a blocked flock waits in the
// kernel's queue on a thread of its own, on a duplicate of the descriptor
// (one open file, so a lock it gets is this handle's). When the time runs
// out, that thread is left waiting; if it ever gets the lock, closing its
// duplicate, the last one then, gives the lock back at once.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "project/edit_lock.h"

namespace zm {

namespace {

using Outcome = LockFileHandle::Outcome;
using Result = LockFileHandle::Result;

Result Failed(Outcome outcome, int error) {
  return {outcome, DescribeFileError(error)};
}

// What flock's failure means; 0 is success.
Result FromLockError(int error) {
  switch (error) {
    case 0:
      return {};
    case EWOULDBLOCK:
      return {Outcome::kBusy, {}};
    case ENOLCK:
    case EOPNOTSUPP:
    case EINVAL:
      return Failed(Outcome::kUnsupported, error);
    default:
      return Failed(Outcome::kFailed, error);
  }
}

int FlockError(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// The blocked flock's outcome, shared by the waiting thread and the caller.
struct Wait {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int error = 0;
};

}  // namespace

LockFileHandle::~LockFileHandle() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result LockFileHandle::Open(const std::string& lockPath) {
  // A link in the lock file's place is never followed: it could make the
  // writer create a file elsewhere. Without O_NONBLOCK a FIFO there would
  // keep the open waiting for a writer, for good.
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(lockPath.c_str(), O_RDWR | kFlags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = ::open(lockPath.c_str(), O_RDONLY | kFlags, 0666);
  if (fd < 0) {
    if (errno == ELOOP) return {Outcome::kFailed, "it is a symbolic link"};
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    return Failed(denied ? Outcome::kDenied : Outcome::kFailed, errno);
  }
  handle_ = fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failed(Outcome::kFailed, errno);
  if (!S_ISREG(st.st_mode)) return {Outcome::kFailed, "it is not a regular file"};
  return {};
}

Result LockFileHandle::Lock(std::chrono::milliseconds limit, std::chrono::milliseconds notice,
                            const std::function<void()>& stillWaiting) {
  const int fd = static_cast<int>(handle_);
  const Result now = FromLockError(FlockError(fd, LOCK_EX | LOCK_NB));
  if (now.outcome != Outcome::kBusy) return now;

  const int waiterFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (waiterFd < 0) return Failed(Outcome::kFailed, errno);
  auto wait = std::make_shared<Wait>();
  std::thread([wait, waiterFd] {
    const int error = FlockError(waiterFd, LOCK_EX);
    ::close(waiterFd);
    const std::lock_guard<std::mutex> hold(wait->mutex);
    wait->finished = true;
    wait->error = error;
    wait->done.notify_all();
  }).detach();

  std::unique_lock<std::mutex> hold(wait->mutex);
  const auto finished = [&wait] { return wait->finished; };
  if (!wait->done.wait_for(hold, notice, finished)) {
    hold.unlock();
    stillWaiting();
    hold.lock();
    if (!wait->done.wait_for(hold, limit - notice, finished)) return {Outcome::kBusy, {}};
  }
  return FromLockError(wait->error);
}

}  // namespace zm
