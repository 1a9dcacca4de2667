/*
 * Lists where the intro picture is looked for, the program's own folder always first.
 */
#include "wizard/wizard_folders.h"

namespace zm::wizard {

std::vector<std::string> WizardFolders::IntroFolders(const std::string& programDirectory) const {
  std::vector<std::string> folders{programDirectory};
  // Joined as plain text, so programDirectory has to end in a separator already.
  if (!installedNearProgram.empty()) folders.push_back(programDirectory + installedNearProgram);
  if (!installed.empty()) folders.push_back(installed);
  return folders;
}

std::string WizardFolders::RelativeDataFolder() {
  return ZELOSET_RELATIVE_DATA_DIR;
}

std::string WizardFolders::InstalledDataFolder() {
  return ZELOSET_DATA_DIR;
}

}  // namespace zm::wizard
