/*
 * Takes the edit lock in the EditLock constructor: open the lock file, try the lock, poll while
 * another writer holds it, then turn the last outcome into a failure text. The constructor returns
 * whether or not it got the lock, so callers must check Held() before they edit.
 */
#include "project/edit_lock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace zm {

namespace {

// Shortens a path for messages: "/media/cd/zelomar.ini.lock" gives "zelomar.ini.lock", and a path
// without a slash stays whole.
std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int64_t WaitSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(kEditLockWait).count();
}

}  // namespace

std::string EditLockPathFor(const std::string& path) {
  return path + std::string(kEditLockSuffix);
}

EditLock::EditLock(const std::string& path) {
  const std::string lockPath = EditLockPathFor(path);
  const std::string lockName = NameOf(lockPath);
  LockFileHandle::Result step = handle_.Open(lockPath);
  const bool opened = step.outcome == LockFileHandle::Outcome::kTaken;
  // After a failed open, step keeps that outcome and its reason for the switch below.
  if (opened) step = handle_.TryLock();

  // Another writer holds it for a few milliseconds: retry soon, then less
  // often, and say what we wait for once the wait is one a user notices.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::chrono::microseconds pause{500};
  bool announced = false;
  while (step.outcome == LockFileHandle::Outcome::kBusy) {
    const Clock::duration waited = Clock::now() - start;
    // Checked before sleeping, so each pause is followed by one more attempt and the wait can
    // overrun the limit slightly.
    if (waited >= kEditLockWait) break;
    if (!announced && waited >= std::chrono::milliseconds(250)) {
      std::fprintf(stderr,
                   "%s: waiting up to %lld seconds for another program to finish changing it "
                   "(it holds %s)\n",
                   path.c_str(), static_cast<long long>(WaitSeconds()), lockPath.c_str());
      announced = true;
    }
    std::this_thread::sleep_for(pause);
    // Pauses run 0.5, 1, 2, 4, 8, 16 and then 20 ms.
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
    step = handle_.TryLock();
  }

  switch (step.outcome) {
    case LockFileHandle::Outcome::kTaken:
      return;
    case LockFileHandle::Outcome::kBusy:
      failure_ = FileResult::Failed(
          "another program has held its lock file " + lockName + " for " +
          std::to_string(WaitSeconds()) + " seconds without finishing its change");
      return;
    case LockFileHandle::Outcome::kDenied:
      // Set for this outcome alone, so Denied() stays false after a timeout.
      denied_ = true;
      failure_ = FileResult::Failed("its lock file " + lockName + " cannot be made or opened: " +
                                    step.reason);
      return;
    case LockFileHandle::Outcome::kUnsupported:
      failure_ = FileResult::Failed(
          "its file system cannot lock files, so another program's changes could be lost");
      return;
    case LockFileHandle::Outcome::kFailed:
      // Either call can end in kFailed; opened tells which one the message should name.
      failure_ = FileResult::Failed("its lock file " + lockName +
                                    (opened ? " cannot be locked: " : " cannot be made or opened: ") +
                                    step.reason);
      return;
  }
}

}  // namespace zm
