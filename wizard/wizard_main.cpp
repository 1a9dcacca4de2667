#include "wizard/wizard_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/program_start.h"
#include "base/utf8_path.h"
#include "wizard/command_line.h"
#include "wizard/menu_wizard_app.h"

namespace zm::wizard {

int WizardMain(int argc, char** argv, int (*run)(platform::App&)) {
  PrintInUtf8();
  const std::vector<std::string> given = ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const CommandLine line = ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zeloset: %s (%s)\n", line.error.c_str(), kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s, the menu wizard\n%s\n%s", VersionLine("zeloset").c_str(), kUsage, kHelp);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", VersionLine("zeloset").c_str());
    return 0;
  }
  CMenuWizardApp app;
  if (!line.folder.empty()) {
    const std::string& folder = line.folder;
    std::error_code error;
    std::filesystem::current_path(Utf8Path(folder), error);
    if (error) {
      std::fprintf(stderr, "zeloset: cannot work in %s: %s\n", folder.c_str(),
                   error.message().c_str());
      return 2;
    }
    // Absolute: the file dialog moves the current directory later on.
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) {
      std::fprintf(stderr, "zeloset: cannot tell where %s is: %s\n", folder.c_str(),
                   error.message().c_str());
      return 2;
    }
    WizardFolders folders;
    folders.project = Utf8Name(here);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folders.project.back() != '/' && folders.project.back() != separator)
      folders.project += separator;
    app.SetFolders(std::move(folders));
  }
  return run(app);
}

}  // namespace zm::wizard
