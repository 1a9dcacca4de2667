/*
 * Runs the wizard's main window modally and forwards menu commands to it. The window is published
 * through a global pointer just for the length of the modal run; a command id is looked up in a
 * table, and its handler calls the window through that pointer.
 */
#include "wizard/menu_wizard_app.h"

#include <array>
#include <memory>

#include "wizard/menu_wizard_dlg.h"
#include "wizard/resources/wizard_resources.h"

namespace zm::wizard {

CMenuWizardDlg* g_pWizardDlg = nullptr;

namespace {

struct CommandEntry {
  int32_t id;
  void (CMenuWizardApp::*handler)();
};

}  // namespace

CMenuWizardApp::~CMenuWizardApp() = default;

bool CMenuWizardApp::InitInstance() {
  auto dlg = std::make_unique<CMenuWizardDlg>(m_folders);
  g_pWizardDlg = dlg.get();
  m_pMainWnd = dlg.get();
  // Declared after the dialog, so it is destroyed first: both pointers are null before the window
  // is freed, even if DoModal leaves by an exception.
  struct ClearMainWnd {
    platform::Dialog*& wnd;
    ~ClearMainWnd() {
      wnd = nullptr;
      g_pWizardDlg = nullptr;
    }
  } clear{m_pMainWnd};
  dlg->DoModal();
  return false;
}

void CMenuWizardApp::OnCommand(int32_t commandId) {
  // The table sits inside a member function because the handlers are private. Its size must match
  // its rows: one row too many does not compile, and a size too large leaves an entry with id 0
  // and a null handler.
  static constexpr std::array<CommandEntry, 10> kCommands = {{
      {ID_CLEAR, &CMenuWizardApp::OnClear},
      {ID_CLOSE, &CMenuWizardApp::OnClose},
      {ID_OPEN_MENU1H, &CMenuWizardApp::OnOpenMenu1h},
      {ID_OPEN_NEXT, &CMenuWizardApp::OnOpenNext},
      {ID_OPEN_SPECIFIC, &CMenuWizardApp::OnOpenSpecific},
      {ID_CONFIGURE, &CMenuWizardApp::OnConfigure},
      {ID_EDIT_HOTSPOTS, &CMenuWizardApp::OnEditHotspots},
      {ID_PROPOSE_HOTSPOTS, &CMenuWizardApp::OnProposeHotspots},
      {ID_ACCEPT_PROPOSALS, &CMenuWizardApp::OnAcceptProposals},
      {ID_HOTSPOT_POSITION, &CMenuWizardApp::OnHotspotPosition},
  }};
  // This is the one null check for all the handlers, which use the pointer unchecked and so must
  // be reached through here. An id not in the table is ignored.
  if (g_pWizardDlg == nullptr) return;
  for (const CommandEntry& entry : kCommands) {
    if (entry.id == commandId) {
      (this->*entry.handler)();
      return;
    }
  }
}

void CMenuWizardApp::OnClear() {
  g_pWizardDlg->ClearWork();
}

void CMenuWizardApp::OnClose() {
  g_pWizardDlg->PostClose();
}

// This and OnOpenNext share one method of the window and differ only in the mode they pass.
void CMenuWizardApp::OnOpenMenu1h() {
  g_pWizardDlg->OpenHighlightPicture(CMenuWizardDlg::OpenMode::kFirst);
}

void CMenuWizardApp::OnOpenNext() {
  g_pWizardDlg->OpenHighlightPicture(CMenuWizardDlg::OpenMode::kNext);
}

void CMenuWizardApp::OnOpenSpecific() {
  g_pWizardDlg->OpenSpecificPicture();
}

void CMenuWizardApp::OnConfigure() {
  g_pWizardDlg->EditSettings();
}

void CMenuWizardApp::OnEditHotspots() {
  g_pWizardDlg->ToggleEditMode();
}

void CMenuWizardApp::OnProposeHotspots() {
  g_pWizardDlg->ProposeHotspots();
}

void CMenuWizardApp::OnAcceptProposals() {
  g_pWizardDlg->AcceptAllProposals();
}

void CMenuWizardApp::OnHotspotPosition() {
  g_pWizardDlg->EditHotspotPosition();
}

}  // namespace zm::wizard
