#pragma once
// The initialization-file engine's pure core: parses the bytes of a file in
// one pass into sections and entries (after a UTF-8 byte-order mark), looks values up
// case-insensitively, and edits those bytes in place the way Windows' profile functions edit a
// file, so that every byte not touched stays as it was. A file in UTF-16 LE with its
// byte-order mark (Notepad's "Unicode") is read and written in UTF-16 LE, as those functions
// do; the engine works on its text in UTF-8. No file access here.
//
// Parse, look-up and every edit take time linear in the text's size (the
// name tables are keyed at random per process, see name_hash.h) and memory a
// small multiple of it. A section's key index is built on its first
// look-up, so const reads are not safe from two threads at once.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zm {

// The framework reads every value through a buffer of this many bytes, so a
// longer value comes back cut to one byte less.
inline constexpr size_t kProfileBufferSize = 4096;

// The largest text the engine takes: hundreds of times a full project of
// 40 menus, and small enough that its tables (up to about twelve bytes for
// each byte of a text of empty lines) stay within a desktop's memory. A
// larger text reads as empty and refuses edits; an edit that would grow
// the text beyond it is refused. A UTF-16 file's text may take half as
// many bytes, so that the file stays within it.
inline constexpr size_t kMaxIniBytes = size_t{64} << 20;

// What an editor on Windows may put at the start of a UTF-8 file. The
// engine reads the lines after it and keeps it; Windows' own profile
// functions take it for part of the first line, which hides that line.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeByteOrderMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeByteOrderMark = "\xFE\xFF";

// How a file's bytes hold its text, told by its first bytes alone, as
// Windows' profile functions tell it.
enum class IniEncoding {
  kPlain,     // no byte-order mark: ASCII, UTF-8 or an ANSI code page, taken as bytes
  kUtf8Mark,  // UTF-8 after its byte-order mark, which is skipped and kept
  // UTF-16 LE after its byte-order mark: read and written in UTF-16 LE.
  // The text is UTF-8 inside, a lone surrogate in the three-byte form UTF-8
  // would give it, so that it is written back as it was.
  kUtf16Le,
  // FE FF first: Windows reads it as bytes, not as UTF-16 (so nothing in it
  // can be found) and appends what it writes as bytes; so does the engine.
  kUtf16Be,
};
IniEncoding DetectIniEncoding(std::string_view bytes);

// One key=value line of a section, as read: the key trimmed, the value
// trimmed and without one pair of matching quotes, uncut.
struct IniEntry {
  std::string_view key;
  std::string_view value;
};

// One line as the engine reads it, for tools that report on a file by line.
struct IniLine {
  enum class Kind { kComment, kHeader, kEntry, kOther };
  Kind kind = Kind::kOther;
  int32_t number = 0;       // 1-based; CRLF, LF and CR each end a line
  std::string_view text;    // the line without its line end
  std::string_view name;    // a header's section name, an entry's key
  std::string_view value;   // an entry's value, as read and uncut
  int32_t section = -1;     // a header's index, an entry's header's (-1 before the first)
  int32_t sectionLine = 0;  // an entry's header's line, 0 before the first
  // The line of the copy a read goes to: for a header the first copy of its
  // name, for an entry the copy of its key that a read of its section finds
  // (0 when none does: an entry before any header or under a later copy of
  // a section).
  int32_t readLine = 0;
  bool IsRead() const { return readLine == number; }
};

class IniDocument;

// The entry lines of one section, in file order, as IniEntry views.
class IniEntries {
 public:
  class Iterator {
   public:
    using value_type = IniEntry;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const IniDocument* document, uint32_t index) : document_(document), index_(index) {}
    IniEntry operator*() const;
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const IniDocument* document_ = nullptr;
    uint32_t index_ = 0;
  };

  IniEntries() = default;
  IniEntries(const IniDocument* document, uint32_t first, uint32_t count)
      : document_(document), first_(first), count_(count) {}
  Iterator begin() const { return {document_, first_}; }
  Iterator end() const { return {document_, first_ + count_}; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  const IniDocument* document_ = nullptr;
  uint32_t first_ = 0;
  uint32_t count_ = 0;
};

enum class IniEdit {
  kChanged,    // the text was edited
  kUnchanged,  // nothing to do (deleting what is not there)
  kRefused,    // a name or value that would break the file's lines
};

class IniDocument {
 public:
  IniDocument() = default;
  // The file's bytes, in any IniEncoding.
  explicit IniDocument(std::string bytes);
  // Entries point into the text, so a document stays where it was made.
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;

  IniEncoding Encoding() const { return encoding_; }
  // The text the engine reads and edits: the file's bytes, or for UTF-16 LE
  // their UTF-8 form without the byte-order mark.
  const std::string& Text() const { return text_; }
  // The file's bytes: the text in the file's encoding.
  std::string Bytes() const;
  // The same, moved out; the document is left empty.
  std::string TakeBytes() &&;

  // Index of the first copy of `section` (letter case ignored, blanks
  // around the name trimmed), or -1 when there is none.
  int32_t FindSection(std::string_view section) const;
  // The entry lines of that section in file order (empty for -1 and for
  // later copies of a name, which are never read).
  IniEntries Entries(int32_t section) const;
  // The value of the first copy of `key` in that section, uncut.
  std::optional<std::string_view> FindValue(int32_t section, std::string_view key) const;
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

  // A read as the profile functions do it: the value cut to bufferSize - 1
  // bytes, or, when absent, the default without its trailing blanks.
  std::string Get(std::string_view section, std::string_view key, std::string_view defaultValue,
                  size_t bufferSize = kProfileBufferSize) const;

  // Every line but the blank ones, in file order.
  std::vector<IniLine> Outline() const;

  // Writes key=value into the first copy of the section: an existing key's
  // line is rewritten where it stands (keeping the file's spelling of the
  // key), a new key goes after the section's last entry line, a new section
  // at the end of the text. Lines written end in CRLF. Refuses a value with
  // CR or LF, a section name with CR, LF or ']', a key with CR, LF or '='
  // or one that starts with ';' or '[' (it would read back as a comment or
  // a header), and a name that starts or ends with a tab (the file's names
  // lose their tabs when read, the caller's do not: it would never be
  // found again); in a UTF-16 file also a text that is not UTF-8.
  IniEdit SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; the section keeps its header.
  IniEdit DeleteKey(std::string_view section, std::string_view key);
  // Removes the header and entry lines of every copy of the section (a
  // later copy would be read once the first is gone); comments and other
  // lines stay.
  IniEdit DeleteSection(std::string_view section);

 private:
  friend class IniEntries::Iterator;

  // Offsets into the text, 32 bits each, to keep the tables small.
  struct TextSpan {
    uint32_t begin = 0;
    uint32_t size = 0;
  };
  struct StoredEntry {
    TextSpan key;
    TextSpan value;
  };
  struct Section {
    TextSpan name;
    uint32_t firstEntry = 0;
    uint32_t entryCount : 31 = 0;
    uint32_t indexed : 1 = 0;  // 0 for later copies of a name
  };
  struct Layout;

  std::string_view View(TextSpan span) const { return {text_.data() + span.begin, span.size}; }
  IniEntry EntryAt(uint32_t index) const {
    return {View(entries_[index].key), View(entries_[index].value)};
  }
  void Reindex();
  // Where the lines start: after a UTF-8 byte-order mark.
  size_t BodyStart() const;
  // The largest text whose file stays within kMaxIniBytes.
  size_t TextLimit() const;
  // Open addressing over the section's first copies of each key: entry
  // index + 1, 0 = free. Built on the first look-up in a large section.
  const std::vector<uint32_t>& KeySlots(uint32_t section) const;
  // The index of the entry a read of `key` in `section` finds.
  std::optional<uint32_t> FindEntry(int32_t section, std::string_view key) const;
  Layout Locate(std::string_view section, std::string_view key) const;

  IniEncoding encoding_ = IniEncoding::kPlain;
  std::string text_;
  std::vector<StoredEntry> entries_;
  std::vector<Section> sections_;
  std::vector<uint32_t> sectionSlots_;  // open addressing; section index + 1, 0 = free
  mutable std::unordered_map<uint32_t, std::vector<uint32_t>> keySlots_;  // by section
};

inline IniEntry IniEntries::Iterator::operator*() const {
  return document_->EntryAt(index_);
}

// What a read through a buffer of bufferSize bytes returns of `value`.
inline std::string_view CutToBuffer(std::string_view value,
                                    size_t bufferSize = kProfileBufferSize) {
  if (bufferSize == 0) return {};
  return value.substr(0, bufferSize - 1);
}

}  // namespace zm
