/*
 * Turns the project's title into one line of printable UTF-8 and writes it out for the medium's
 * label.
 */
#include "checker/medium_label.h"

#include <ostream>

#include "base/utf8_text.h"
#include "project/config_file.h"
#include "project/ini_file.h"
#include "project/profile_names.h"

namespace zm::checker {

std::string TitleAsUtf8(std::string_view title) {
  const std::string text = IsUtf8(title) ? std::string(title) : Utf8FromWindows1252(title);
  std::string line;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = NextUtf8CodePoint(text, at);
    if (!c) {
      // A failed read is stepped over by one byte, so the loop still moves on.
      ++at;
    } else if (*c >= 0x20 && (*c < 0x7F || *c > 0x9F)) {
      line.append(text, start, at - start);
    }
  }
  return line;
}

int PrintTitle(const std::string& folder, std::ostream& out, std::ostream& err) {
  const std::string path = folder + "/" + kProfileFileName;
  std::string why;
  // Read here just for the reason a failure gives; ConfigFile below takes the title from the path
  // itself.
  if (!ReadWholeFile(path, &why)) {
    err << "zelocheck: " << path << ": " << why << '\n';
    return 2;
  }
  out << TitleAsUtf8(ConfigFile(path).ReadValue(kTitleKey.section, kTitleKey.key, "")) << '\n';
  return out.good() ? 0 : 2;
}

}  // namespace zm::checker
