#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "base/wide_text.h"
#include "base/windows_error.h"
#include "runner/debug_log.h"

namespace zm::runner {

LogFile CreateDebugLog(const std::string& path, std::string& why) {
  // The link itself, not what it points at, is opened and then refused;
  // the handle is not inherited by programs the runner starts.
  const HANDLE handle = ::CreateFileW(
      WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    why = DescribeWindowsError(::GetLastError());
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  const char* refused = !known ? "it cannot be examined"
                        : (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                            ? "it is a symbolic link"
                        : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "it is a folder"
                        : ::GetFileType(handle) != FILE_TYPE_DISK ? "it is not a regular file"
                                                                  : nullptr;
  // Emptied only once it is known to be a file of its own.
  if (refused != nullptr || ::SetEndOfFile(handle) == 0) {
    why = refused != nullptr ? refused : DescribeWindowsError(::GetLastError());
    ::CloseHandle(handle);
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    why = "it cannot be opened";
    ::CloseHandle(handle);
    return nullptr;
  }
  LogFile file(::_fdopen(fd, "wb"));
  if (!file) {
    why = "it cannot be opened";
    ::_close(fd);
  }
  return file;
}

}  // namespace zm::runner
