#pragma once
// The initialization-file engine's thin file shell: whole-file reads that
// never block and take regular files only, and edits that replace the file
// crash-safely (a temporary file in the same folder, flushed to disk, then
// renamed over the old one) under the edit lock.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zm {

struct FileContents {
  std::string bytes;  // empty when the file is absent
};

// Whether a change reached the file, and if not, why, in a few words an
// author can act on ("the file is marked read-only", "the disk is full").
struct FileResult {
  bool ok = true;
  std::string reason;  // empty when ok

  explicit operator bool() const { return ok; }
  static FileResult Failed(std::string why) { return {false, std::move(why)}; }
};

// The words for a system error number, as FileResult::reason gives them.
std::string DescribeFileError(int error);

// The whole file; an absent file reads as empty. nullopt when the file
// exists but cannot be read (so a write never replaces what it could not
// see): not a regular file (a FIFO or a device is never opened for
// reading, so nothing waits on it), larger than kMaxIniBytes, or a read
// error; `why`, when given, then says why.
std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* why = nullptr);

// Changes the file's bytes in place: `edit` gets what is on disk (empty
// when the file is absent), may change it, and sets `changed` when the
// file is to be replaced with the result; a failure it returns leaves the
// file alone and is handed back.
using FileEdit = std::function<FileResult(std::string& bytes, bool& changed)>;

// Reads, edits and replaces the file while holding its edit lock
// (edit_lock.h), so two writers never lose each other's changes; where the
// lock cannot be taken, an edit that changes something is refused. A crash
// or a failure leaves either the old file or the new one, never a mix; a
// temporary file a crashed writer left is removed by the next edit. The
// file is replaced only where the kernel would let this process write it
// and its folder (and never when it has no write bit at all, which Windows
// reads as read-only); the new file keeps the old one's owner, group, mode,
// extended attributes and access control list, or the change is refused (a
// new file gets 0666 less the umask), and the temporary file is readable
// by its owner alone until then. On Windows the new file keeps the old
// one's owner, group, access list and marks (hidden, system, archive), or
// the change is refused with the reason. A symbolic link is
// followed: its target is replaced, in the target's folder, and the link
// stays. A hard link is broken: the name edited gets a file of its own,
// the file's other names keep the text from before (keeping them would
// need an in-place rewrite, which a crash can leave half done).
FileResult EditWholeFile(const std::string& path, const FileEdit& edit);

// What a removal may remove: called under the edit lock with the file's
// bytes (nullopt when it is absent); a failure it returns leaves the file.
using RemoveCheck = std::function<FileResult(const std::optional<std::string>& bytes)>;

// Succeeds when the file is gone afterwards (also when it was already
// absent). A symbolic link itself is removed, not its target. Under the
// edit lock; a file marked read-only stays, as for an edit. `check`, when
// given, sees what the file holds under the lock, so that a file another
// writer put there since the caller looked is never removed.
FileResult RemoveFile(const std::string& path, const RemoveCheck& check = {});

// Whether anything is at `path` (a link is followed).
bool PathExists(const std::string& path);

}  // namespace zm
