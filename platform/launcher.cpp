/*
 * Settles the text questions of opening a file without touching the file system: whether a name is
 * a URL, how a parameter string divides into arguments, and how a refusal is worded. The functions
 * share no state; planning a launch uses the first two.
 */
#include "platform/launcher.h"

namespace platform {

bool IsUrlName(std::string_view file) {
  size_t colon = file.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;  // "C:\..." is a drive
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(file[0])) return false;
  for (size_t i = 1; i < colon; ++i) {
    char c = file[i];
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        if (i < n && line[i] == '"') {
          // Three backslashes and a quote give one backslash and a literal quote. After an even
          // run the quote is not consumed here; the next round treats it as grouping.
          arg.append(slashes / 2, '\\');
          if (slashes % 2 == 1) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg.push_back(c);
      ++i;
    }
    // An argument is kept even when empty, so a lone pair of quotes yields one empty argument.
    args.push_back(std::move(arg));
  }
  return args;
}

std::string CannotOpenText(const std::string& file, const std::string& whyNot) {
  return "Cannot open \"" + file + "\": " + whyNot + ".";
}

}  // namespace platform
