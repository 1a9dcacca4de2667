#include <errno.h>
#include <iconv.h>

#include <cstdlib>

#include "base/ansi_text.h"

namespace zm {

namespace {

constexpr unsigned kDefaultCodePage = 1252;

// iconv's name of a Windows code page, or nothing when it has none.
iconv_t OpenCodePage(unsigned page) {
  for (const char* prefix : {"CP", "WINDOWS-"}) {
    const std::string name = prefix + std::to_string(page);
    const iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (converter != reinterpret_cast<iconv_t>(-1)) return converter;
  }
  return reinterpret_cast<iconv_t>(-1);
}

bool IsKnownCodePage(unsigned page) {
  const iconv_t converter = OpenCodePage(page);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(converter);
  return true;
}

}  // namespace

unsigned AnsiCodePage() {
  // Read once: the answer must not change while a program runs.
  static const unsigned page = [] {
    const char* wanted = std::getenv("ZELOMAR_CODEPAGE");
    if (wanted == nullptr || *wanted == '\0') return kDefaultCodePage;
    char* end = nullptr;
    const unsigned long number = std::strtoul(wanted, &end, 10);
    if (*end != '\0' || number == 0 || number > 65535 || number == 65001 ||
        !IsKnownCodePage(static_cast<unsigned>(number)))
      return kDefaultCodePage;
    return static_cast<unsigned>(number);
  }();
  return page;
}

std::string Utf8FromCodePage(std::string_view text, unsigned page) {
  iconv_t converter = OpenCodePage(page);
  if (converter == reinterpret_cast<iconv_t>(-1)) converter = OpenCodePage(kDefaultCodePage);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    const size_t done = iconv(converter, &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<size_t>(to - buffer));
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      // A byte the page does not map, or a sequence cut at the end.
      out += "\xEF\xBF\xBD";
      ++in;
      --inLeft;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(converter);
  return out;
}

}  // namespace zm
