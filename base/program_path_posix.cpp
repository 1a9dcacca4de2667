#include "base/program_directory.h"

#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zm {

namespace {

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

// A symbolic link's target; empty when it is not one or cannot be read.
std::string LinkTarget(const std::string& link) {
  // readlink does not say how long the name is, only that it filled the
  // buffer; grow until it fits.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      return path;
    }
    if (path.size() >= (size_t{1} << 20)) return {};
    path.resize(path.size() * 2);
  }
}

// /proc/self/maps writes a newline in a name as "\012" and nothing else
// escaped, so "\012" may also be four characters of the name itself.
std::string WithNewlines(const std::string& escaped) {
  std::string path;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped.compare(i, 4, "\\012") == 0) {
      path.push_back('\n');
      i += 3;
    } else {
      path.push_back(escaped[i]);
    }
  }
  return path;
}

bool IsFile(const std::string& path, dev_t device, ino_t inode) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

// The file mapped at `address`: always the program itself, while
// /proc/self/exe names the loader when the program was started through it
// ("ld-linux.so ./zelomar"). The mapping's link in /proc/self/map_files
// gives its name as it is; the name in /proc/self/maps is escaped, so it
// only serves, with its newlines put back, when it is the mapped file.
std::string FileMappedAt(uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // start-end perms offset major:minor inode   path
    unsigned long start = 0, end = 0, inode = 0;
    unsigned major = 0, minor = 0;
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %*s %*s %x:%x %lu %n", &start, &end, &major, &minor,
                    &inode, &pathAt) < 5 ||
        pathAt == 0)
      continue;
    if (address < start || address >= end) continue;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/map_files/%lx-%lx", start, end);
    if (std::string path = LinkTarget(link); path.starts_with('/')) return path;
    const std::string listed = line.substr(static_cast<size_t>(pathAt));
    if (!listed.starts_with('/')) return {};
    const dev_t device = ::makedev(major, minor);
    for (const std::string& path : {WithNewlines(listed), listed}) {
      if (IsFile(path, device, inode)) return path;
    }
    return {};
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
  if (std::string link = LinkTarget("/proc/self/exe"); !link.empty()) return link;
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
