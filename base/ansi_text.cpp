#include "base/ansi_text.h"

namespace zm {

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the first
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i <= more) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
    }
    i += more + 1;
  }
  return true;
}

std::string Utf8ForScreen(std::string_view text) {
  if (IsUtf8(text)) return std::string(text);
  return Utf8FromCodePage(text, AnsiCodePage());
}

std::string CodePageName(unsigned page) {
  if (page >= 1250 && page <= 1258) return "Windows-" + std::to_string(page);
  return "code page " + std::to_string(page);
}

}  // namespace zm
