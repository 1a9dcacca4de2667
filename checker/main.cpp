// zelocheck: checks a menu project before it goes on a medium.
//   zelocheck FOLDER                  one line per finding, then a summary
//   zelocheck --render OUTDIR FOLDER  the same, and the menus as pictures
//   zelocheck --print-title FOLDER    the medium's label (make-medium asks)
//   zelocheck --medium-names          names FAT or Windows cannot hold (make-medium asks)
// Exit status: 0 without errors, 1 with one or more, 2 when the folder (or
// the output folder) cannot be used.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/program_start.h"
#include "base/utf8_path.h"
#include "checker/check_project.h"
#include "checker/command_line.h"
#include "checker/medium_label.h"
#include "checker/medium_names.h"
#include "checker/render_project.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "zelocheck: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zm::PrintInUtf8();
  const std::vector<std::string> given = zm::ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const zm::checker::CommandLine line = zm::checker::ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zelocheck: %s (%s)\n", line.error.c_str(), zm::checker::kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s, the menu project checker\n%s\n%s", zm::VersionLine("zelocheck").c_str(),
                zm::checker::kUsage, zm::checker::kHelp);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", zm::VersionLine("zelocheck").c_str());
    return 0;
  }
  if (line.mediumNames) return zm::checker::CheckMediumNameList(std::cin, std::cout);
  std::string folder = line.folder;
  std::string outdir = line.renderTo;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (line.printTitle) return zm::checker::PrintTitle(folder, std::cout, std::cerr);
  // The checks run inside the folder; the pictures go where the author said.
  if (!outdir.empty()) {
    std::error_code ec;
    outdir = zm::Utf8Name(std::filesystem::absolute(zm::Utf8Path(outdir), ec));
    if (ec) return Fail(outdir + ": " + ec.message());
  }

  std::string error;
  std::optional<zm::checker::CheckResult> result = zm::checker::CheckProject(folder, error);
  if (!result) return Fail(error);
  for (const zm::checker::Finding& finding : result->findings.Sorted())
    std::printf("%s\n", zm::checker::FormatFinding(folder, finding).c_str());
  if (!result->findings.Empty())
    std::printf("%s\n", zm::checker::FormatSummary(folder, result->findings).c_str());
  std::fflush(stdout);

  if (!outdir.empty() && !zm::checker::RenderProject(folder, *result, outdir, error))
    return Fail(error);
  return result->findings.Count(zm::checker::Severity::kError) > 0 ? 1 : 0;
}
