/*
 * Carries a hotspot's action between its stored text and the dialog's controls. ShowAction splits
 * the text into a menu or a program before the dialog opens, OnInitDialog shows the parts, OnOK
 * reads them back and ActionText joins them again. The quit flag alone goes through
 * DoDataExchange.
 */
#include "wizard/highlight_actions_dlg.h"

#include "platform/data_exchange.h"
#include "project/menu_config.h"
#include "wizard/resources/wizard_resources.h"

namespace zm::wizard {

CHighlightActionsDlg::CHighlightActionsDlg() : Dialog(HighlightActionsDialogTemplate()) {}

bool CHighlightActionsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Appended at the end, so the list keeps numeric order despite its sort style.
  for (int32_t menu = 1; menu <= MAX_MENUS; ++menu)
    ComboAppend(IDC_GOTO_MENU, "menu" + std::to_string(menu));
  if (!m_strExecutable.empty()) SetDlgItemText(IDC_EXECUTABLE, m_strExecutable);
  // Has to follow the loop above, as the entry can't be selected before it is in the list.
  if (!m_strGotoMenu.empty()) ComboSelect(IDC_GOTO_MENU, m_strGotoMenu);
  return true;
}

void CHighlightActionsDlg::ShowAction(const std::string& action, bool quitAfterExecute) {
  m_bQuitAfterExecute = quitAfterExecute;
  m_strGotoMenu.clear();
  m_strExecutable.clear();
  // The list holds exactly "menu1" to "menu40".
  const std::string entry = action.starts_with("_menu") ? action.substr(1) : std::string();
  // "_menu3" selects "menu3"; "_menu41" and "_menu03" equal no entry and are kept whole as typed
  // text.
  for (int32_t menu = 1; menu <= MAX_MENUS && !entry.empty(); ++menu)
    if (entry == "menu" + std::to_string(menu)) m_strGotoMenu = entry;
  if (m_strGotoMenu.empty()) m_strExecutable = action;
}

void CHighlightActionsDlg::DoDataExchange(platform::DataExchange& dx) {
  platform::DDX_Check(dx, IDC_QUIT_AFTER_EXECUTE, m_bQuitAfterExecute);
}

void CHighlightActionsDlg::OnOK() {
  m_strExecutable = GetDlgItemText(IDC_EXECUTABLE);
  m_strGotoMenu = GetDlgItemText(IDC_GOTO_MENU);
  Dialog::OnOK();
}

std::string CHighlightActionsDlg::ActionText() const {
  if (!m_strGotoMenu.empty()) return "_" + m_strGotoMenu;
  return m_strExecutable;
}

}  // namespace zm::wizard
