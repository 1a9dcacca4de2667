#pragma once
// The runner's command line: `zelomar [--mute]`.

#include <span>
#include <string>
#include <string_view>

namespace zm::runner {

inline constexpr const char* kUsage = "usage: zelomar [--mute]";

struct RunnerOptions {
  bool muted = false;  // --mute: no sound from the start
};

struct CommandLine {
  RunnerOptions options;
  bool help = false;  // --help or -h: show the usage and do nothing else
  std::string error;  // what was not understood; empty when all was
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace zm::runner
