#include "wizard/configuration_dlg.h"

#include "platform/data_exchange.h"
#include "wizard/resources/wizard_resources.h"

namespace zm::wizard {

CConfigurationDlg::CConfigurationDlg() : Dialog(ConfigurationDialogTemplate()) {}

void CConfigurationDlg::DoDataExchange(platform::DataExchange& dx) {
  // Read back in this order: the first text too long is the one reported.
  platform::DDX_Text(dx, IDC_MENU_CHANGE_SOUND, m_strMenuChangeSound);
  platform::DDV_MaxChars(dx, m_strMenuChangeSound, kSoundLimit);
  platform::DDX_Text(dx, IDC_PASS_OVER_SOUND, m_strPassOverSound);
  platform::DDV_MaxChars(dx, m_strPassOverSound, kSoundLimit);
  platform::DDX_Text(dx, IDC_SELECT_SOUND, m_strSelectSound);
  platform::DDV_MaxChars(dx, m_strSelectSound, kSoundLimit);
  platform::DDX_Text(dx, IDC_TITLE, m_strTitle);
  platform::DDV_MaxChars(dx, m_strTitle, kTitleLimit);
}

}  // namespace zm::wizard
