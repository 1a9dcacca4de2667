#pragma once
// The current directory changed for a while and put back.

#include <filesystem>
#include <system_error>

namespace zm::testing {

// Remembers the current directory and makes it current again when the
// object goes, so a test that moves elsewhere (or whose code under test
// does) leaves the next one where it started.
class ScopedCurrentDir {
 public:
  ScopedCurrentDir() : previous_(std::filesystem::current_path()) {}
  // Makes `dir` current until the object goes.
  explicit ScopedCurrentDir(const std::filesystem::path& dir) : ScopedCurrentDir() {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace zm::testing
