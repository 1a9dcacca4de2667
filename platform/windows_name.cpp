#include "platform/windows_name.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The entry of `dir` named `component`, found exactly or else without regard
// to case (the first in name order, so the choice does not depend on the
// file system's listing order).
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& component) {
  if (Exists(dir / component)) return component;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> matches;
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    if (EqualsIgnoringCase(name, component)) matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::optional<std::string> ResolveWindowsName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string given(name);
  if (Exists(given)) return given;

  std::string unix(name);
  std::replace(unix.begin(), unix.end(), '\\', '/');
  bool absolute = unix.front() == '/';
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= unix.size()) {
    size_t end = unix.find('/', start);
    if (end == std::string::npos) end = unix.size();
    if (end > start) components.push_back(unix.substr(start, end - start));
    start = end + 1;
  }
  if (components.empty()) return absolute ? std::optional<std::string>("/") : std::nullopt;

  fs::path dir = absolute ? fs::path("/") : fs::path();
  for (const std::string& component : components) {
    if (component == "." || component == "..") {
      dir /= component;
      continue;
    }
    std::optional<std::string> entry = FindEntry(dir, component);
    if (!entry) return std::nullopt;
    dir /= *entry;
  }
  return dir.string();
}

}  // namespace platform
