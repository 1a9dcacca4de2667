#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/utf8_path.h"
#include "checker/checks.h"
#include "checker/medium_names.h"

namespace zm::checker {

void CheckMediumNames(const ProjectScan&, Findings& out) {
  namespace fs = std::filesystem;
  // The medium's own files first, so a project's file is what is named.
  std::vector<std::string> paths(kMediumRunnerFiles.begin(), kMediumRunnerFiles.end());
  std::error_code ec;
  // Links are not followed: the link's own name is the one on the medium.
  fs::recursive_directory_iterator walk(".", fs::directory_options::skip_permission_denied, ec);
  for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
    const std::string name = Utf8Name(walk->path().filename());
    // Version control never goes on a medium (make-medium leaves it out).
    bool versionControl = false;
    for (const char* folder : {".git", ".svn", ".hg", ".bzr", "CVS", "_darcs"})
      versionControl |= name == folder;
    if (versionControl) {
      walk.disable_recursion_pending();
      continue;
    }
    paths.push_back(Utf8Name(walk->path().lexically_relative(".")));
  }
  for (const MediumNameFinding& finding : FindMediumNameProblems(paths))
    out.Warning({finding.path}, finding.message);
}

}  // namespace zm::checker
