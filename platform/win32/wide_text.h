#pragma once
// Names and texts are UTF-8 inside the programs and UTF-16 at every Windows
// call. Private to platform/win32.

#include <string>
#include <string_view>

namespace platform::win32 {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace platform::win32
