#pragma once
// What the programs' command lines have in common: options, some taking
// the next argument as their value, then operands; "--" ends the options,
// a lone "-" is an operand; --help (-h) and --version belong to every
// program. Each program names its own options and reads the result.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zm {

struct OptionSpec {
  std::string_view name;  // with its dashes: "--render"
  bool takesValue = false;
};

struct ParsedArguments {
  bool help = false;
  bool version = false;
  // The options given, by name; each value option at most once.
  std::vector<std::string_view> flags;
  std::vector<std::pair<std::string_view, std::string>> values;
  std::vector<std::string> operands;
  // The first thing not understood, empty when all was; parsing stops there
  // and keeps what came before.
  std::string error;

  bool Has(std::string_view name) const;
  const std::string* Value(std::string_view name) const;
};

// The arguments after the program's name; at most `maxOperands` operands,
// none of them empty.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments,
                               std::span<const OptionSpec> options, std::size_t maxOperands);

// "NAME VERSION", the line --version prints and --help starts with.
std::string VersionLine(std::string_view program);

}  // namespace zm
