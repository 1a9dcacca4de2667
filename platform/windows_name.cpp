#include "platform/windows_name.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/utf8_path.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The entry of `dir` named `component`, found exactly or else without regard
// to case (the first in name order, so the choice does not depend on the
// file system's listing order). A component with more to follow must be a
// folder: a file that differs only in case does not stop the walk.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& component,
                                     bool folder) {
  auto fits = [folder](const fs::path& p) { return folder ? IsDirectory(p) : Exists(p); };
  if (fits(dir / zm::Utf8Path(component))) return component;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> matches;
  for (const fs::directory_entry& entry : it) {
    std::string name = zm::Utf8Name(entry.path().filename());
    if (zm::EqualsIgnoringCase(name, component) && fits(entry.path())) matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::optional<std::string> ResolveWindowsName(std::string_view name) {
  // The system would see a name only up to a NUL byte: it names nothing.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::string given(name);
  if (Exists(zm::Utf8Path(given))) return given;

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

  // Windows takes "." and ".." off the name before it looks at the disk, so a
  // folder that ".." cancels need not exist; the root has no parent. A
  // leading "." stays, as written.
  std::vector<std::string> path;
  for (std::string& component : components) {
    const bool named = !path.empty() && path.back() != "." && path.back() != "..";
    if (component == ".") {
      if (path.empty() && !absolute) path.push_back(std::move(component));
    } else if (component == "..") {
      if (named)
        path.pop_back();
      else if (!absolute)
        path.push_back(std::move(component));
    } else {
      path.push_back(std::move(component));
    }
  }

  fs::path dir = absolute ? fs::path("/") : fs::path();
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == "." || path[i] == "..") {
      dir /= zm::Utf8Path(path[i]);
      continue;
    }
    std::optional<std::string> entry = FindEntry(dir, path[i], i + 1 < path.size());
    if (!entry) return std::nullopt;
    dir /= zm::Utf8Path(*entry);
  }
  return dir.empty() ? "." : zm::Utf8Name(dir);
}

}  // namespace platform
