#pragma once
// The wizard's command line: `zeloset [FOLDER]`.

#include <span>
#include <string>
#include <string_view>

namespace zm::wizard {

inline constexpr const char* kUsage = "usage: zeloset [FOLDER]";
// What --help prints after the version line and the usage.
inline constexpr const char* kHelp =
    "Marks the hotspots of the menu project in FOLDER (zelomar.ini is written there),\n"
    "or of the one beside the program.\n"
    "  --help     show this and end\n"
    "  --version  show the version and end\n";

struct CommandLine {
  std::string folder;    // as given; empty: the program's own folder
  bool help = false;     // --help or -h
  bool version = false;  // --version
  std::string error;     // what was not understood; empty when all was
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace zm::wizard
