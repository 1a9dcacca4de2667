// zeloset: the menu wizard on the desktop.
//   zeloset          works on zelomar.ini beside the program and opens the
//                    highlight pictures of the current directory
//   zeloset FOLDER   works on FOLDER as if the wizard had been copied there

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/desktop/desktop_system.h"
#include "wizard/menu_wizard_app.h"

int main(int argc, char** argv) {
  zm::wizard::CMenuWizardApp app;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: zeloset [FOLDER]\n");
    return 2;
  }
  if (argc == 2) {
    if (::chdir(argv[1]) != 0) {
      std::fprintf(stderr, "zeloset: cannot work in %s: %s\n", argv[1], std::strerror(errno));
      return 2;
    }
    // Absolute: the file dialog moves the current directory later on.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr) {
      std::fprintf(stderr, "zeloset: cannot tell where %s is: %s\n", argv[1], std::strerror(errno));
      return 2;
    }
    zm::wizard::WizardFolders folders;
    folders.project = std::string(cwd) + "/";
    std::free(cwd);
    app.SetFolders(std::move(folders));
  }
  return platform::desktop::RunApplication(app);
}
