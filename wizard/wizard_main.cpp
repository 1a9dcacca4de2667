#include "wizard/wizard_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "wizard/menu_wizard_app.h"

namespace zm::wizard {

int WizardMain(int argc, char** argv, int (*run)(platform::App&)) {
  CMenuWizardApp app;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: zeloset [FOLDER]\n");
    return 2;
  }
  if (argc == 2) {
    // Names are UTF-8 inside the programs; a path made from a plain string
    // would take the system's narrow encoding.
    const std::string given = argv[1];
    std::error_code error;
    std::filesystem::current_path(std::u8string(given.begin(), given.end()), error);
    if (error) {
      std::fprintf(stderr, "zeloset: cannot work in %s: %s\n", argv[1], error.message().c_str());
      return 2;
    }
    // Absolute: the file dialog moves the current directory later on.
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) {
      std::fprintf(stderr, "zeloset: cannot tell where %s is: %s\n", argv[1],
                   error.message().c_str());
      return 2;
    }
    const std::u8string name = here.u8string();
    WizardFolders folders;
    folders.project = std::string(name.begin(), name.end());
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folders.project.back() != '/' && folders.project.back() != separator)
      folders.project += separator;
    app.SetFolders(std::move(folders));
  }
  return run(app);
}

}  // namespace zm::wizard
