#pragma once
// The initialization-file engine's thin file shell: whole-file reads and
// crash-safe replacement (a temporary file in the
// same directory, flushed to disk, then renamed over the old one).

#include <optional>
#include <string>
#include <string_view>

namespace zm {

struct FileContents {
  std::string bytes;  // empty when the file is absent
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
