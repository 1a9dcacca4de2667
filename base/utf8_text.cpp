/*
 * Decodes, checks and writes UTF-8 one code point at a time. The check runs the decoder until the
 * end or the first refusal; the Windows-1252 conversion maps each byte to a code point and hands
 * it to the encoder.
 */
#include "base/utf8_text.h"

#include <array>

namespace zm {

// The caller keeps `at` below the text's size, since the first byte is read unchecked.
std::optional<char32_t> NextUtf8CodePoint(std::string_view text, size_t& at) {
  const auto c = static_cast<unsigned char>(text[at]);
  size_t more = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the first
  char32_t value = 0;
  if (c < 0x80) {
    ++at;
    return c;
  } else if (c >= 0xC2 && c <= 0xDF) {
    more = 1;
    value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    more = 2;
    value = c & 0x0F;
    // Below A0 the form would be overlong: E0 9F BF gives 7FF, which fits in two bytes.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    more = 3;
    value = c & 0x07;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  // The bytes left include the first one, so exactly `more` of them is still one short.
  if (text.size() - at <= more) return std::nullopt;
  for (size_t k = 1; k <= more; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return std::nullopt;
    // Each byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC.
    value = value << 6 | (next & 0x3F);
  }
  at += more + 1;
  return value;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();)
    if (!NextUtf8CodePoint(text, at)) return false;
  return true;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8FromWindows1252(std::string_view text) {
  // 80 to 9F; the rest of the code page is Latin-1.
  static constexpr std::array<char16_t, 32> kHigh = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size() * 2);
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    // Byte 80 becomes 20AC, three bytes in UTF-8; A0 to FF are their own code points and take two.
    AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
  }
  return out;
}

}  // namespace zm
