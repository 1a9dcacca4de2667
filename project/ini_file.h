#pragma once
// The initialization-file engine's thin file shell: whole-file reads, a
// cheap change check, and crash-safe replacement (a temporary file in the
// same directory, flushed to disk, then renamed over the old one).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zm {

// Enough of a file's status to notice that it changed since it was read.
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOfFile(const std::string& path);

struct FileContents {
  std::string bytes;  // empty when the file is absent
  FileStamp stamp;    // of the file as it was read
};

// The whole file; an absent file reads as empty. nullopt when the file
// exists but cannot be read (so a write never replaces what it could not
// see).
std::optional<FileContents> ReadWholeFile(const std::string& path);

// Replaces (or creates) the file with `bytes` so that a crash or a failure
// leaves either the old file or the new one, never a mix. False on failure,
// in which case the old file is untouched and no temporary file is left.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// True when the file is gone afterwards (also when it was already absent).
bool RemoveFile(const std::string& path);

}  // namespace zm
