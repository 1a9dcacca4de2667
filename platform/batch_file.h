#pragma once
// Batch files on Windows run through the command interpreter, which reads
// their parameters as a command line of its own: "& del ..." there runs a
// second command, "%PATH%" is expanded. The runner does not start a batch
// file whose parameters hold such a character, and zelocheck reports it,
// on either system.

#include <optional>
#include <string_view>

namespace platform {

// True for a name ending in .bat or .cmd, in any letter case.
bool IsBatchFile(std::string_view file);

// The first character of `parameters` the command interpreter gives a
// meaning of its own (& | < > ^ %), or nothing.
std::optional<char> FirstInterpreterCharacter(std::string_view parameters);

// The character that keeps `file` with `parameters` from starting: nothing
// for a file that is no batch file, or parameters free of them.
std::optional<char> BatchRefusal(std::string_view file, std::optional<std::string_view> parameters);

}  // namespace platform
