/*
 * Hands the runner's single option to the shared parser and copies the findings into CommandLine.
 * Help, version and error are passed on side by side, leaving their precedence to the caller.
 */
#include "runner/command_line.h"

#include "base/command_line.h"

namespace zm::runner {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  static constexpr OptionSpec kOptions[] = {{"--mute"}};
  const ParsedArguments parsed = ParseArguments(arguments, kOptions, 1);
  CommandLine line;
  line.options.muted = parsed.Has("--mute");
  if (!parsed.operands.empty()) line.options.folder = parsed.operands.front();
  line.help = parsed.help;
  line.version = parsed.version;
  line.error = parsed.error;
  return line;
}

}  // namespace zm::runner
