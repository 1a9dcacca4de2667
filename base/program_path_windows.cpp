#include <windows.h>

#include "base/program_directory.h"
#include "base/wide_text.h"

namespace zm {

namespace {

std::string FindRunningProgramPath() {
  // GetModuleFileNameW says only that the name did not fit; grow until it does.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    if (path.size() >= 32768) return {};  // the longest name Windows has
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::string RunningProgramPath() {
  static const std::string path = FindRunningProgramPath();
  return path;
}

// Windows takes both '\' and '/' between folders.
std::string ProgramDirectory(const std::string& programPath) {
  const size_t slash = programPath.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

}  // namespace zm
