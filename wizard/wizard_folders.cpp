#include "wizard/wizard_folders.h"

namespace zm::wizard {

std::string WizardFolders::InstalledDataFolder() {
  return ZELOSET_DATA_DIR;
}

}  // namespace zm::wizard
