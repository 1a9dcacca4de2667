#pragma once
// What the checker tells an author: one finding per line, in the form
// editors and CI read ("FOLDER/zelomar.ini:12: error: ..."), sorted by file
// and line.

#include <cstdint>
#include <string>
#include <vector>

namespace zm::checker {

// A note says what the checker assumed; it counts as neither.
enum class Severity { kError, kWarning, kNote };

// Where a finding points: a file of the project (relative to its folder),
// the line in it (0: the whole file), and the menu and hotspot it is about
// (0: none), so the picture index can show it beside them.
struct Where {
  std::string file;
  int32_t line = 0;
  int32_t menu = 0;
  int32_t hotspot = 0;
};

struct Finding {
  Severity severity = Severity::kError;
  Where where;
  std::string message;
};

class Findings {
 public:
  void Error(Where where, std::string message) {
    Add(Severity::kError, std::move(where), std::move(message));
  }
  void Warning(Where where, std::string message) {
    Add(Severity::kWarning, std::move(where), std::move(message));
  }
  void Note(Where where, std::string message) {
    Add(Severity::kNote, std::move(where), std::move(message));
  }
  void Add(Severity severity, Where where, std::string message);

  // By file (numbers in names compared as numbers: menu2 before menu10),
  // then line; findings at one place keep the order they were made in.
  std::vector<Finding> Sorted() const;
  int32_t Count(Severity severity) const;
  bool Empty() const { return list_.empty(); }

 private:
  std::vector<Finding> list_;
};

// "FOLDER/FILE:LINE: error: MESSAGE", without the line when it is 0.
std::string FormatFinding(const std::string& folder, const Finding& finding);
// "2 errors, 1 warning".
std::string CountText(const Findings& findings);
// "FOLDER: 2 errors, 1 warning".
std::string FormatSummary(const std::string& folder, const Findings& findings);

// Quotes a text from the project as it stands, for a message.
std::string Quoted(std::string_view text);

}  // namespace zm::checker
