#pragma once
// The stored quit-after-execute flag: only the exact text "TRUE" is set.

#include <string>
#include <string_view>

namespace zm {

bool IsQuitFlagSet(std::string_view text);
std::string QuitFlagText(bool quit);  // "TRUE" or "FALSE"

}  // namespace zm
