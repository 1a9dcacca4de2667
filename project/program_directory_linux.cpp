#include <unistd.h>

#include <string>

#include "project/program_directory.h"

namespace zm {

std::string ProgramDirectory() {
  // readlink does not say how long the name is, only that it filled the
  // buffer; grow until it fits.
  std::string path(256, '\0');
  for (;;) {
    ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      break;
    }
    if (path.size() >= (size_t{1} << 20)) return {};
    path.resize(path.size() * 2);
  }
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace zm
