/*
 * Collects what the checks report and turns it into text. Findings are kept in the order they were
 * added; Sorted returns an ordered copy, FormatFinding makes a line of each, and the counts feed
 * the summary.
 */
#include "checker/finding.h"

#include <algorithm>

namespace zm::checker {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Names with numbers in them in the order a person counts: a run of digits
// compares by its value, everything else byte by byte.
bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // Leading zeros go, but one digit stays, so "000" becomes "0". The longer run is then the
      // larger number, and runs of equal length compare as text, so no number can overflow:
      // "menu2" comes before "menu10".
      std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
      continue;
    }
    // Compared as unsigned, since a signed char would put bytes from 0x80 up before ASCII.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // At least one name has ended: "menu" comes before "menu1".
  return a.size() - i < b.size() - j;
}

std::string Plural(int32_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

void Findings::Add(Severity severity, Where where, std::string message) {
  list_.push_back({severity, std::move(where), std::move(message)});
}

std::vector<Finding> Findings::Sorted() const {
  std::vector<Finding> sorted = list_;
  // Stable, so findings on the same line of a file keep the order the checks added them in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Finding& a, const Finding& b) {
    if (a.where.file != b.where.file) return NaturalLess(a.where.file, b.where.file);
    return a.where.line < b.where.line;
  });
  return sorted;
}

int32_t Findings::Count(Severity severity) const {
  return static_cast<int32_t>(std::count_if(
      list_.begin(), list_.end(), [severity](const Finding& f) { return f.severity == severity; }));
}

std::string FormatFinding(const std::string& folder, const Finding& finding) {
  std::string line = folder + "/" + finding.where.file;
  // Lines count from 1; anything lower stands for the whole file and is left out.
  if (finding.where.line > 0) line += ":" + std::to_string(finding.where.line);
  switch (finding.severity) {
    case Severity::kError:
      line += ": error: ";
      break;
    case Severity::kWarning:
      line += ": warning: ";
      break;
    case Severity::kNote:
      line += ": note: ";
      break;
  }
  return line + finding.message;
}

// Notes are not counted: one error and two notes give "1 error, 0 warnings".
std::string CountText(const Findings& findings) {
  return Plural(findings.Count(Severity::kError), "error") + ", " +
         Plural(findings.Count(Severity::kWarning), "warning");
}

std::string FormatSummary(const std::string& folder, const Findings& findings) {
  return folder + ": " + CountText(findings);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace zm::checker
