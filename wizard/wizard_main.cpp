#include "wizard/wizard_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/utf8_path.h"
#include "wizard/menu_wizard_app.h"

namespace zm::wizard {

int WizardMain(int argc, char** argv, int (*run)(platform::App&)) {
  CMenuWizardApp app;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: zeloset [FOLDER]\n");
    return 2;
  }
  if (argc == 2) {
    std::error_code error;
    std::filesystem::current_path(Utf8Path(argv[1]), error);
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
