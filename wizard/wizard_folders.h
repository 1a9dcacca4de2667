#pragma once
// Where the wizard keeps zelomar.ini and finds its intro picture.

#include <string>

namespace zm::wizard {

struct WizardFolders {
  // The project folder, ending in '/', where zelomar.ini is written; empty
  // for the program's own folder.
  std::string project;
  // The second place for zeloset.bmp, after the program's own folder: the
  // installed data folder, ending in '/'.
  std::string data = InstalledDataFolder();

  static std::string InstalledDataFolder();
};

}  // namespace zm::wizard
