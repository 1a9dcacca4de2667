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

LockFileHandle::Result LockFileHandle::Lock(std::chrono::milliseconds limit,
                                            std::chrono::milliseconds notice,
                                            const std::function<void()>& stillWaiting) {
  // Asked again every few milliseconds: a lock request that waits needs an
  // overlapped handle, which Wine does not queue as Windows does. Only the
  // wizard writes here, a change at a time, so no writer is starved.
  constexpr std::chrono::milliseconds kRetry{10};
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  while (true) {
    OVERLAPPED at{};
    if (::LockFileEx(AsHandle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                     0, &at))
      return {};
    const DWORD error = ::GetLastError();
    switch (error) {
      case ERROR_LOCK_VIOLATION:
      case ERROR_IO_PENDING:
        break;
      case ERROR_NOT_SUPPORTED:
      case ERROR_INVALID_FUNCTION:
        return Failed(Outcome::kUnsupported, error);
      default:
        return Failed(Outcome::kFailed, error);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= limit) return {Outcome::kBusy, {}};
    if (!told && waited >= notice) {
      told = true;
      stillWaiting();
    }
    ::Sleep(static_cast<DWORD>(kRetry.count()));
  }
}

}  // namespace zm
