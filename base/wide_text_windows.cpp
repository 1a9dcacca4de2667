/*
 * Converts between UTF-8 and UTF-16 by calling Windows twice, first for the length and then to
 * fill a string of that size. The full path lookup goes through both conversions.
 */
#include "base/wide_text.h"

#include <windows.h>

#include "base/ansi_text.h"

namespace zm {

std::wstring WideFromUtf8(std::string_view text) {
  // Windows rejects a length of zero, so empty text returns before the call.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const UINT page = IsUtf8(text) ? CP_UTF8 : AnsiCodePage();
  const int length = ::MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(page, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::optional<std::string> FullPathName(const std::string& name) {
  const std::wstring wide = WideFromUtf8(name);
  const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // The first size counts the closing null, this length does not; one at or above size means the
  // path outgrew the buffer between the calls.
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return Utf8FromWide(full);
}

}  // namespace zm
