#pragma once
// The initialization-file engine's pure core: parses the bytes of a file
// once into an index for fast, case-insensitive look-ups, and edits those
// bytes in place the way the platform's profile functions edit a file, so
// that every byte not touched stays as it was. No file access here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zm {

// The framework reads every value through a buffer of this many bytes, so a
// longer value comes back cut to one byte less.
inline constexpr size_t kProfileBufferSize = 4096;

enum class IniEdit {
  Changed,    // the text was edited
  Unchanged,  // nothing to do (deleting what is not there)
  Refused,    // a name or value that would break the file's lines
};

class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(std::string text);

  const std::string& Text() const { return text_; }

  // Index of the first copy of `section` (letter case ignored, blanks
  // around the name trimmed), or -1 when there is none.
  int32_t FindSection(std::string_view section) const;
  // The value of the first copy of `key` in that section, uncut, with
  // surrounding blanks and one pair of matching quotes removed.
  std::optional<std::string_view> FindValue(int32_t section, std::string_view key) const;
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

  // A read as the profile functions do it: the value cut to bufferSize - 1
  // bytes, or, when absent, the default without its trailing blanks.
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue,
                  size_t bufferSize = kProfileBufferSize) const;

  // Writes key=value into the first copy of the section: an existing key's
  // line is rewritten where it stands (keeping the file's spelling of the
  // key), a new key goes after the section's last entry line, a new section
  // at the end of the text. Lines written end in CRLF. Refuses a value with
  // CR or LF, a section name with CR, LF or ']', and a key with CR, LF or
  // '=' or one that starts with ';' or '[' (it would read back as a comment
  // or a header).
  IniEdit SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; the section keeps its header.
  IniEdit DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and entry lines; comments and other lines
  // stay.
  IniEdit DeleteSection(std::string_view section);

 private:
  struct Span {
    size_t offset = 0;
    size_t length = 0;
  };
  struct Entry {
    Span key;
    Span value;
  };
  struct Section {
    Span name;
    size_t firstEntry = 0;
    size_t entryCount = 0;
    size_t slotBase = 0;  // this section's key table within keySlots_
    size_t slotMask = 0;
    bool indexed = false;  // false for later copies of a name
  };
  struct Layout;

  std::string_view View(Span span) const { return {text_.data() + span.offset, span.length}; }
  void Reindex();
  Layout Locate(std::string_view section, std::string_view key) const;

  std::string text_;
  std::vector<Entry> entries_;
  std::vector<Section> sections_;
  std::vector<uint32_t> sectionSlots_;  // open addressing; section index + 1, 0 = free
  std::vector<uint32_t> keySlots_;      // open addressing per section; entry index + 1
};

// What a read through a buffer of bufferSize bytes returns of `value`.
std::string_view CutToBuffer(std::string_view value, size_t bufferSize = kProfileBufferSize);

}  // namespace zm
