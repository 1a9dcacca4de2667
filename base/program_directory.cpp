#include "base/program_directory.h"

#include <unistd.h>

namespace zm {

std::string RunningProgramPath() {
  // readlink does not say how long the name is, only that it filled the
  // buffer; grow until it fits.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    if (path.size() >= (size_t{1} << 20)) return {};
    path.resize(path.size() * 2);
  }
}

std::string ProgramDirectory(const std::string& programPath) {
  const size_t slash = programPath.rfind('/');
  return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

}  // namespace zm
