#pragma once
// A temporary folder of a test's own.

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zm::testing {

// A fresh folder under the system's temporary folder ($TMPDIR or /tmp, %TEMP%
// on Windows), removed with everything in it when the object goes. Each
// process gets its own, so tests run in parallel never share files. Throws
// when no folder can be made rather than leave a test writing somewhere else.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    // create_directory fails on a name that exists, so a folder made is ours.
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    std::random_device random;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = parent / ("zm-" + tag + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_, ec)) return;
    }
    throw std::filesystem::filesystem_error("cannot make a temporary folder", path_, ec);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zm::testing
