#include "project/ini_document.h"

#include <array>
#include <bit>

#include "project/line_scan.h"
#include "project/name_hash.h"

namespace zm {

namespace {

// Names compare without regard to ASCII letter case; other bytes exactly.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
  }
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char Fold(char c) {
  return kFold[static_cast<unsigned char>(c)];
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

// The caller's names lose only their blanks; the file's lose blanks and tabs.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

enum class LineKind { Blank, Comment, Header, Entry, Other };

struct Line {
  size_t start = 0;  // first byte of the line
  size_t end = 0;    // first byte of its line end (or the text's end)
  size_t next = 0;   // first byte of the following line
  LineKind kind = LineKind::Blank;
  size_t nameBegin = 0, nameEnd = 0;    // section name or key, trimmed
  size_t valueBegin = 0, valueEnd = 0;  // value, trimmed and unquoted
};

// Calls visit(const Line&) for every line from the one starting at `from`,
// until it returns false. CRLF, LF and CR each end a line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit, size_t from = 0) {
  const char* b = text.data();
  const size_t n = text.size();
  Line line;
  size_t pos = from;
  while (pos < n) {
    size_t p = pos;
    while (p < n && IsBlankOrTab(b[p])) ++p;
    const LineEnd found = ScanLine(b, p, n);
    const size_t e = found.end, eq = found.equals;
    size_t next = e;
    if (e < n) {
      next = e + 1;
      if (b[e] == '\r' && next < n && b[next] == '\n') ++next;
    }
    line.start = pos;
    line.end = e;
    line.next = next;
    if (p == e) {
      line.kind = LineKind::Blank;
    } else if (b[p] == ';') {
      line.kind = LineKind::Comment;
    } else if (b[p] == '[') {
      // The name ends at the first ']'; without one it runs to the line end.
      size_t q = p + 1;
      while (q < e && b[q] != ']') ++q;
      size_t s = p + 1;
      while (s < q && IsBlankOrTab(b[s])) ++s;
      while (q > s && IsBlankOrTab(b[q - 1])) --q;
      line.kind = LineKind::Header;
      line.nameBegin = s;
      line.nameEnd = q;
    } else if (eq != kNoEquals) {
      size_t k = eq;
      while (k > p && IsBlankOrTab(b[k - 1])) --k;
      size_t vb = eq + 1, ve = e;
      while (vb < ve && IsBlankOrTab(b[vb])) ++vb;
      while (ve > vb && IsBlankOrTab(b[ve - 1])) --ve;
      if (ve - vb >= 2 && (b[vb] == '"' || b[vb] == '\'') && b[ve - 1] == b[vb]) {
        ++vb;
        --ve;
      }
      line.kind = LineKind::Entry;
      line.nameBegin = p;
      line.nameEnd = k;
      line.valueBegin = vb;
      line.valueEnd = ve;
    } else {
      line.kind = LineKind::Other;
    }
    if (!visit(static_cast<const Line&>(line))) return;
    pos = next;
  }
}

void AppendUtf16Unit(std::string& out, uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

// UTF-16 LE (after its mark) to UTF-8, a lone surrogate in UTF-8's
// three-byte form. An odd last byte is read as a unit whose high byte is 0,
// as Windows' profile functions read it.
std::string Utf8FromUtf16Le(std::string_view bytes) {
  const size_t n = bytes.size();
  auto unitAt = [&](size_t i) -> uint32_t {
    const uint32_t high = i + 1 < n ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    return static_cast<unsigned char>(bytes[i]) | high << 8;
  };
  std::string text;
  text.reserve(n / 2 * 3 + 1);
  for (size_t i = 0; i < n; i += 2) {
    uint32_t c = unitAt(i);
    if (c < 0x80) {
      text += static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
      const uint32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | c >> 18);
      text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// The length of the UTF-8 sequence at text[i] and its code point, lone
// surrogates included; 0 when the bytes there are no such sequence.
size_t DecodeUtf8At(std::string_view text, size_t i, uint32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t more = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - i <= more) return 0;
  for (size_t k = 1; k <= more; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    c = c << 6 | (next & 0x3F);
  }
  return more + 1;
}

// Whether the UTF-16 form of a text holds it exactly: UTF-8 with lone
// surrogates, but no pair of them, which would read back as one character.
bool FitsUtf16(std::string_view text) {
  uint32_t c = 0, before = 0;
  for (size_t i = 0; i < text.size(); before = c) {
    const size_t length = DecodeUtf8At(text, i, c);
    if (length == 0) return false;
    if (before >= 0xD800 && before < 0xDC00 && c >= 0xDC00 && c < 0xE000) return false;
    i += length;
  }
  return true;
}

// The inverse of Utf8FromUtf16Le, with the mark. Edits take only texts that
// fit; a byte that does not becomes U+FFFD.
std::string Utf16LeFromUtf8(std::string_view text) {
  std::string bytes(kUtf16LeByteOrderMark);
  bytes.reserve(bytes.size() + text.size() * 2);
  uint32_t c = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = DecodeUtf8At(text, i, c);
    if (length == 0) {
      c = 0xFFFD;
      length = 1;
    }
    i += length;
    if (c >= 0x10000) {
      AppendUtf16Unit(bytes, 0xD800 + ((c - 0x10000) >> 10));
      AppendUtf16Unit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      AppendUtf16Unit(bytes, c);
    }
  }
  return bytes;
}

size_t TableSizeFor(size_t count) {
  return std::bit_ceil(count * 2 + 2);
}

// Inserts item + 1 into an open-addressing table unless an equal name is
// there already (the first copy of a name wins); true when inserted.
template <typename NameOf>
bool InsertFirstCopy(std::vector<uint32_t>& slots, uint32_t item, std::string_view name,
                     NameOf&& nameOf) {
  const size_t mask = slots.size() - 1;
  size_t i = HashNameIgnoreCase(name) & mask;
  for (; slots[i] != 0; i = (i + 1) & mask) {
    if (EqualsIgnoreCase(nameOf(slots[i] - 1), name)) return false;
  }
  slots[i] = item + 1;
  return true;
}

// The item of an open-addressing table whose name equals `name`.
template <typename NameOf>
std::optional<uint32_t> FindInTable(const std::vector<uint32_t>& slots, std::string_view name,
                                    NameOf&& nameOf) {
  if (slots.empty()) return std::nullopt;
  const size_t mask = slots.size() - 1;
  for (size_t i = HashNameIgnoreCase(name) & mask; slots[i] != 0; i = (i + 1) & mask) {
    if (EqualsIgnoreCase(nameOf(slots[i] - 1), name)) return slots[i] - 1;
  }
  return std::nullopt;
}

}  // namespace

// Where a section and key stand in the text, for the edits.
struct IniDocument::Layout {
  bool found = false;
  Line header;
  std::optional<Line> keyLine;
  Line lastEntry;         // the header when the section has no entry
  size_t sectionEnd = 0;  // where the next header starts, or the text's end
};

IniEncoding DetectIniEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) return IniEncoding::kUtf8Mark;
  if (bytes.starts_with(kUtf16LeByteOrderMark)) return IniEncoding::kUtf16Le;
  if (bytes.starts_with(kUtf16BeByteOrderMark)) return IniEncoding::kUtf16Be;
  return IniEncoding::kPlain;
}

IniDocument::IniDocument(std::string bytes) : encoding_(DetectIniEncoding(bytes)) {
  if (encoding_ == IniEncoding::kUtf16Le)
    text_ = Utf8FromUtf16Le(std::string_view(bytes).substr(kUtf16LeByteOrderMark.size()));
  else
    text_ = std::move(bytes);
  Reindex();
}

std::string IniDocument::Bytes() const {
  return encoding_ == IniEncoding::kUtf16Le ? Utf16LeFromUtf8(text_) : text_;
}

std::string IniDocument::TakeBytes() && {
  std::string bytes = encoding_ == IniEncoding::kUtf16Le ? Bytes() : std::move(text_);
  text_.clear();
  encoding_ = IniEncoding::kPlain;
  Reindex();
  return bytes;
}

size_t IniDocument::BodyStart() const {
  // An editor on Windows puts the mark first; it stays in the text and is written back.
  return encoding_ == IniEncoding::kUtf8Mark ? kUtf8ByteOrderMark.size() : 0;
}

size_t IniDocument::TextLimit() const {
  // Each byte of UTF-8 takes at most two in UTF-16.
  return encoding_ == IniEncoding::kUtf16Le ? kMaxIniBytes / 2 : kMaxIniBytes;
}

void IniDocument::Reindex() {
  entries_.clear();
  sections_.clear();
  sectionSlots_.clear();
  keySlots_.clear();
  if (text_.size() > TextLimit()) return;
  // About one entry per line of a usual project; short lines grow it.
  entries_.reserve(text_.size() / 12);
  auto span = [](size_t begin, size_t end) {
    return TextSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)};
  };
  ForEachLine(
      text_,
      [&](const Line& line) {
        if (line.kind == LineKind::Header) {
          Section section;
          section.name = span(line.nameBegin, line.nameEnd);
          section.firstEntry = static_cast<uint32_t>(entries_.size());
          sections_.push_back(section);
        } else if (line.kind == LineKind::Entry && !sections_.empty()) {
          // Entries before the first header belong to no section and are never read.
          entries_.push_back(StoredEntry{span(line.nameBegin, line.nameEnd),
                                         span(line.valueBegin, line.valueEnd)});
          ++sections_.back().entryCount;
        }
        return true;
      },
      BodyStart());

  // Only the first copy of a section name is ever read or written.
  sectionSlots_.assign(TableSizeFor(sections_.size()), 0);
  auto nameOf = [this](uint32_t s) { return View(sections_[s].name); };
  for (uint32_t s = 0; s < sections_.size(); ++s) {
    if (InsertFirstCopy(sectionSlots_, s, View(sections_[s].name), nameOf))
      sections_[s].indexed = 1;
  }
}

int32_t IniDocument::FindSection(std::string_view section) const {
  const std::optional<uint32_t> found = FindInTable(
      sectionSlots_, TrimBlanks(section), [this](uint32_t s) { return View(sections_[s].name); });
  return found ? static_cast<int32_t>(*found) : -1;
}

IniEntries IniDocument::Entries(int32_t section) const {
  if (section < 0 || static_cast<size_t>(section) >= sections_.size()) return {};
  const Section& s = sections_[static_cast<size_t>(section)];
  if (!s.indexed) return {};
  return IniEntries(this, s.firstEntry, s.entryCount);
}

const std::vector<uint32_t>& IniDocument::KeySlots(uint32_t section) const {
  std::vector<uint32_t>& slots = keySlots_[section];
  if (!slots.empty()) return slots;
  const Section& s = sections_[section];
  slots.assign(TableSizeFor(s.entryCount), 0);
  auto keyOf = [this](uint32_t e) { return View(entries_[e].key); };
  for (uint32_t e = s.firstEntry; e < s.firstEntry + s.entryCount; ++e) {
    InsertFirstCopy(slots, e, keyOf(e), keyOf);
  }
  return slots;
}

std::optional<uint32_t> IniDocument::FindEntry(int32_t section, std::string_view key) const {
  const IniEntries entries = Entries(section);
  if (entries.empty()) return std::nullopt;
  key = TrimBlanks(key);
  const Section& s = sections_[static_cast<size_t>(section)];
  // A few entries are quicker to scan than to index.
  if (entries.size() <= 8) {
    for (uint32_t e = s.firstEntry; e < s.firstEntry + s.entryCount; ++e) {
      if (EqualsIgnoreCase(View(entries_[e].key), key)) return e;
    }
    return std::nullopt;
  }
  return FindInTable(KeySlots(static_cast<uint32_t>(section)), key,
                     [this](uint32_t e) { return View(entries_[e].key); });
}

std::optional<std::string_view> IniDocument::FindValue(int32_t section,
                                                       std::string_view key) const {
  const std::optional<uint32_t> entry = FindEntry(section, key);
  if (!entry) return std::nullopt;
  return View(entries_[*entry].value);
}

std::optional<std::string_view> IniDocument::FindValue(std::string_view section,
                                                       std::string_view key) const {
  return FindValue(FindSection(section), key);
}

std::string IniDocument::Get(std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t bufferSize) const {
  if (auto value = FindValue(section, key)) return std::string(CutToBuffer(*value, bufferSize));
  while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
  return std::string(CutToBuffer(defaultValue, bufferSize));
}

std::vector<IniLine> IniDocument::Outline() const {
  std::vector<IniLine> lines;
  if (text_.size() > TextLimit()) return lines;
  const char* b = text_.data();
  std::vector<int32_t> headerLines;  // by section index
  std::vector<int32_t> entryLines;   // by entry index
  entryLines.reserve(entries_.size());
  int32_t number = 0;
  ForEachLine(
      text_,
      [&](const Line& line) {
        ++number;
        if (line.kind == LineKind::Blank) return true;
        IniLine out;
        out.number = number;
        out.text = {b + line.start, line.end - line.start};
        out.section = static_cast<int32_t>(headerLines.size()) - 1;
        out.sectionLine = headerLines.empty() ? 0 : headerLines.back();
        switch (line.kind) {
          case LineKind::Header: {
            out.kind = IniLine::Kind::kHeader;
            out.name = {b + line.nameBegin, line.nameEnd - line.nameBegin};
            headerLines.push_back(number);
            out.section = static_cast<int32_t>(headerLines.size()) - 1;
            out.sectionLine = number;
            // The first copy of a name comes first, so its line is known.
            const int32_t first = FindSection(out.name);
            out.readLine = first >= 0 ? headerLines[static_cast<size_t>(first)] : 0;
            break;
          }
          case LineKind::Entry: {
            out.kind = IniLine::Kind::kEntry;
            out.name = {b + line.nameBegin, line.nameEnd - line.nameBegin};
            out.value = {b + line.valueBegin, line.valueEnd - line.valueBegin};
            if (!headerLines.empty()) entryLines.push_back(number);
            // The first copy of a key comes first, so its line is known.
            if (const std::optional<uint32_t> found = FindEntry(out.section, out.name))
              out.readLine = entryLines[*found];
            break;
          }
          case LineKind::Comment:
            out.kind = IniLine::Kind::kComment;
            break;
          default:
            out.kind = IniLine::Kind::kOther;
            break;
        }
        lines.push_back(out);
        return true;
      },
      BodyStart());
  return lines;
}

IniDocument::Layout IniDocument::Locate(std::string_view section, std::string_view key) const {
  Layout layout;
  layout.sectionEnd = text_.size();
  ForEachLine(
      text_,
      [&](const Line& line) {
        std::string_view name(text_.data() + line.nameBegin, line.nameEnd - line.nameBegin);
        if (line.kind == LineKind::Header) {
          if (layout.found) {
            layout.sectionEnd = line.start;  // only the first copy of the section counts
            return false;
          }
          if (EqualsIgnoreCase(name, section)) {
            layout.found = true;
            layout.header = line;
            layout.lastEntry = line;
          }
        } else if (layout.found && line.kind == LineKind::Entry) {
          layout.lastEntry = line;
          if (!layout.keyLine && EqualsIgnoreCase(name, key)) layout.keyLine = line;
        }
        return true;
      },
      BodyStart());
  return layout;
}

namespace {

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// A name the file would read back as another: the parser trims tabs the
// caller's look-ups keep.
bool HasTabAtAnEnd(std::string_view name) {
  return !name.empty() && (name.front() == '\t' || name.back() == '\t');
}

}  // namespace

IniEdit IniDocument::SetValue(std::string_view section, std::string_view key,
                              std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (HasLineBreak(value) || HasLineBreak(section) || HasLineBreak(key) || HasTabAtAnEnd(section) ||
      HasTabAtAnEnd(key) || section.find(']') != std::string_view::npos ||
      key.find('=') != std::string_view::npos ||
      (!key.empty() && (key.front() == ';' || key.front() == '['))) {
    return IniEdit::kRefused;
  }
  if (encoding_ == IniEncoding::kUtf16Le &&
      !(FitsUtf16(section) && FitsUtf16(key) && FitsUtf16(value))) {
    return IniEdit::kRefused;
  }
  // Room for the longest edit: a new section with its header and entry.
  if (text_.size() > TextLimit() ||
      TextLimit() - text_.size() < section.size() + key.size() + value.size() + 10) {
    return IniEdit::kRefused;
  }
  const Layout layout = Locate(section, key);
  if (!layout.found) {
    if (text_.size() > BodyStart() && text_.back() != '\n' && text_.back() != '\r') text_ += "\r\n";
    text_.append("[").append(section).append("]\r\n");
    text_.append(key).append("=").append(value).append("\r\n");
  } else if (layout.keyLine) {
    const Line& line = *layout.keyLine;
    std::string replacement(text_, line.nameBegin, line.nameEnd - line.nameBegin);
    replacement.append("=").append(value).append("\r\n");
    text_.replace(line.start, line.next - line.start, replacement);
  } else {
    const Line& after = layout.lastEntry;
    std::string insertion = after.next == after.end ? "\r\n" : "";
    insertion.append(key).append("=").append(value).append("\r\n");
    text_.insert(after.next, insertion);
  }
  Reindex();
  return IniEdit::kChanged;
}

IniEdit IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const Layout layout = Locate(TrimBlanks(section), TrimBlanks(key));
  if (!layout.keyLine) return IniEdit::kUnchanged;
  text_.erase(layout.keyLine->start, layout.keyLine->next - layout.keyLine->start);
  Reindex();
  return IniEdit::kChanged;
}

IniEdit IniDocument::DeleteSection(std::string_view section) {
  section = TrimBlanks(section);
  if (FindSection(section) < 0) return IniEdit::kUnchanged;
  // Every copy goes: with only the first removed, the next would be read.
  // One pass over the text; comments and other lines stay, in order.
  const size_t body = BodyStart();
  std::string kept(text_, 0, body);
  kept.reserve(text_.size());
  bool inside = false;
  ForEachLine(
      text_,
      [&](const Line& line) {
        if (line.kind == LineKind::Header)
          inside = EqualsIgnoreCase(
              std::string_view(text_).substr(line.nameBegin, line.nameEnd - line.nameBegin),
              section);
        if (!inside || (line.kind != LineKind::Header && line.kind != LineKind::Entry))
          kept.append(text_, line.start, line.next - line.start);
        return true;
      },
      body);
  // A byte-order mark is one only at the file's start: one that a line of a
  // plain file began with, brought there by the deletion, would turn the
  // file's encoding or its first line into another. A line end before it
  // keeps the line as it read.
  if (encoding_ == IniEncoding::kPlain && DetectIniEncoding(kept) != IniEncoding::kPlain)
    kept.insert(0, "\r\n");
  text_ = std::move(kept);
  Reindex();
  return IniEdit::kChanged;
}

}  // namespace zm
