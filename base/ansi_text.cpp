/*
 * Judges a text as a whole: one invalid sequence sends all of it through the code page.
 */
#include "base/ansi_text.h"

namespace zm {

std::string Utf8ForScreen(std::string_view text) {
  if (IsUtf8(text)) return std::string(text);
  return Utf8FromCodePage(text, AnsiCodePage());
}

std::string CodePageName(unsigned page) {
  if (page >= 1250 && page <= 1258) return "Windows-" + std::to_string(page);
  return "code page " + std::to_string(page);
}

}  // namespace zm
