// zeloset: the menu wizard on the desktop.
//   zeloset          works on zelomar.ini beside the program and opens the
//                    highlight pictures of the current directory
//   zeloset FOLDER   works on FOLDER as if the wizard had been copied there

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "platform/desktop/desktop_system.h"
#include "wizard/command_line.h"
#include "wizard/menu_wizard_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const zm::wizard::CommandLine line = zm::wizard::ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zeloset: %s (%s)\n", line.error.c_str(), zm::wizard::kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s, the menu wizard\n%s\n%s", zm::VersionLine("zeloset").c_str(),
                zm::wizard::kUsage, zm::wizard::kHelp);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", zm::VersionLine("zeloset").c_str());
    return 0;
  }
  zm::wizard::CMenuWizardApp app;
  if (!line.folder.empty()) {
    const char* folder = line.folder.c_str();
    if (::chdir(folder) != 0) {
      std::fprintf(stderr, "zeloset: cannot work in %s: %s\n", folder, std::strerror(errno));
      return 2;
    }
    // Absolute: the file dialog moves the current directory later on.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) {
      std::fprintf(stderr, "zeloset: cannot tell where %s is: %s\n", folder, std::strerror(errno));
      return 2;
    }
    zm::wizard::WizardFolders folders;
    folders.project = std::string(cwd) + "/";
    std::free(cwd);
    app.SetFolders(std::move(folders));
  }
  return platform::desktop::RunApplication(app);
}
