#pragma once
// Names on a medium: the ones FAT and Windows cannot hold, and the ones they
// take for the same name. make-medium asks zelocheck (--medium-names) about
// the names it is about to copy; zelocheck warns about a project's.
//
// Letter case is compared as FAT's long names and NTFS compare it, by each
// character's simple capital, for ASCII, Latin-1, Latin Extended-A, basic
// Greek and Cyrillic and the fullwidth Latin letters; other characters are
// compared exactly (as neither normalises names: "ß" is not "SS").

#include <array>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zm::checker {

// What make-medium puts beside the project on every medium.
inline constexpr std::array<std::string_view, 4> kMediumRunnerFiles = {
    "zelomar", "autorun.sh", "zelomar.exe", "autorun.inf"};

// Why FAT or Windows cannot hold a file or folder called `name` (one name,
// no folders), in words; empty when they can.
std::string MediumNameProblem(std::string_view name);

// The name as FAT and NTFS compare names: two names with the same key are
// one name there.
std::string MediumNameKey(std::string_view name);

struct MediumNameFinding {
  std::string path;
  std::string message;
};

// The problems of a medium holding `paths` (relative, folders separated by
// "/"): each name that cannot be held, and each that is the same name as
// one listed before it in its folder. A path listed twice is one file.
std::vector<MediumNameFinding> FindMediumNameProblems(std::span<const std::string> paths);

// zelocheck --medium-names: the paths as NUL-ended names from `in`, one
// "PATH: MESSAGE" line per problem to `out`; 0 without problems, else 1.
int CheckMediumNameList(std::istream& in, std::ostream& out);

}  // namespace zm::checker
