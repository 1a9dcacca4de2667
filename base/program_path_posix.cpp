#include "base/program_directory.h"

#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zm {

namespace {

std::string ExecutableLink() {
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

// Where the main program's first loadable segment sits in memory.
uintptr_t MainProgramAddress() {
  uintptr_t address = 0;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
            break;
          }
        }
        return 1;  // the main program comes first; nothing else is needed
      },
      &address);
  return address;
}

// The file mapped at `address`, as /proc/self/maps names it: always the
// program itself, while /proc/self/exe names the loader when the program
// was started through it ("ld-linux.so ./zelomar").
std::string FileMappedAt(uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // start-end perms offset device inode   path
    unsigned long start = 0, end = 0;
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2 ||
        pathAt == 0)
      continue;
    if (address < start || address >= end) continue;
    const std::string path = line.substr(static_cast<size_t>(pathAt));
    return path.starts_with('/') ? path : std::string();
  }
  return {};
}

// The name the program was started under, as absolute as the system makes
// it; for a system without /proc.
std::string InvocationPath() {
  if (std::strchr(program_invocation_name, '/') == nullptr) return {};
  char* real = ::realpath(program_invocation_name, nullptr);
  if (real == nullptr) return {};
  std::string path(real);
  std::free(real);
  return path;
}

std::string FindRunningProgramPath() {
  if (std::string mapped = FileMappedAt(MainProgramAddress()); !mapped.empty()) return mapped;
  if (std::string link = ExecutableLink(); !link.empty()) return link;
  return InvocationPath();
}

}  // namespace

std::string RunningProgramPath() {
  static const std::string path = FindRunningProgramPath();
  return path;
}

std::string ProgramDirectory(const std::string& programPath) {
  const size_t slash = programPath.rfind('/');
  return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

}  // namespace zm
