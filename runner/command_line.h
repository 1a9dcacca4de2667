#pragma once
// The runner's command line: `zelomar [--mute] [FOLDER]`.

#include <span>
#include <string>
#include <string_view>

namespace zm::runner {

inline constexpr const char* kUsage = "usage: zelomar [--mute] [FOLDER]";

struct RunnerOptions {
  bool muted = false;  // --mute: no sound from the start
  // The menu's folder, when it is not the runner's own: the runner works
  // there as if it had been copied into it. As given; empty for its own.
  std::string folder;
};

struct CommandLine {
  RunnerOptions options;
  bool help = false;  // --help or -h: show the usage and do nothing else
  std::string error;  // what was not understood; empty when all was
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace zm::runner
