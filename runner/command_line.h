#pragma once
// The runner's command line: `zelomar [--mute] [FOLDER]`.

#include <span>
#include <string>
#include <string_view>

namespace zm::runner {

inline constexpr const char* kUsage = "usage: zelomar [--mute] [FOLDER]";
// What --help prints after the version line and the usage.
inline constexpr const char* kHelp =
    "Shows the picture menus in FOLDER, or in the runner's own folder.\n"
    "  --mute     start without sound (M switches it on and off)\n"
    "  --help     show this and end\n"
    "  --version  show the version and end\n";

struct RunnerOptions {
  bool muted = false;  // --mute: no sound from the start
  // The menu's folder, when it is not the runner's own: the runner works
  // there as if it had been copied into it. As given; empty for its own.
  std::string folder;
};

struct CommandLine {
  RunnerOptions options;
  bool help = false;     // --help or -h: show the usage and do nothing else
  bool version = false;  // --version: show the version and do nothing else
  std::string error;     // what was not understood; empty when all was
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace zm::runner
