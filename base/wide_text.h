#pragma once
// Windows only: names are UTF-8 inside the programs and UTF-16 at every
// Windows call.

#include <optional>
#include <string>
#include <string_view>

namespace zm {

// UTF-8 to UTF-16. Text that is not valid UTF-8 (an author's zelomar.ini
// saved in an ANSI code page) is read in the user's ANSI code page, the
// locale's, not the UTF-8 one the programs' manifest asks for.
std::wstring WideFromUtf8(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The absolute form of a name, relative ones counted from the current
// directory (whether or not the file exists); nothing when Windows cannot
// make one.
std::optional<std::string> FullPathName(const std::string& name);

}  // namespace zm
