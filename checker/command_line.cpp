/*
 * Sorts zelocheck's arguments into a CommandLine. The shared parser judges the form of the
 * options, then the rules on which of them go together follow. Each rule is tried only while no
 * error is set, so the first one found is reported.
 */
#include "checker/command_line.h"

#include "base/command_line.h"

namespace zm::checker {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  static constexpr OptionSpec kOptions[] = {
      {"--render", true}, {"--print-title", false}, {"--medium-names", false}};
  const ParsedArguments parsed = ParseArguments(arguments, kOptions, 1);
  CommandLine line;
  if (!parsed.operands.empty()) line.folder = parsed.operands.front();
  if (const std::string* to = parsed.Value("--render")) line.renderTo = *to;
  line.help = parsed.help;
  line.version = parsed.version;
  line.printTitle = parsed.Has("--print-title");
  line.mediumNames = parsed.Has("--medium-names");
  line.error = parsed.error;
  // Asks the parser for the value, because renderTo is empty both without --render and with an
  // empty folder name, and only the second is an error.
  if (line.error.empty() && parsed.Value("--render") && line.renderTo.empty())
    line.error = "--render needs a folder";
  if (line.error.empty() && line.mediumNames &&
      (!line.folder.empty() || line.printTitle || !line.renderTo.empty()))
    line.error = "--medium-names takes no folder or other option";
  if (line.error.empty() && line.printTitle && !line.renderTo.empty())
    line.error = "--print-title and --render do not go together";
  if (line.error.empty() && !line.help && !line.version && !line.mediumNames && line.folder.empty())
    line.error = "no project folder given";
  return line;
}

}  // namespace zm::checker
