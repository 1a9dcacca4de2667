// zelocheck: checks a menu project before it goes on a medium.
//   zelocheck FOLDER                  one line per finding, then a summary
//   zelocheck --render OUTDIR FOLDER  the same, and the menus as pictures
// Exit status: 0 without errors, 1 with one or more, 2 when the folder (or
// the output folder) cannot be used.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "checker/check_project.h"
#include "checker/render_project.h"

namespace {

constexpr const char* kUsage =
    "usage: zelocheck [--render OUTDIR] FOLDER\n"
    "Checks the menu project in FOLDER as zelomar would read it there; with --render, also\n"
    "writes each menu as OUTDIR/menuN.png with its hotspots outlined, and OUTDIR/index.html.\n"
    "Exit status: 0 no errors, 1 errors found, 2 FOLDER or OUTDIR cannot be used.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "zelocheck: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outdir;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--render" && i + 1 < argc && outdir.empty()) {
      outdir = argv[++i];
    } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
      folder = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (folder.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The checks run inside the folder; the pictures go where the author said.
  if (!outdir.empty()) {
    std::error_code ec;
    outdir = std::filesystem::absolute(outdir, ec).string();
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
