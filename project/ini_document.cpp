#include "project/ini_document.h"

#include <array>
#include <bit>
#include <unordered_map>

#include "project/line_scan.h"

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

uint32_t HashIgnoreCase(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ Fold(c)) * 16777619u;
  return h;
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

// Calls visit(const Line&) for every line. CRLF, LF and CR each end a line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  const char* b = text.data();
  const size_t n = text.size();
  Line line;
  size_t pos = 0;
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
    visit(static_cast<const Line&>(line));
    pos = next;
  }
}

size_t TableSizeFor(size_t count) {
  return std::bit_ceil(count * 2 + 2);
}

}  // namespace

// Where a section and key stand in the text, for the edits.
struct IniDocument::Layout {
  bool found = false;
  Line header;
  std::optional<Line> keyLine;
  Line lastEntry;                  // the header when the section has no entry
  std::vector<Line> sectionLines;  // header and entry lines, in order
};

IniDocument::IniDocument(std::string text) : text_(std::move(text)) {
  Reindex();
}

void IniDocument::Reindex() {
  entries_.clear();
  sections_.clear();
  entries_.reserve(text_.size() / 8);
  const char* b = text_.data();
  ForEachLine(text_, [&](const Line& line) {
    if (line.kind == LineKind::Header) {
      sections_.push_back(Section{
          {b + line.nameBegin, line.nameEnd - line.nameBegin}, entries_.size(), 0, false, {}});
    } else if (line.kind == LineKind::Entry && !sections_.empty()) {
      // Entries before the first header belong to no section and are never read.
      entries_.push_back(IniEntry{{b + line.nameBegin, line.nameEnd - line.nameBegin},
                                  {b + line.valueBegin, line.valueEnd - line.valueBegin}});
      ++sections_.back().entryCount;
    }
  });

  // Only the first copy of a section name is ever read or written.
  sectionSlots_.assign(TableSizeFor(sections_.size()), 0);
  const size_t mask = sectionSlots_.size() - 1;
  for (size_t s = 0; s < sections_.size(); ++s) {
    std::string_view name = sections_[s].name;
    size_t i = HashIgnoreCase(name) & mask;
    bool duplicate = false;
    while (sectionSlots_[i] != 0) {
      if (EqualsIgnoreCase(sections_[sectionSlots_[i] - 1].name, name)) {
        duplicate = true;
        break;
      }
      i = (i + 1) & mask;
    }
    if (duplicate) continue;
    sectionSlots_[i] = static_cast<uint32_t>(s + 1);
    sections_[s].indexed = true;
  }
}

int32_t IniDocument::FindSection(std::string_view section) const {
  section = TrimBlanks(section);
  const size_t mask = sectionSlots_.size() - 1;
  if (sectionSlots_.empty()) return -1;
  for (size_t i = HashIgnoreCase(section) & mask; sectionSlots_[i] != 0; i = (i + 1) & mask) {
    uint32_t s = sectionSlots_[i] - 1;
    if (EqualsIgnoreCase(sections_[s].name, section)) return static_cast<int32_t>(s);
  }
  return -1;
}

std::span<const IniEntry> IniDocument::Entries(int32_t section) const {
  if (section < 0 || static_cast<size_t>(section) >= sections_.size()) return {};
  const Section& s = sections_[static_cast<size_t>(section)];
  if (!s.indexed) return {};
  return std::span<const IniEntry>(entries_).subspan(s.firstEntry, s.entryCount);
}

const std::vector<uint32_t>& IniDocument::KeySlots(const Section& section) const {
  if (!section.keySlots.empty()) return section.keySlots;
  std::vector<uint32_t>& slots = section.keySlots;
  slots.assign(TableSizeFor(section.entryCount), 0);
  const size_t mask = slots.size() - 1;
  for (size_t e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e) {
    std::string_view key = entries_[e].key;
    size_t i = HashIgnoreCase(key) & mask;
    bool duplicate = false;
    while (slots[i] != 0) {
      if (EqualsIgnoreCase(entries_[slots[i] - 1].key, key)) {
        duplicate = true;  // the first copy of a key wins
        break;
      }
      i = (i + 1) & mask;
    }
    if (!duplicate) slots[i] = static_cast<uint32_t>(e + 1);
  }
  return slots;
}

std::optional<std::string_view> IniDocument::FindValue(int32_t section,
                                                       std::string_view key) const {
  std::span<const IniEntry> entries = Entries(section);
  if (entries.empty()) return std::nullopt;
  key = TrimBlanks(key);
  // A few entries are quicker to scan than to index.
  if (entries.size() <= 8) {
    for (const IniEntry& entry : entries) {
      if (EqualsIgnoreCase(entry.key, key)) return entry.value;
    }
    return std::nullopt;
  }
  const std::vector<uint32_t>& slots = KeySlots(sections_[static_cast<size_t>(section)]);
  const size_t mask = slots.size() - 1;
  for (size_t i = HashIgnoreCase(key) & mask; slots[i] != 0; i = (i + 1) & mask) {
    const IniEntry& entry = entries_[slots[i] - 1];
    if (EqualsIgnoreCase(entry.key, key)) return entry.value;
  }
  return std::nullopt;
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
  const char* b = text_.data();
  std::vector<int32_t> headerLines;                     // by section index
  std::unordered_map<const char*, int32_t> valueLines;  // where each entry's value starts
  int32_t number = 0;
  ForEachLine(text_, [&](const Line& line) {
    ++number;
    if (line.kind == LineKind::Blank) return;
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
        valueLines.emplace(out.value.data(), number);
        // Found by where its bytes lie, not by an equal text: the first copy
        // of a key comes first, so its line is known.
        const std::optional<std::string_view> found = FindValue(out.section, out.name);
        if (found) {
          auto it = valueLines.find(found->data());
          out.readLine = it != valueLines.end() ? it->second : 0;
        }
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
  });
  return lines;
}

IniDocument::Layout IniDocument::Locate(std::string_view section, std::string_view key) const {
  Layout layout;
  bool inside = false;
  bool done = false;
  ForEachLine(text_, [&](const Line& line) {
    if (done) return;
    std::string_view name(text_.data() + line.nameBegin, line.nameEnd - line.nameBegin);
    if (line.kind == LineKind::Header) {
      if (inside) {
        done = true;  // only the first copy of the section counts
      } else if (EqualsIgnoreCase(name, section)) {
        inside = true;
        layout.found = true;
        layout.header = line;
        layout.lastEntry = line;
        layout.sectionLines.push_back(line);
      }
    } else if (inside && line.kind == LineKind::Entry) {
      layout.lastEntry = line;
      layout.sectionLines.push_back(line);
      if (!layout.keyLine && EqualsIgnoreCase(name, key)) layout.keyLine = line;
    }
  });
  return layout;
}

namespace {

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

IniEdit IniDocument::SetValue(std::string_view section, std::string_view key,
                              std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (HasLineBreak(value) || HasLineBreak(section) || HasLineBreak(key) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      (!key.empty() && (key.front() == ';' || key.front() == '['))) {
    return IniEdit::kRefused;
  }
  Layout layout = Locate(section, key);
  if (!layout.found) {
    if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r') text_ += "\r\n";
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
  Layout layout = Locate(TrimBlanks(section), TrimBlanks(key));
  if (!layout.keyLine) return IniEdit::kUnchanged;
  text_.erase(layout.keyLine->start, layout.keyLine->next - layout.keyLine->start);
  Reindex();
  return IniEdit::kChanged;
}

IniEdit IniDocument::DeleteSection(std::string_view section) {
  Layout layout = Locate(TrimBlanks(section), {});
  if (!layout.found) return IniEdit::kUnchanged;
  for (auto line = layout.sectionLines.rbegin(); line != layout.sectionLines.rend(); ++line) {
    text_.erase(line->start, line->next - line->start);
  }
  Reindex();
  return IniEdit::kChanged;
}

}  // namespace zm
