#pragma once
// Where the wizard keeps zelomar.ini and finds its intro picture.

#include <string>
#include <vector>

namespace zm::wizard {

struct WizardFolders {
  // The project folder, ending in '/', where zelomar.ini is written; empty
  // for the program's own folder.
  std::string project;
  // Where an installation keeps zeloset.bmp, ending in '/': relative to the
  // program's folder (an installation moved to another prefix), then the
  // folder of the prefix it was built for. Empty ones are not looked at.
  std::string installedNearProgram = RelativeDataFolder();
  std::string installed = InstalledDataFolder();

  // The folders to look for zeloset.bmp in, in order: the program's own
  // first, as on a medium.
  std::vector<std::string> IntroFolders(const std::string& programDirectory) const;

  static std::string RelativeDataFolder();
  static std::string InstalledDataFolder();
};

}  // namespace zm::wizard
