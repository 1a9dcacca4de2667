/*
 * Fills the wizard's CommandLine from the shared argument parser; the first operand stays the
 * folder even when an error is reported too.
 */
#include "wizard/command_line.h"

#include "base/command_line.h"

namespace zm::wizard {

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  const ParsedArguments parsed = ParseArguments(arguments, {}, 1);
  CommandLine line;
  if (!parsed.operands.empty()) line.folder = parsed.operands.front();
  line.help = parsed.help;
  line.version = parsed.version;
  line.error = parsed.error;
  return line;
}

}  // namespace zm::wizard
