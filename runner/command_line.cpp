#include "runner/command_line.h"

namespace zm::runner {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  for (const std::string_view argument : arguments) {
    if (argument == "--mute") {
      line.options.muted = true;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else {
      const bool option = argument.size() > 1 && argument.front() == '-';
      line.error = std::string(option ? "unknown option \"" : "unexpected argument \"") +
                   std::string(argument) + "\"";
      return line;
    }
  }
  return line;
}

}  // namespace zm::runner
