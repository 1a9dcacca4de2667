/*
 * Finds names that FAT or Windows refuse, and names in one folder that differ in letter case
 * alone. CheckMediumNameList reads the paths and hands them to FindMediumNameProblems, which
 * splits each into folder and name, asks MediumNameProblem about the name and then looks for an
 * earlier name with the same MediumNameKey. Order matters: the first of two equal names is kept
 * and the later one reported, so names that must win have to come first in the list.
 */
#include "checker/medium_names.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <utility>

#include "base/utf8_text.h"
#include "checker/finding.h"

namespace zm::checker {

namespace {

// FAT and NTFS keep at most this many UTF-16 units in a name.
constexpr size_t kMaxNameUnits = 255;
constexpr size_t npos = std::string_view::npos;

// The simple capital of `c`, as NTFS's table of capitals holds it, for
// the blocks named in the header; anything else unchanged.
char32_t Capital(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xE0) return c;
  if (c <= 0xFE) return c == 0xF7 ? c : c - 0x20;  // Latin-1, not the division sign
  if (c == 0xFF) return 0x178;
  // Capitals are even in this block, so clearing the lowest bit gives them: 0x101 becomes 0x100.
  // 0x130 and 0x131 lie between the ranges and stay as they are.
  if (c >= 0x100 && c <= 0x12F) return c & ~char32_t{1};
  if (c >= 0x132 && c <= 0x137) return c & ~char32_t{1};
  // Here the capitals are odd, so an even code goes down by one: 0x13A becomes 0x139.
  if (c >= 0x139 && c <= 0x148) return c % 2 == 0 ? c - 1 : c;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return c % 2 == 0 ? c - 1 : c;
  if (c == 0x3AC) return 0x386;  // Greek letters with tonos
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;  // final sigma too
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // These capitals lie 0x50 below, not 0x20: 0x451 becomes 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 (and the superscript digits
// Windows also takes), before any extension, are devices on Windows.
bool IsDeviceName(std::string_view name) {
  // Cut at the first dot, not the last, so "Nul.tar.gz" gives "Nul"; without a dot find() returns
  // npos and the whole name stays.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string upper = MediumNameKey(stem);
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (upper == device) return true;
  if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
    return false;
  // "COM10" leaves "10", which is neither one digit nor a superscript, so it is no device. Each
  // superscript digit takes two bytes in UTF-8, hence the comparison as text.
  const std::string_view digit = std::string_view(upper).substr(3);
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

std::string CodePointText(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

std::string MediumNameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (size_t at = 0; at < name.size();) {
    if (const std::optional<char32_t> c = NextUtf8CodePoint(name, at)) {
      AppendUtf8(key, Capital(*c));
    } else {
      key += name[at++];  // not UTF-8: not a letter either
    }
  }
  return key;
}

// Gives the first problem found, characters before ending, device name and length. `name` must not
// be empty, since back() is called on it; FindMediumNameProblems skips empty names.
std::string MediumNameProblem(std::string_view name) {
  size_t units = 0;
  bool utf8 = true;
  for (size_t at = 0; at < name.size();) {
    const std::optional<char32_t> c = NextUtf8CodePoint(name, at);
    if (!c) {
      utf8 = false;
      ++units;
      ++at;
      continue;
    }
    // Code points above 0xFFFF take a surrogate pair in UTF-16.
    units += *c > 0xFFFF ? 2 : 1;
    if (*c < 0x20 || *c == 0x7F)
      return "holds the control character " + CodePointText(*c) +
             ", which FAT and Windows do not allow in names";
    if (*c < 0x80 && std::string_view(":*?\"<>|\\").find(static_cast<char>(*c)) != npos)
      return "holds " + Quoted(std::string(1, static_cast<char>(*c))) +
             ", which FAT and Windows do not allow in names";
  }
  // Told after the loop, so a forbidden character anywhere in such a name is reported instead.
  if (!utf8) return "is not UTF-8: FAT and Windows cannot hold the name as it is";
  if (name.back() == '.' || name.back() == ' ')
    return std::string("ends in ") + (name.back() == '.' ? "a dot" : "a blank") +
           ", which Windows drops from names";
  if (IsDeviceName(name))
    return "is a device's name on Windows, with any extension: it cannot name a file there";
  if (units > kMaxNameUnits)
    return "is " + std::to_string(units) + " UTF-16 units long; FAT and Windows hold at most " +
           std::to_string(kMaxNameUnits);
  return {};
}

std::vector<MediumNameFinding> FindMediumNameProblems(std::span<const std::string> paths) {
  std::vector<MediumNameFinding> found;
  // The views in `seen` and `names` point into `paths`, which outlives both.
  std::set<std::string_view> seen;
  // By folder (as written) and key, the first name seen.
  std::map<std::pair<std::string_view, std::string>, std::string_view> names;
  for (const std::string& path : paths) {
    if (!seen.insert(path).second) continue;
    const size_t slash = path.rfind('/');
    const std::string_view folder =
        slash == std::string::npos ? std::string_view() : std::string_view(path).substr(0, slash);
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    if (name.empty()) continue;
    if (std::string problem = MediumNameProblem(name); !problem.empty()) {
      found.push_back({path, std::move(problem)});
      // A name with a problem stays out of `names`, so no later name is compared with it.
      continue;
    }
    // The folder is compared as written: "Docs/a.txt" and "docs/a.txt" do not clash, but "Docs"
    // and "docs" do.
    const auto [at, added] = names.try_emplace({folder, MediumNameKey(name)}, name);
    if (added) continue;
    // The runner's files lie at the top, so art/zelomar.exe does not count as one.
    const bool runnerFile =
        folder.empty() && std::find(kMediumRunnerFiles.begin(), kMediumRunnerFiles.end(),
                                    at->second) != kMediumRunnerFiles.end();
    found.push_back({path, "is the same name to FAT and Windows as " +
                               (runnerFile ? "the medium's own " + std::string(at->second)
                                           : Quoted(at->second)) +
                               ": a copy keeps only one of them"});
  }
  return found;
}

int CheckMediumNameList(std::istream& in, std::ostream& out) {
  std::vector<std::string> paths;
  for (std::string path; std::getline(in, path, '\0');) paths.push_back(std::move(path));
  const std::vector<MediumNameFinding> found = FindMediumNameProblems(paths);
  for (const MediumNameFinding& finding : found)
    out << finding.path << ": " << finding.message << '\n';
  return found.empty() ? 0 : 1;
}

}  // namespace zm::checker
