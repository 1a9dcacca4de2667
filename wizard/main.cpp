// zeloset: the menu wizard on the Linux desktop.
//   zeloset          works on zelomar.ini beside the program and opens the
//                    highlight pictures of the current directory
//   zeloset FOLDER   works on FOLDER as if the wizard had been copied there

#include "platform/desktop/desktop_system.h"
#include "wizard/wizard_main.h"

int main(int argc, char** argv) {
  return zm::wizard::WizardMain(
      argc, argv, [](platform::App& app) { return platform::desktop::RunApplication(app); });
}
