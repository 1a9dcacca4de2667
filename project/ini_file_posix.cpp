#include "project/ini_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "project/edit_lock.h"
#include "project/extended_attributes.h"
#include "project/ini_document.h"
#include "project/ini_temp_name.h"

namespace zm {

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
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
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileResult FailedWith(int error) {
  return FileResult::Failed(DescribeFileError(error));
}

FileResult NotAFile() {
  return FileResult::Failed("it is not a regular file");
}

// The folder a file is replaced in, opened to list it and to make a rename
// durable where this process may read it (neither is needed for an edit).
class Folder {
 public:
  explicit Folder(const std::string& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  int fd() const { return fd_.get(); }

 private:
  Fd fd_;
};

// Under the edit lock no writer is between creating its temporary file and
// renaming or removing it, so any temporary file of ours there was left by
// one that died.
void RemoveStaleTemporaries(const Folder& folder, const std::string& baseName) {
  if (folder.fd() < 0) return;
  const int fd = ::dup(folder.fd());
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (IsTempNameOf(entry->d_name, baseName)) ::unlinkat(folder.fd(), entry->d_name, 0);
  }
  ::closedir(dir);
}

// The file a write of `path` replaces: the target of a symbolic link, else
// the path itself.
std::optional<std::string> ReplacedFile(const std::string& path, FileResult& failure) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (real) return std::string(real.get());
  failure = errno == ENOENT ? FileResult::Failed("it is a link to a file that does not exist")
                            : FailedWith(errno);
  return std::nullopt;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A file is replaced by renaming a new copy over it, which its folder must
// allow, however writable the file itself is.
FileResult MayWriteFolderOf(const std::string& path, bool exists) {
  if (::faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0) return {};
  if (errno != EACCES && errno != EPERM) return FailedWith(errno);
  return FileResult::Failed(
      exists ? "its folder is not writable, so the file cannot be replaced safely"
             : "its folder is not writable");
}

// Whether this process may replace the file at `path` (absent: whether it
// may create it).
FileResult MayReplace(const std::string& path, struct stat& old, bool& exists) {
  exists = ::stat(path.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT ? MayWriteFolderOf(path, false) : FailedWith(errno);
  if (!S_ISREG(old.st_mode)) return NotAFile();
  // A file marked read-only stays as it is, as Windows refuses to write
  // one; replacing it by rename would otherwise ignore the mark.
  if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return FileResult::Failed("the file is marked read-only");
  // The rename needs only the folder's permission; the file's own must
  // allow this process to write it, as a write in place would need.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FailedWith(errno);
  return MayWriteFolderOf(path, exists);
}

FileResult ReplaceFile(const std::string& path, std::string_view bytes, const Folder& folder) {
  struct stat old;
  bool exists = false;
  if (FileResult may = MayReplace(path, old, exists); !may) return may;

  const std::string dir = DirectoryOf(path);
  std::string temp;
  int rawFd = -1;
  for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
    temp = dir + "/" + TempNameFor(BaseNameOf(path), static_cast<unsigned long>(::getpid()));
    rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (rawFd < 0 && errno != EEXIST) return FailedWith(errno);
  }
  if (rawFd < 0) return FailedWith(EEXIST);
  Fd fd(rawFd);
  auto fail = [&temp](FileResult result) {
    ::unlink(temp.c_str());
    return result;
  };

  // Owner first: changing it clears set-id bits the mode then puts back.
  struct stat made;
  if (::fstat(fd.get(), &made) != 0) return fail(FailedWith(errno));
  if (exists && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
    return fail(FileResult::Failed(
        "it belongs to another user or group, and a new copy could not keep that owner"));
  }
  const mode_t mode = exists ? old.st_mode & 07777 : NewFileMode();
  if (::fchmod(fd.get(), mode) != 0) return fail(FailedWith(errno));
  // After the mode: an access control list sets the group bits again.
  if (exists) {
    if (FileResult carried = CopyExtendedAttributes(path, fd.get()); !carried) return fail(carried);
  }
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) return fail(FailedWith(errno));
  if (!fd.Close()) return fail(FailedWith(errno));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(FailedWith(errno));
  // Make the rename itself durable; the file is already replaced if this fails.
  if (folder.fd() >= 0) ::fsync(folder.fd());
  return {};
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
    case ELOOP:
      return "it is a link that leads in a circle";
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
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for good.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return contents;
    return failed(DescribeFileError(errno));
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return failed(DescribeFileError(errno));
  if (!S_ISREG(st.st_mode)) return failed("it is not a regular file");
  const std::string tooLarge = "it is larger than " + std::to_string(kMaxIniBytes >> 20) + " MB";
  if (static_cast<uint64_t>(st.st_size) > kMaxIniBytes) return failed(tooLarge);
  // Read to the end rather than trusting the size: the file may grow.
  contents.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == contents.bytes.size()) {
      if (filled > kMaxIniBytes) return failed(tooLarge);
      contents.bytes.resize(contents.bytes.size() * 2);
    }
    ssize_t got = ::read(fd.get(), contents.bytes.data() + filled, contents.bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(DescribeFileError(errno));
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (filled > kMaxIniBytes) return failed(tooLarge);
  contents.bytes.resize(filled);
  return contents;
}

FileResult EditWholeFile(const std::string& path, const FileEdit& edit) {
  FileResult failure;
  const std::optional<std::string> target = ReplacedFile(path, failure);
  if (!target) return failure;
  const EditLock lock(*target);
  // Where the lock file may not be made, the file may not be replaced
  // either; an edit that changes nothing still succeeds there.
  if (!lock.Held() && !lock.Denied()) return lock.Failure();
  const Folder folder(DirectoryOf(*target));
  if (lock.Held()) RemoveStaleTemporaries(folder, BaseNameOf(*target));

  std::string why;
  std::optional<FileContents> contents = ReadWholeFile(*target, &why);
  if (!contents) return FileResult::Failed(why);
  bool changed = false;
  if (FileResult edited = edit(contents->bytes, changed); !edited) return edited;
  if (!changed) return {};
  if (!lock.Held()) {
    struct stat old;
    bool exists = false;
    if (FileResult may = MayReplace(*target, old, exists); !may) return may;
    return lock.Failure();
  }
  return ReplaceFile(*target, contents->bytes, folder);
}

FileResult RemoveFile(const std::string& path, const RemoveCheck& check) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return FailedWith(errno);
    // Nothing to remove; the check still says whether that is what it expected.
    return check ? check(std::nullopt) : FileResult{};
  }
  if (S_ISDIR(st.st_mode)) return NotAFile();
  // Deleting is a change like any other: a file marked read-only stays.
  if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return FileResult::Failed("the file is marked read-only");
  if (::faccessat(AT_FDCWD, DirectoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return errno == EACCES || errno == EPERM
               ? FileResult::Failed("its folder is not writable, so the file cannot be deleted")
               : FailedWith(errno);
  }
  const EditLock lock(path);
  if (!lock.Held()) return lock.Failure();
  if (check) {
    std::string why;
    std::optional<FileContents> contents;
    if (PathExists(path)) {
      contents = ReadWholeFile(path, &why);
      if (!contents) return FileResult::Failed(why);
    }
    if (FileResult allowed =
            check(contents ? std::optional<std::string>(std::move(contents->bytes)) : std::nullopt);
        !allowed)
      return allowed;
  }
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  if (errno == EISDIR) return NotAFile();
  return FailedWith(errno);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace zm
