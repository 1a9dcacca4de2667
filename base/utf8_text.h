#pragma once
// Text as the programs keep it, UTF-8, and an author's file saved in the
// Western ANSI code page, read the way Windows reads it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zm {

// The code point that starts at `at` in well-formed UTF-8 (no stray or
// missing continuation bytes, no overlong forms, surrogates or values above
// U+10FFFF), and `at` moved past it; nothing, `at` unmoved, where the bytes
// there are not.
std::optional<char32_t> NextUtf8CodePoint(std::string_view text, size_t& at);

bool IsUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 to UTF-8 as Windows' own conversion reads it: the five bytes
// the code page leaves undefined (81, 8D, 8F, 90, 9D) become the control
// characters of the same number.
std::string Utf8FromWindows1252(std::string_view text);

}  // namespace zm
