/*
 * Turns a project folder into a scan with its findings, or into an error text. It gives up early
 * if the folder cannot be entered or listed, or if the scan yields nothing; after that the checks
 * all add to one list.
 */
#include "checker/check_project.h"

#include <filesystem>
#include <system_error>

#include "checker/checks.h"
#include "checker/current_folder.h"

namespace zm::checker {

std::optional<CheckResult> CheckProject(const std::string& folder, std::string& error) {
  // Declared before the other locals so that it is destroyed after them, and each return gives the
  // previous directory back.
  FolderAsCurrentDirectory inside(folder);
  if (!inside.Entered()) {
    error = "cannot read " + folder + ": " + inside.Reason();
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
  CheckMediumNames(scan, result.findings);
  return result;
}

}  // namespace zm::checker
