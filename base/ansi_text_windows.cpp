/*
 * Asks Windows for the user's code page and converts through UTF-16, as there is no direct step to
 * UTF-8.
 */
#include <windows.h>

#include "base/ansi_text.h"
#include "base/wide_text.h"

namespace zm {

unsigned AnsiCodePage() {
  // The locale's, not GetACP, which answers 65001 under a UTF-8 manifest.
  UINT page = 0;
  // The number is written straight into `page`, whose size is counted in wchar_t: 4 / 2 = 2.
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<LPWSTR>(&page), sizeof page / sizeof(wchar_t)) == 0 ||
      page == 0 || page == CP_UTF8)
    return 1252;
  return page;
}

std::string Utf8FromCodePage(std::string_view text, unsigned page) {
  if (text.empty()) return {};
  CPINFO info;
  if (!::GetCPInfo(page, &info)) page = 1252;
  const int size = static_cast<int>(text.size());
  // The first call only measures; the second fills a buffer of that length.
  const int length = ::MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(page, 0, text.data(), size, wide.data(), length);
  return Utf8FromWide(wide);
}

}  // namespace zm
