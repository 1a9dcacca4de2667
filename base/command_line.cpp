/*
 * Sorts arguments in one pass from left to right into flags, values and operands, by a table of
 * options the caller supplies. The first argument that does not fit sets the error and ends the
 * pass, so a caller checks `error` before relying on the rest. Lookups afterwards are linear
 * searches by the option's full name.
 */
#include "base/command_line.h"

#include <algorithm>

#include "base/version.h"

namespace zm {

bool ParsedArguments::Has(std::string_view name) const {
  // An option with a value is stored only in `values`, so both lists are searched.
  return std::find(flags.begin(), flags.end(), name) != flags.end() || Value(name) != nullptr;
}

// The pointer leads into `values` and lasts only as long as that list is unchanged.
const std::string* ParsedArguments::Value(std::string_view name) const {
  for (const auto& [option, value] : values)
    if (option == name) return &value;
  return nullptr;
}

ParsedArguments ParseArguments(std::span<const std::string_view> arguments,
                               std::span<const OptionSpec> options, std::size_t maxOperands) {
  ParsedArguments parsed;
  bool optionsEnded = false;  // after "--" every argument is an operand
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool option = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!option) {
      if (argument.empty() || parsed.operands.size() == maxOperands) {
        parsed.error = "unexpected argument \"" + std::string(argument) + "\"";
        return parsed;
      }
      parsed.operands.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      parsed.help = true;
    } else if (argument == "--version") {
      parsed.version = true;
    } else {
      const auto spec = std::find_if(options.begin(), options.end(),
                                     [&](const OptionSpec& o) { return o.name == argument; });
      if (spec == options.end()) {
        parsed.error = "unknown option \"" + std::string(argument) + "\"";
        return parsed;
      }
      if (!spec->takesValue) {
        // The table's name is kept as a view, not copied, so the table's text must outlive the
        // result.
        parsed.flags.push_back(spec->name);
      } else if (i + 1 == arguments.size()) {
        parsed.error = "option \"" + std::string(argument) + "\" needs a value";
        return parsed;
      } else if (parsed.Value(spec->name) != nullptr) {
        parsed.error = "option \"" + std::string(argument) + "\" given twice";
        return parsed;
      } else {
        // Stepping `i` here consumes the value, so "--out --help" stores "--help" and leaves
        // `help` false.
        parsed.values.emplace_back(spec->name, std::string(arguments[++i]));
      }
    }
  }
  return parsed;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + ProgramVersion();
}

}  // namespace zm
