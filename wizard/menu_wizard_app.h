#pragma once
// The wizard's application object: runs the main window as a modal dialog
// and carries out the six context-menu commands on it.

#include <cstdint>
#include <string>

#include "app/profile_app.h"
#include "wizard/wizard_folders.h"

namespace zm::wizard {

class CMenuWizardDlg;

// The main window while it runs; the command handlers reach it here.
extern CMenuWizardDlg* g_pWizardDlg;

class CMenuWizardApp : public ProfileApp {
 public:
  CMenuWizardApp() = default;
  ~CMenuWizardApp() override;

  // Runs the dialog and returns false, so the program ends with it.
  bool InitInstance() override;
  // The context menu's commands, which the main window leaves to us.
  void OnCommand(int32_t commandId) override;

  // Where the project and the intro picture are looked for; see WizardFolders.
  void SetFolders(WizardFolders folders) { m_folders = std::move(folders); }

 private:
  void OnClear();
  void OnClose();
  void OnOpenMenu1h();
  void OnOpenNext();
  void OnOpenSpecific();
  void OnConfigure();
  void OnEditHotspots();
  void OnProposeHotspots();
  void OnAcceptProposals();
  void OnHotspotPosition();

  WizardFolders m_folders;
};

}  // namespace zm::wizard
