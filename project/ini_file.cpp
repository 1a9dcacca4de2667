/*
 * Reads a whole file into memory, replaces one through a temporary sibling, and deletes one,
 * turning errno values into short reasons for the caller. A replacement runs in a fixed order:
 * check the old file, write and sync a temporary copy, close it, rename it over the target, then
 * sync the folder. Until the rename succeeds the target is untouched, and a failure on the way
 * removes the temporary file.
 */
#include "project/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace zm {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Clears fd_ before closing, so the destructor can't close the same number again after another
  // open has reused it. Unlike the destructor, it reports a failed close.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may accept only part of the data: if 4 of 10 bytes went out, the loop goes on with
    // the remaining 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// "a/b.ini" gives "a", "/b.ini" gives "/", and a bare "b.ini" gives ".", so the result can always
// be opened as a folder.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileResult FailedWith(int error) {
  return FileResult::Failed(DescribeFileError(error));
}

FileResult NotAFile() {
  return FileResult::Failed("it is not a regular file");
}

}  // namespace

std::string DescribeFileError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the medium is read-only";
    case ENOSPC:
    case EFBIG:
      return "the disk is full";
    case EDQUOT:
      return "the disk quota is used up";
    case ENOENT:
    case ENOTDIR:
      return "its folder does not exist";
    default:
      return std::strerror(error);
  }
}

std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* why) {
  auto failed = [why](std::string reason) -> std::optional<FileContents> {
    if (why) *why = "it cannot be read: " + std::move(reason);
    return std::nullopt;
  };
  FileContents contents;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return contents;
    return failed(DescribeFileError(errno));
  }
  struct stat st;
  // Checks the open descriptor, not the path, so the file tested is the one read.
  if (::fstat(fd.get(), &st) != 0) return failed(DescribeFileError(errno));
  if (!S_ISREG(st.st_mode)) return failed("it is not a regular file");
  // Read to the end rather than trusting the size: the file may grow.
  contents.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    // A full buffer must grow first, since a zero-length read returns 0 and would pass for end of
    // file. A steady 10-byte file gets 11 bytes, so the read that finds the end still has room and
    // nothing doubles.
    if (filled == contents.bytes.size()) contents.bytes.resize(contents.bytes.size() * 2);
    ssize_t got = ::read(fd.get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(DescribeFileError(errno));
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  contents.bytes.resize(filled);
  return contents;
}

FileResult ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // A new file gets the usual mode under the umask; an existing one keeps its own.
  struct stat old;
  const bool hadFile = ::stat(path.c_str(), &old) == 0;
  if (hadFile && !S_ISREG(old.st_mode)) return NotAFile();
  // A file marked read-only stays as it is, as Windows refuses to write
  // one; replacing it by rename would otherwise ignore the mark.
  if (hadFile && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return FileResult::Failed("the file is marked read-only");

  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    // The process id separates processes and the counter separates calls within one; O_EXCL turns
    // a leftover name into EEXIST, which moves on to the next number.
    temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (rawFd < 0 && errno != EEXIST) return FailedWith(errno);
  }
  if (rawFd < 0) return FailedWith(EEXIST);
  Fd fd(rawFd);
  bool ok = WriteAll(fd.get(), bytes) &&
            (!hadFile || ::fchmod(fd.get(), old.st_mode & 07777) == 0) && ::fsync(fd.get()) == 0;
  // Saved at once, because the close and unlink below may overwrite errno.
  int error = ok ? 0 : errno;
  // Close runs even after an earlier failure, but then the first error is kept.
  if (!fd.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return FailedWith(error);
  }
  // Make the rename itself durable; the file is already replaced if this fails.
  Fd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

FileResult RemoveFile(const std::string& path) {
  // An absent file counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  if (errno == EISDIR) return NotAFile();
  return FailedWith(errno);
}

}  // namespace zm
