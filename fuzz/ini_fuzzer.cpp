// The zelomar.ini engine on any bytes: parsed, read at random sections and
// keys, written, keys and sections deleted, outlined. After every edit a
// fresh parse of the text must agree with the document: a value written
// reads back as the parser reads values, entries the edit did not touch
// read as before, and a refused or empty edit leaves the text alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/ini_document.h"

namespace {

using zm::IniDocument;
using zm::IniEdit;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A value as a read gives it back: blanks and tabs trimmed, then one pair
// of matching quotes taken off.
std::string ReadBack(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

// A name: often one the file has, in another letter case or with blanks,
// otherwise any text.
std::string Name(FuzzedDataProvider& in, const std::vector<std::string>& known) {
  if (!known.empty() && in.ConsumeBool()) {
    std::string name = known[in.ConsumeIntegralInRange<size_t>(0, known.size() - 1)];
    if (in.ConsumeBool())
      for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (in.ConsumeBool()) name = " " + name + " ";
    return name;
  }
  return in.ConsumeRandomLengthString(24);
}

struct ReadEntry {
  std::string section, key, value;
};

// What every first copy of a key reads now.
std::vector<ReadEntry> ReadEntries(const IniDocument& doc) {
  std::vector<ReadEntry> out;
  std::vector<std::string> headers;
  for (const zm::IniLine& line : doc.Outline()) {
    if (line.kind == zm::IniLine::Kind::kHeader) headers.emplace_back(line.name);
    if (line.kind == zm::IniLine::Kind::kEntry && line.IsRead())
      out.push_back({headers.back(), std::string(line.name), std::string(line.value)});
  }
  return out;
}

// The outline and the look-ups say the same.
void CheckOutline(const IniDocument& doc) {
  for (const zm::IniLine& line : doc.Outline()) {
    if (line.kind == zm::IniLine::Kind::kHeader) {
      const int32_t first = doc.FindSection(line.name);
      Check(first >= 0 && first <= line.section);
      Check((first == line.section) == line.IsRead());
    }
    if (line.kind == zm::IniLine::Kind::kEntry && line.IsRead()) {
      const std::optional<std::string_view> value = doc.FindValue(line.section, line.name);
      Check(value && value->data() == line.value.data());
    }
  }
}

// The caller's names lose their blanks, as the engine takes them.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Entries the edit did not touch read as before, in a fresh parse.
void CheckUntouched(const std::vector<ReadEntry>& before, const IniDocument& after,
                    std::string_view section, std::optional<std::string_view> key) {
  section = TrimBlanks(section);
  if (key) key = TrimBlanks(*key);
  const IniDocument again(after.Bytes());
  for (const ReadEntry& e : before) {
    if (EqualsIgnoreCase(e.section, section) && (!key || EqualsIgnoreCase(e.key, *key))) continue;
    const std::optional<std::string_view> now = again.FindValue(e.section, e.key);
    Check(now && *now == e.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  IniDocument doc(in.ConsumeRandomLengthString(size));
  CheckOutline(doc);
  for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
    std::vector<std::string> sections, keys;
    for (const zm::IniLine& line : doc.Outline())
      (line.kind == zm::IniLine::Kind::kHeader ? sections : keys).emplace_back(line.name);
    const std::string section = Name(in, sections);
    const std::string key = Name(in, keys);
    const std::string before = doc.Text();
    const std::vector<ReadEntry> entries = ReadEntries(doc);
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {  // a read, as a fresh parse gives it
        const size_t buffer = in.ConsumeIntegralInRange<size_t>(0, 5000);
        Check(doc.Get(section, key, "d ", buffer) ==
              IniDocument(doc.Bytes()).Get(section, key, "d ", buffer));
        break;
      }
      case 1: {
        const std::string value = in.ConsumeRandomLengthString(64);
        const IniEdit edit = doc.SetValue(section, key, value);
        Check(edit != IniEdit::kUnchanged);
        if (edit == IniEdit::kRefused) {
          Check(doc.Text() == before);
          break;
        }
        const IniDocument again(doc.Bytes());
        const std::optional<std::string_view> read = again.FindValue(section, key);
        Check(read && *read == ReadBack(value) && doc.FindValue(section, key) == read);
        CheckUntouched(entries, doc, section, key);
        break;
      }
      case 2:
        if (doc.DeleteKey(section, key) == IniEdit::kUnchanged) Check(doc.Text() == before);
        CheckUntouched(entries, doc, section, key);
        break;
      case 3:
        if (doc.DeleteSection(section) == IniEdit::kUnchanged) Check(doc.Text() == before);
        CheckUntouched(entries, doc, section, std::nullopt);
        break;
    }
    CheckOutline(doc);
  }
  return 0;
}
