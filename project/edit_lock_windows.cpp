// The edit lock's system calls on Windows: LockFileEx on the lock file (a
// folder handle cannot be locked there). The lock file is opened sharing
// everything, so another writer opens it too and then waits on the lock.

#include <windows.h>

#include "base/wide_text.h"
#include "base/windows_error.h"
#include "project/edit_lock.h"

namespace zm {

namespace {

HANDLE AsHandle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

LockFileHandle::Result Failed(LockFileHandle::Outcome outcome, DWORD error) {
  return {outcome, DescribeWindowsError(error)};
}

}  // namespace

LockFileHandle::~LockFileHandle() {
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

LockFileHandle::Result LockFileHandle::Open(const std::string& lockPath) {
  // A link in the lock file's place is opened as itself, never followed.
  const HANDLE handle =
      ::CreateFileW(WideFromUtf8(lockPath).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    const bool denied = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    return Failed(denied ? Outcome::kDenied : Outcome::kFailed, error);
  }
  handle_ = reinterpret_cast<intptr_t>(handle);
  return {};
}

LockFileHandle::Result LockFileHandle::TryLock() {
  OVERLAPPED at{};
  if (::LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                   0, &at))
    return {};
  const DWORD error = ::GetLastError();
  switch (error) {
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING:
      return {Outcome::kBusy, {}};
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return Failed(Outcome::kUnsupported, error);
    default:
      return Failed(Outcome::kFailed, error);
  }
}

}  // namespace zm
