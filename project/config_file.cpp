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
bool ConfigFile::EditFile(Edit&& edit) {
  // Edit what is on disk now, not the cache: another program may have
  // changed the file since we read it.
  std::optional<FileContents> contents = ReadWholeFile(path_);
  if (!contents) return false;
  IniDocument document(std::move(contents->bytes));
  switch (edit(document)) {
    case IniEdit::kRefused:
      return false;
    case IniEdit::kUnchanged:
      return true;
    case IniEdit::kChanged:
      break;
  }
  cache_.reset();
  return ReplaceFileAtomically(path_, document.Text());
}

bool ConfigFile::WriteValue(std::string_view section, std::string_view key,
                            std::optional<std::string_view> value) {
  return EditFile([&](IniDocument& document) {
    return value ? document.SetValue(section, key, *value) : document.DeleteKey(section, key);
  });
}

bool ConfigFile::DeleteSection(std::string_view section) {
  return EditFile([&](IniDocument& document) { return document.DeleteSection(section); });
}

bool ConfigFile::DeleteFile() {
  cache_.reset();
  return RemoveFile(path_);
}

}  // namespace zm
