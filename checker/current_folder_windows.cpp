/*
 * Remembers the current directory, enters the folder, and goes back on destruction if entering
 * worked.
 */
#include <windows.h>

#include "base/wide_text.h"
#include "checker/current_folder.h"

namespace zm::checker {

struct FolderAsCurrentDirectory::Previous {
  std::wstring path;
};

FolderAsCurrentDirectory::FolderAsCurrentDirectory(const std::string& folder)
    : previous_(new Previous) {
  // Without a buffer the call returns the size including the final NUL, with a large enough one
  // the length without it. A length not below size means the path did not fit; it is then emptied,
  // and the folder is not entered without a way back.
  const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
  previous_->path.resize(size);
  const DWORD length = ::GetCurrentDirectoryW(size, previous_->path.data());
  previous_->path.resize(length < size ? length : 0);
  entered_ = !previous_->path.empty() && ::SetCurrentDirectoryW(WideFromUtf8(folder).c_str());
  if (!entered_) {
    const DWORD error = ::GetLastError();
    reason_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                  ? "No such file or directory"
              : error == ERROR_DIRECTORY     ? "Not a directory"
              : error == ERROR_ACCESS_DENIED ? "Permission denied"
                                             : "Windows error " + std::to_string(error);
  }
}

FolderAsCurrentDirectory::~FolderAsCurrentDirectory() {
  if (entered_) ::SetCurrentDirectoryW(previous_->path.c_str());
}

}  // namespace zm::checker
