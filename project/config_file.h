#pragma once
// The one access object for zelomar.ini in each program. Reads are served
// from one parse of the file, taken at the first read and kept until this
// object writes or deletes, is given a new path, or is told to Reload(): the
// runner's thousands of start-up reads cost about one pass over the file,
// with no system call per read. Every write starts from the file as it is on
// disk, goes to disk at once and replaces the file crash-safely.
//
// Not thread-safe; each program reaches it from its one UI thread.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "project/ini_document.h"
#include "project/ini_file.h"

namespace zm {

// One change of a batch: a value written, a key removed (no value), or a
// whole section removed (no key).
struct ConfigChange {
  std::string section;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

// The file's bytes at one moment; nullopt while there is no file.
using FileState = std::optional<std::string>;

// What one update did to the file, so that it can be taken back.
struct FileUpdate {
  FileState before;
  FileState after;
};

class ConfigFile {
 public:
  ConfigFile() = default;
  explicit ConfigFile(std::string path) { SetPath(std::move(path)); }

  void SetPath(std::string path);
  const std::string& Path() const { return path_; }

  // The stored value cut to 4095 bytes, or the default (without trailing
  // blanks) when the file, the section or the key is absent.
  std::string ReadValue(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;

  // The parse reads are served from, for callers that read many values in
  // a row; it stays valid while the caller holds it.
  std::shared_ptr<const IniDocument> Snapshot() const;
  // Makes the next read parse the file again, to see changes made by others.
  void Reload() const { cache_.reset(); }

  // False when the value, section or key cannot be stored (a line break in
  // any of them, ']' in the section, '=' in the key) or the file could not
  // be replaced; the old file is then left as it was. A null value deletes
  // the key.
  bool WriteValue(std::string_view section, std::string_view key,
                  std::optional<std::string_view> value);
  bool DeleteKey(std::string_view section, std::string_view key) {
    return WriteValue(section, key, std::nullopt);
  }
  // Removes the section's header and entries; comments stay. Removing what
  // is not there succeeds.
  bool DeleteSection(std::string_view section);
  // Applies the changes in order to the file as it is on disk and replaces
  // it once, so that either all of them are stored or none is, also when
  // the program is killed on the way. A change that cannot be stored (see
  // WriteValue) refuses the whole batch.
  FileResult Apply(std::span<const ConfigChange> changes);
  // The same, and on success `update` tells what the file held before and
  // after (both the same when nothing changed).
  FileResult Apply(std::span<const ConfigChange> changes, FileUpdate& update);
  // What a caller expects of the file before its changes go in: called
  // under the edit lock with the file as it is then; a failure it returns
  // refuses the batch (a caller's view of the file that another program
  // has changed since).
  using ApplyCheck = std::function<FileResult(const IniDocument& onDisk)>;
  FileResult Apply(std::span<const ConfigChange> changes, FileUpdate& update,
                   const ApplyCheck& check);
  // Puts `wanted` in place of the file (deletes it for nullopt) as one
  // update, but only while the file still holds `expected`: a change made
  // by someone else since is never overwritten.
  FileResult Restore(const FileState& expected, const FileState& wanted);
  // What the file holds now; nullopt when it is absent or cannot be read.
  FileState CurrentState() const;
  // Succeeds when the file is gone afterwards; `update`, when given, learns
  // the bytes it held, read under the lock.
  FileResult DeleteFile(FileUpdate* update = nullptr);

 private:
  // `update`, when given, learns the bytes before and after.
  template <typename Edit>
  FileResult EditFile(Edit&& edit, FileUpdate* update = nullptr, const ApplyCheck* check = nullptr);

  std::string path_;
  mutable std::shared_ptr<const IniDocument> cache_;
};

}  // namespace zm
