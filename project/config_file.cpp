#include "project/config_file.h"

namespace zm {

void ConfigFile::SetPath(std::string path) {
  path_ = std::move(path);
  cache_.reset();
}

std::shared_ptr<const IniDocument> ConfigFile::Snapshot() const {
  if (!cache_) {
    // An unreadable file reads like an absent one: every value is its default.
    std::optional<FileContents> contents = ReadWholeFile(path_);
    cache_ = std::make_shared<const IniDocument>(contents ? std::move(contents->bytes) : "");
  }
  return cache_;
}

std::string ConfigFile::ReadValue(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  return Snapshot()->Get(section, key, defaultValue);
}

template <typename Edit>
FileResult ConfigFile::EditFile(Edit&& edit, FileUpdate* update, const ApplyCheck* check) {
  // An empty file and an absent one read alike; only the latter is undone
  // by deleting.
  const bool existed = update != nullptr && PathExists(path_);
  // Edit what is on disk now, not the cache: another program may have
  // changed the file since we read it.
  return EditWholeFile(path_, [&](std::string& bytes, bool& changed) -> FileResult {
    if (update != nullptr) {
      if (existed || !bytes.empty()) update->before = bytes;
      update->after = update->before;
    }
    IniDocument document(std::move(bytes));
    if (check != nullptr) {
      if (FileResult expected = (*check)(document); !expected) {
        // What the caller reads next is the file as it is now.
        cache_.reset();
        return expected;
      }
    }
    switch (edit(document)) {
      case IniEdit::kRefused:
        return FileResult::Failed(
            "a text holds a line break or another character the file cannot store");
      case IniEdit::kUnchanged:
        return {};
      case IniEdit::kChanged:
        break;
    }
    cache_.reset();
    bytes = std::move(document).TakeBytes();
    changed = true;
    if (update != nullptr) update->after = bytes;
    return {};
  });
}

namespace {

IniEdit ApplyChange(IniDocument& document, std::string_view section,
                    std::optional<std::string_view> key, std::optional<std::string_view> value) {
  if (!key) return document.DeleteSection(section);
  if (!value) return document.DeleteKey(section, *key);
  return document.SetValue(section, *key, *value);
}

}  // namespace

bool ConfigFile::WriteValue(std::string_view section, std::string_view key,
                            std::optional<std::string_view> value) {
  return EditFile([&](IniDocument& document) { return ApplyChange(document, section, key, value); })
      .ok;
}

bool ConfigFile::DeleteSection(std::string_view section) {
  return EditFile([&](IniDocument& document) { return document.DeleteSection(section); }).ok;
}

namespace {

IniEdit ApplyAll(IniDocument& document, std::span<const ConfigChange> changes) {
  IniEdit outcome = IniEdit::kUnchanged;
  for (const ConfigChange& change : changes) {
    switch (ApplyChange(document, change.section, change.key, change.value)) {
      case IniEdit::kRefused:
        return IniEdit::kRefused;
      case IniEdit::kChanged:
        outcome = IniEdit::kChanged;
        break;
      case IniEdit::kUnchanged:
        break;
    }
  }
  return outcome;
}

constexpr const char* kChangedSince = "the file was changed by another program since";

}  // namespace

FileResult ConfigFile::Apply(std::span<const ConfigChange> changes) {
  return EditFile([&](IniDocument& document) { return ApplyAll(document, changes); });
}

FileResult ConfigFile::Apply(std::span<const ConfigChange> changes, FileUpdate& update) {
  return EditFile([&](IniDocument& document) { return ApplyAll(document, changes); }, &update);
}

FileResult ConfigFile::Apply(std::span<const ConfigChange> changes, FileUpdate& update,
                             const ApplyCheck& check) {
  return EditFile([&](IniDocument& document) { return ApplyAll(document, changes); }, &update,
                  check ? &check : nullptr);
}

FileState ConfigFile::CurrentState() const {
  if (!PathExists(path_)) return std::nullopt;
  std::optional<FileContents> contents = ReadWholeFile(path_);
  if (!contents) return std::nullopt;
  return std::move(contents->bytes);
}

FileResult ConfigFile::Restore(const FileState& expected, const FileState& wanted) {
  if (!wanted) {
    cache_.reset();
    // Compared under the lock: a file another program put there while this
    // one waited for it is never deleted.
    return RemoveFile(path_, [&](const FileState& bytes) {
      return bytes == expected ? FileResult{} : FileResult::Failed(kChangedSince);
    });
  }
  cache_.reset();
  // Compared under the lock, so that no other writer comes between.
  return EditWholeFile(path_, [&](std::string& bytes, bool& changed) -> FileResult {
    if (bytes != expected.value_or("")) return FileResult::Failed(kChangedSince);
    bytes = *wanted;
    changed = true;
    return {};
  });
}

FileResult ConfigFile::DeleteFile(FileUpdate* update) {
  cache_.reset();
  if (update == nullptr) return RemoveFile(path_);
  return RemoveFile(path_, [&](const FileState& bytes) {
    *update = {bytes, std::nullopt};
    return FileResult{};
  });
}

}  // namespace zm
