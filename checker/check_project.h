#pragma once
// Checks a menu project as the runner would read it from its folder.

#include <memory>
#include <optional>
#include <string>

#include "checker/finding.h"
#include "checker/project_scan.h"

namespace zm::checker {

struct CheckResult {
  std::unique_ptr<ProjectScan> scan;
  Findings findings;
};

// Nothing when the folder, or its zelomar.ini, cannot be read; `error` then
// says why. The current directory is the folder while the checks run and is
// given back afterwards.
std::optional<CheckResult> CheckProject(const std::string& folder, std::string& error);

}  // namespace zm::checker
