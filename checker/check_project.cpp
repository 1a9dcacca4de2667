#include "checker/check_project.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "checker/checks.h"

namespace zm::checker {

namespace {

// Makes `folder` the current directory for as long as it lives: the runner
// finds sounds, programs and documents from the folder it is started in.
class FolderAsCurrentDirectory {
 public:
  explicit FolderAsCurrentDirectory(const std::string& folder)
      : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = previous_ >= 0 && ::chdir(folder.c_str()) == 0;
    if (!entered_) error_ = errno;
  }
  ~FolderAsCurrentDirectory() {
    if (entered_) (void)!::fchdir(previous_);
    if (previous_ >= 0) ::close(previous_);
  }
  FolderAsCurrentDirectory(const FolderAsCurrentDirectory&) = delete;
  FolderAsCurrentDirectory& operator=(const FolderAsCurrentDirectory&) = delete;

  bool Entered() const { return entered_; }
  int Error() const { return error_; }

 private:
  int previous_;
  bool entered_ = false;
  int error_ = 0;
};

}  // namespace

std::optional<CheckResult> CheckProject(const std::string& folder, std::string& error) {
  FolderAsCurrentDirectory inside(folder);
  if (!inside.Entered()) {
    error = "cannot read " + folder + ": " + std::strerror(inside.Error());
    return std::nullopt;
  }
  // Entering a folder needs less than listing it; names that differ in
  // letter case are found by listing.
  std::error_code ec;
  std::filesystem::directory_iterator listing(".", ec);
  if (ec) {
    error = "cannot read " + folder + ": " + ec.message();
    return std::nullopt;
  }

  CheckResult result;
  std::string why;
  result.scan = ScanProject(why);
  if (!result.scan) {
    error = folder + "/" + ProjectScan::kConfigName + ": " + why;
    return std::nullopt;
  }
  const ProjectScan& scan = *result.scan;
  CheckPictures(scan, result.findings);
  CheckConfigLayout(scan, result.findings);
  CheckHotspots(scan, result.findings);
  CheckActions(scan, result.findings);
  CheckReachability(scan, result.findings);
  CheckSettings(scan, result.findings);
  return result;
}

}  // namespace zm::checker
