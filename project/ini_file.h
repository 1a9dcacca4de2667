#pragma once
// The initialization-file engine's thin file shell: whole-file reads and
// crash-safe replacement (a temporary file in the
// same directory, flushed to disk, then renamed over the old one).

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
// see); `why`, when given, then says why.
std::optional<FileContents> ReadWholeFile(const std::string& path, std::string* why = nullptr);

// Replaces (or creates) the file with `bytes` so that a crash or a failure
// leaves either the old file or the new one, never a mix. On failure the old
// file is untouched and no temporary file is left.
FileResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Succeeds when the file is gone afterwards (also when it was already absent).
FileResult RemoveFile(const std::string& path);

}  // namespace zm
