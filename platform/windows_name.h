#pragma once
// File names as the programs get them from zelomar.ini, written for Windows:
// "sounds\Chimes.WAV", "..\bin\setup.exe". Both backends resolve sounds and
// launched files through here, so a project made on Windows works as is.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The path to use for `name`: the name itself when such a file or folder
// exists (relative names count from the current directory); otherwise the
// name read the Windows way, with '\' as the separator and each component
// matched without regard to letter case (an exact match wins). Nothing for
// an empty name, one with a NUL byte, or one that names nothing.
std::optional<std::string> ResolveWindowsName(std::string_view name);

}  // namespace platform
