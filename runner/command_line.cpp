#include "runner/command_line.h"

namespace zm::runner {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool optionsEnded = false;  // after "--" every argument is a folder name
  for (const std::string_view argument : arguments) {
    const bool option = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (option && argument == "--") {
      optionsEnded = true;
    } else if (option && argument == "--mute") {
      line.options.muted = true;
    } else if (option && (argument == "--help" || argument == "-h")) {
      line.help = true;
    } else if (option) {
      line.error = "unknown option \"" + std::string(argument) + "\"";
      return line;
    } else if (argument.empty() || !line.options.folder.empty()) {
      line.error = "unexpected argument \"" + std::string(argument) + "\"";
      return line;
    } else {
      line.options.folder = argument;
    }
  }
  return line;
}

}  // namespace zm::runner
