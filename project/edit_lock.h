#pragma once
// The lock every writer of zelomar.ini takes, on every system: an exclusive
// lock on a lock file beside the file, "<name>.lock" (zelomar.ini.lock). A
// lock file works where a lock on the folder does not (a folder that may be
// written but not listed; Windows, where a folder handle cannot be locked).
// The lock file is created on first use, holds no bytes and is never
// removed (removing it would let two writers lock two different files);
// nothing reads it as part of a project, and make-medium leaves it out.
//
// A writer waits for another one at most kEditLockWait, saying once on
// standard error what it waits for; where the lock cannot be taken at all
// (the lock file cannot be made, a file system without locks) the edit is
// refused rather than made unlocked: two unlocked writers lose each
// other's changes while both report success.
//
// The system calls live in edit_lock_<system>.cpp (LockFileHandle); the
// waiting and the reasons here are the same for all.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/ini_file.h"

namespace zm {

inline constexpr std::string_view kEditLockSuffix = ".lock";
inline constexpr std::chrono::milliseconds kEditLockWait{5000};

// The lock file of the file at `path`: the same folder, ".lock" appended.
std::string EditLockPathFor(const std::string& path);

// One open lock file; closing it (the destructor) releases the lock.
class LockFileHandle {
 public:
  enum class Outcome {
    kTaken,        // TryLock: the lock is ours
    kBusy,         // TryLock: another writer holds it
    kDenied,       // Open: the lock file may not be made or opened here
    kUnsupported,  // TryLock: the file system cannot lock files
    kFailed,       // anything else; see the reason
  };
  struct Result {
    Outcome outcome = Outcome::kTaken;
    std::string reason;  // the system's words when not kTaken
  };

  LockFileHandle() = default;
  LockFileHandle(const LockFileHandle&) = delete;
  LockFileHandle& operator=(const LockFileHandle&) = delete;
  ~LockFileHandle();

  // Opens the lock file, creating it when absent (kTaken on success).
  Result Open(const std::string& lockPath);
  // Takes the exclusive lock without waiting.
  Result TryLock();

 private:
  intptr_t handle_ = -1;  // a file descriptor, or a HANDLE on Windows
};

// The edit lock of one file, taken by the constructor and held while the
// object lives.
class EditLock {
 public:
  explicit EditLock(const std::string& path);

  bool Held() const { return failure_.ok; }
  // Why it is not held, in words for the author.
  const FileResult& Failure() const { return failure_; }
  // Whether it is not held because the lock file may not be made here (a
  // folder this process may not write, a read-only medium): a reason about
  // the file or its folder then says more.
  bool Denied() const { return denied_; }

 private:
  LockFileHandle handle_;
  FileResult failure_;
  bool denied_ = false;
};

}  // namespace zm
