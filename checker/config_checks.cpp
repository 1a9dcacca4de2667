/*
 * Judges whether each header and key of zelomar.ini is one the runner reads. CheckConfigLayout
 * first deals with a missing file and with the encoding, and may end there. LayoutChecker then
 * walks the outline line by line, using tables filled beforehand, because the severity at a header
 * depends on the entries below it. A section that is never read is reported at its header, and its
 * keys then stay silent.
 */
#include <map>
#include <optional>
#include <string>

#include "base/ansi_text.h"
#include "base/ascii_case.h"
#include "checker/checks.h"

namespace zm::checker {

namespace {

// Empty text is no number, so callers may look at front() once this holds.
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The menu number a section name looks like it is meant for ("rectangles07"
// gives "07"), to say why the runner does not read it.
std::optional<std::string_view> MenuNumberText(std::string_view section) {
  for (std::string_view prefix : kMenuSectionPrefixes) {
    // A name no longer than the prefix has no room for a number.
    if (section.size() <= prefix.size()) continue;
    std::string_view rest = section.substr(prefix.size());
    if (EqualsIgnoringCase(section.substr(0, prefix.size()), prefix) && IsDigits(rest)) return rest;
  }
  return std::nullopt;
}

std::string WhyMenuSectionIsNotRead(std::string_view number, const ProjectScan& scan) {
  // The order matters: with leading zeros dealt with, three digits or more mean at least 100, so
  // the length test settles long numbers before std::stoi, which throws on a value too large for
  // int.
  if (number.front() == '0') return "menus are numbered 1 to 40, without leading zeros";
  if (number.size() > 2 || std::stoi(std::string(number)) > MAX_MENUS)
    return "there are at most 40 menus";
  const int32_t found = scan.highlights.found;
  if (found == 0) return "with no highlight picture the runner reads the hotspots of menu 1 only";
  return "with " + std::to_string(found) + " highlight picture" + (found == 1 ? "" : "s") +
         " the runner reads the hotspots of menus 1 to " + std::to_string(scan.menusRead) + " only";
}

// What the runner reads of each section it reads at all.
struct ReadSection {
  bool menu = false;                    // one of a menu's three sections
  const SettingKey* setting = nullptr;  // or the section of one setting
};

// Keyed by the index FindSection gives, where a negative one means the section is absent. An
// element is created only together with one of its two members, so Entry may dereference setting
// whenever menu is false.
std::map<int32_t, ReadSection> SectionsRead(const ProjectScan& scan) {
  std::map<int32_t, ReadSection> read;
  for (int32_t m = 1; m <= scan.menusRead; ++m) {
    for (std::string_view prefix : kMenuSectionPrefixes) {
      const int32_t section = scan.document->FindSection(MenuSection(prefix, m));
      if (section >= 0) read[section].menu = true;
    }
  }
  for (const SettingKey& setting : kSettingKeys) {
    const int32_t section = scan.document->FindSection(setting.section);
    if (section >= 0) read[section].setting = &setting;
  }
  return read;
}

// Holds a reference to the scan and pointers to lines of its outline, so the scan must outlive
// this object and the outline must not change meanwhile.
class LayoutChecker {
 public:
  LayoutChecker(const ProjectScan& scan, Findings& out)
      : scan_(scan), out_(out), read_(SectionsRead(scan)) {
    // A pass of its own: Header needs the number of entries before Run gets to them, and Duplicate
    // looks up lines by number.
    for (const IniLine& line : scan.outline) {
      byNumber_[line.number] = &line;
      if (line.kind == IniLine::Kind::kEntry) ++entries_[line.section];
    }
  }

  void Run() {
    for (const IniLine& line : scan_.outline) {
      switch (line.kind) {
        case IniLine::Kind::kHeader:
          Header(line);
          break;
        case IniLine::Kind::kEntry:
          Entry(line);
          break;
        case IniLine::Kind::kOther:
          out_.Warning(At(line), "neither a [section] nor key=value: never read");
          break;
        case IniLine::Kind::kComment:
          break;
      }
    }
  }

 private:
  Where At(const IniLine& line) const { return {ProjectScan::kConfigName, line.number}; }

  // Severity follows from what is lost: an unread section without entries is a warning, one with
  // entries an error. So [Rectangles07] holding two keys is an error, and the same header with
  // nothing under it a warning.
  void Header(const IniLine& line) {
    const std::string name = "[" + std::string(line.name) + "]";
    const int32_t entries = entries_[line.section];
    const std::string lost = entries == 0 ? "" : ", so what it holds is never read";
    auto report = [&](const std::string& message) {
      entries == 0 ? out_.Warning(At(line), message) : out_.Error(At(line), message);
    };
    if (!line.IsRead()) {
      report(name + " appears again: the runner reads only the one at line " +
             std::to_string(line.readLine) + lost);
    } else if (!read_.contains(line.section)) {
      // Only a name that looks like a menu's section can become an error here; any other unknown
      // name stays a warning, however many keys it holds.
      if (std::optional<std::string_view> number = MenuNumberText(line.name))
        report(name + " is never read: " + WhyMenuSectionIsNotRead(*number, scan_));
      else
        out_.Warning(At(line), name + " is never read: the runner knows no such section");
    }
  }

  // Gives a key at most one finding. The tests go from the section to the key to the repeat, so
  // Duplicate only sees keys the runner has a use for.
  void Entry(const IniLine& line) {
    const std::string key = Quoted(line.name);
    if (line.section < 0) {
      out_.Warning(At(line), "key " + key + " stands before any [section]: never read");
      return;
    }
    auto section = read_.find(line.section);
    if (section == read_.end()) return;  // said of its section
    if (section->second.menu) {
      if (HotspotNumberOfKey(line.name) == 0) {
        // Digits without a leading zero, such as 51, get the text about the limit; other names get
        // the one about which keys count.
        out_.Error(At(line), IsDigits(line.name) && line.name.front() != '0'
                                 ? "key " + key + " is never read: a menu has at most 50 hotspots"
                                 : "key " + key + " is never read: hotspots are the keys 1 to 50");
        return;
      }
    } else {
      const SettingKey& setting = *section->second.setting;
      const IniLine* read = scan_.SettingLine(setting);
      // A repeated key carries the line number of the one that is read, so a repeat of the
      // setting's own key passes this test and goes on to Duplicate. When the section lacks that
      // key, read is null and each key in it is reported.
      if (read == nullptr || line.readLine != read->number) {
        out_.Warning(At(line), "key " + key + " is never read: in [" +
                                   std::string(setting.section) + "] the runner reads only " +
                                   std::string(setting.key));
        return;
      }
    }
    if (!line.IsRead()) Duplicate(line);
  }

  // The line's readLine must be the number of a line in the outline, or at() throws. Values are
  // compared exactly: a repeat with the same value loses nothing and is a warning, while "b.wav"
  // after "a.wav" is an error.
  void Duplicate(const IniLine& line) {
    const IniLine& used = *byNumber_.at(line.readLine);
    const std::string message = "key " + Quoted(line.name) +
                                " appears again: the runner uses the one at line " +
                                std::to_string(used.number);
    if (used.value == line.value)
      out_.Warning(At(line), message + ", which holds the same");
    else
      out_.Error(At(line), message + ", so " + Quoted(line.value) + " is never read");
  }

  const ProjectScan& scan_;
  Findings& out_;
  std::map<int32_t, ReadSection> read_;
  std::map<int32_t, const IniLine*> byNumber_;
  std::map<int32_t, int32_t> entries_;  // by section index
};

}  // namespace

void CheckConfigLayout(const ProjectScan& scan, Findings& out) {
  // Ends before the document is used, as there is no layout to check. A file whose name differs
  // only in letter case is an error, since its settings do not reach the runner; no file at all is
  // a warning.
  if (!scan.hasConfig) {
    if (scan.configCaseVariant)
      out.Error({ProjectScan::kConfigName},
                "missing: the runner reads it by this name exactly, and " +
                    *scan.configCaseVariant + " differs in letter case");
    else
      out.Warning({ProjectScan::kConfigName},
                  "missing: the runner shows its menus without hotspots, title or sounds");
    return;
  }
  switch (scan.document->Encoding()) {
    case IniEncoding::kUtf16Le:
      out.Note({ProjectScan::kConfigName},
               "UTF-16 LE with a byte-order mark (Notepad's \"Unicode\"): zelomar and zeloset "
               "read it and write it back in UTF-16 LE, as Windows does");
      break;
    case IniEncoding::kUtf16Be:
      // Read as bytes, its lines hold NULs: nothing else said of them helps.
      out.Error({ProjectScan::kConfigName},
                "starts with FE FF (UTF-16 big-endian), which Windows' profile functions do not "
                "read as text: zelomar, zeloset and Windows find nothing in it; save it as "
                "UTF-16 LE (\"Unicode\") or UTF-8");
      return;
    case IniEncoding::kPlain:
    case IniEncoding::kUtf8Mark:
      if (!IsUtf8(scan.document->Text())) {
        // Where the first such text is, and how it will look.
        for (const IniLine& line : scan.outline) {
          if (IsUtf8(line.text)) continue;
          out.Note({ProjectScan::kConfigName, line.number},
                   "not UTF-8: read in the ANSI code page " + CodePageName(AnsiCodePage()) +
                       ", as Windows reads it: " + Quoted(Utf8ForScreen(line.text)));
          // One note will do, because the same code page applies to the whole file.
          break;
        }
      }
      break;
  }
  // Our engine skips the mark; Windows' profile functions read it as part
  // of line 1, which is then no header.
  if (scan.document->Encoding() == IniEncoding::kUtf8Mark && !scan.outline.empty() &&
      scan.outline.front().number == 1 && scan.outline.front().kind == IniLine::Kind::kHeader) {
    out.Warning({ProjectScan::kConfigName, 1},
                "starts with a UTF-8 byte-order mark: zelomar and zeloset skip it, but programs "
                "reading the file with the Windows profile functions do not see [" +
                    std::string(scan.outline.front().name) + "]");
  }
  LayoutChecker(scan, out).Run();
}

}  // namespace zm::checker
