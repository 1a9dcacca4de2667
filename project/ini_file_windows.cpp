// zelomar.ini's file shell on Windows: the same crash-safe replace as on
// Linux (a temporary file beside it, written and flushed, then renamed over
// it with MoveFileExW), under the same lock file, the new file taking the
// old one's owner, group, access list and marks first. Names are UTF-8 here
// and wide at each call; the rename gets absolute paths.

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "base/windows_error.h"
#include "project/edit_lock.h"
#include "project/ini_document.h"
#include "project/ini_file.h"
#include "project/ini_temp_name.h"

namespace zm {

namespace {

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return h_; }
  void Reset(HANDLE h) {
    Close();
    h_ = h;
  }
  bool Close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h == INVALID_HANDLE_VALUE || ::CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

FileResult FailedWith(DWORD error) {
  return FileResult::Failed(DescribeWindowsError(error));
}

FileResult NotAFile() {
  return FileResult::Failed("it is not a regular file");
}

size_t LastSeparator(const std::string& path) {
  return path.find_last_of("\\/");
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DWORD Attributes(const std::string& path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str());
}

// Under the edit lock no writer is between creating its temporary file and
// renaming or removing it, so any temporary file of ours there was left by
// one that died.
void RemoveStaleTemporaries(const std::string& dir, const std::string& baseName) {
  WIN32_FIND_DATAW found;
  const std::wstring pattern = WideFromUtf8(dir + "\\" + baseName + std::string(kTempInfix) + "*");
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (IsTempNameOf(name, baseName)) ::DeleteFileW(WideFromUtf8(dir + "\\" + name).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Whether this process may replace the file at `path` (absent: create it).
FileResult MayReplace(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? FileResult{} : FailedWith(error);
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return NotAFile();
  // MoveFileExW replaces a read-only file all the same (Wine does); the
  // mark is kept as Windows keeps it for writes in place.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return FileResult::Failed("the file is marked read-only");
  return {};
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// The old file's owner, group and access list, read to be put on its
// replacement; empty where the file system keeps none (FAT) or there is no
// old file.
struct Security {
  std::vector<unsigned char> descriptor;
  FileResult failure;
};

constexpr SECURITY_INFORMATION kKept =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

Security ReadSecurity(const std::wstring& path) {
  Security security;
  DWORD needed = 0;
  ::GetFileSecurityW(path.c_str(), kKept, nullptr, 0, &needed);
  DWORD error = ::GetLastError();
  if (needed != 0) {
    security.descriptor.resize(needed);
    if (::GetFileSecurityW(path.c_str(), kKept, security.descriptor.data(), needed, &needed))
      return security;
    error = ::GetLastError();
    security.descriptor.clear();
  }
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NOT_SUPPORTED ||
      error == ERROR_INVALID_FUNCTION)
    return security;
  security.failure = FileResult::Failed(
      "its access list cannot be read, so a new copy could not "
      "keep it: " +
      DescribeWindowsError(error));
  return security;
}

PSID OwnerOf(const void* descriptor) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!::GetSecurityDescriptorOwner(const_cast<void*>(descriptor), &owner, &defaulted))
    return nullptr;
  return owner;
}

// Puts `security` on the temporary file. Only an administrator may give a
// file another owner; where the owner is ours already, the group and access
// list alone are set.
FileResult KeepSecurity(const Security& security, const std::wstring& temp) {
  if (security.descriptor.empty()) return {};
  auto* descriptor = const_cast<unsigned char*>(security.descriptor.data());
  if (::SetFileSecurityW(temp.c_str(), kKept, descriptor)) return {};
  DWORD error = ::GetLastError();
  if (error == ERROR_INVALID_OWNER || error == ERROR_PRIVILEGE_NOT_HELD ||
      error == ERROR_ACCESS_DENIED) {
    const Security now = ReadSecurity(temp);
    const PSID had = OwnerOf(descriptor);
    const PSID has = now.descriptor.empty() ? nullptr : OwnerOf(now.descriptor.data());
    if (!had || !has || !::EqualSid(had, has))
      return FileResult::Failed(
          "it belongs to another user, and a new copy could not keep that owner");
    if (::SetFileSecurityW(temp.c_str(), GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                           descriptor))
      return {};
    error = ::GetLastError();
  }
  return FileResult::Failed("a new copy could not keep its access list: " +
                            DescribeWindowsError(error));
}

FileResult ReplaceFile(const std::string& path, std::string_view bytes) {
  if (FileResult may = MayReplace(path); !may) return may;
  const DWORD old = Attributes(path);
  const Security security = ReadSecurity(WideFromUtf8(path));
  if (!security.failure) return security.failure;
  const std::string dir = DirectoryOf(path);
  std::wstring temp;
  Handle file;
  for (int attempt = 0; attempt < 100 && file.get() == INVALID_HANDLE_VALUE; ++attempt) {
    temp = WideFromUtf8(dir + "\\" + TempNameFor(BaseNameOf(path), ::GetCurrentProcessId()));
    file.Reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
      return FailedWith(::GetLastError());
  }
  if (file.get() == INVALID_HANDLE_VALUE) return FailedWith(ERROR_FILE_EXISTS);
  auto fail = [&temp](DWORD error) {
    ::DeleteFileW(temp.c_str());
    return FailedWith(error);
  };
  if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
    const DWORD error = ::GetLastError();
    file.Close();
    return fail(error);
  }
  if (!file.Close()) return fail(::GetLastError());
  if (FileResult kept = KeepSecurity(security, temp); !kept) {
    ::DeleteFileW(temp.c_str());
    return kept;
  }
  // The marks an author may have set stay with the name.
  if (old != INVALID_FILE_ATTRIBUTES)
    ::SetFileAttributesW(temp.c_str(),
                         old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  // A reader that has the file open (ours share delete and read it in
  // milliseconds; Wine refuses the rename while any handle is open) makes
  // the rename fail for a moment: try again for up to a second.
  const std::wstring target = WideFromUtf8(path);
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(temp.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return {};
    const DWORD error = ::GetLastError();
    const bool busy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (!busy || attempt == 50) return fail(error);
    ::Sleep(20);
  }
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
  const DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return failed("it is not a regular file");
  // Readers share delete, so a writer's rename over the file never fails
  // because the runner or the wizard is reading it.
  Handle file(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return contents;
    return failed(DescribeWindowsError(error));
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return failed("it is not a regular file");
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return failed(DescribeWindowsError(::GetLastError()));
  const std::string tooLarge = "it is larger than " + std::to_string(kMaxIniBytes >> 20) + " MB";
  if (static_cast<uint64_t>(size.QuadPart) > kMaxIniBytes) return failed(tooLarge);
  // Read to the end rather than trusting the size: the file may grow.
  contents.bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
  size_t filled = 0;
  for (;;) {
    if (filled == contents.bytes.size()) {
      if (filled > kMaxIniBytes) return failed(tooLarge);
      contents.bytes.resize(contents.bytes.size() * 2);
    }
    DWORD got = 0;
    const DWORD want =
        static_cast<DWORD>(std::min<size_t>(contents.bytes.size() - filled, 1u << 30));
    if (!::ReadFile(file.get(), contents.bytes.data() + filled, want, &got, nullptr))
      return failed(DescribeWindowsError(::GetLastError()));
    if (got == 0) break;
    filled += got;
  }
  if (filled > kMaxIniBytes) return failed(tooLarge);
  contents.bytes.resize(filled);
  return contents;
}

FileResult EditWholeFile(const std::string& path, const FileEdit& edit) {
  // Whole paths: no change of the current directory can move the rename.
  const std::optional<std::string> target = FullPathName(path);
  if (!target) return FailedWith(::GetLastError());
  const EditLock lock(*target);
  // Where the lock file may not be made, the file may not be replaced
  // either; an edit that changes nothing still succeeds there.
  if (!lock.Held() && !lock.Denied()) return lock.Failure();
  if (lock.Held()) RemoveStaleTemporaries(DirectoryOf(*target), BaseNameOf(*target));

  std::string why;
  std::optional<FileContents> contents = ReadWholeFile(*target, &why);
  if (!contents) return FileResult::Failed(why);
  bool changed = false;
  if (FileResult edited = edit(contents->bytes, changed); !edited) return edited;
  if (!changed) return {};
  if (!lock.Held()) {
    if (FileResult may = MayReplace(*target); !may) return may;
    return lock.Failure();
  }
  return ReplaceFile(*target, contents->bytes);
}

FileResult RemoveFile(const std::string& path, const RemoveCheck& check) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return FailedWith(error);
    // Nothing to remove; the check still says whether that is what it expected.
    return check ? check(std::nullopt) : FileResult{};
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NotAFile();
  // Deleting is a change like any other: a file marked read-only stays.
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return FileResult::Failed("the file is marked read-only");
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
  if (::DeleteFileW(WideFromUtf8(path).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND)
    return {};
  return FailedWith(::GetLastError());
}

bool PathExists(const std::string& path) {
  return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace zm
