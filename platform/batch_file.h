#pragma once
// The command interpreter reads a batch file's parameters as a command line
// of its own: "& del ..." there runs a second command, "%PATH%" is expanded.
// Parameters holding such a character go only to a program known not to be
// the interpreter; a batch file (or the interpreter itself) named directly,
// behind a shortcut, behind a link the shell decodes, or anything whose
// target cannot be told, does not start with them. The runner on each
// system and zelocheck judge by this one rule.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shortcut.h"

namespace platform {

// True for a name ending in .bat or .cmd, in any letter case.
bool IsBatchFile(std::string_view file);

// True for a batch file or the command interpreter itself (cmd.exe,
// command.com), by name.
bool RunsThroughInterpreter(std::string_view file);

// True for a name holding a % escape (%2E): the shell decodes those in a
// link, so the name as written says nothing of what runs.
bool HasPercentEscape(std::string_view name);

// The first character of `parameters` the command interpreter gives a
// meaning of its own (& | < > ^ %), or nothing.
std::optional<char> FirstInterpreterCharacter(std::string_view parameters);

// Why `named` (found at `found`, when it was) must not start with
// `parameters`, in words for the user starting with "it is"; nothing when
// it may. Shortcuts are read with `readShortcut` and judged by their target.
using ShortcutReader = std::function<std::optional<ShortcutTarget>(const std::string& path)>;
std::optional<std::string> ParameterRefusal(std::string_view named,
                                            const std::optional<std::string>& found,
                                            std::optional<std::string_view> parameters,
                                            const ShortcutReader& readShortcut = ReadShortcut);

}  // namespace platform
