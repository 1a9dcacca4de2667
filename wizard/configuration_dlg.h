#pragma once
// The Configuration dialog (template 132): the runner's window title and
// its three sounds, each limited in length.

#include <string>

#include "platform/dialog.h"

namespace zm::wizard {

class CConfigurationDlg : public platform::Dialog {
 public:
  static constexpr size_t kSoundLimit = 255;
  static constexpr size_t kTitleLimit = 80;

  CConfigurationDlg();

  void DoDataExchange(platform::DataExchange& dx) override;

  std::string m_strMenuChangeSound;
  std::string m_strPassOverSound;
  std::string m_strSelectSound;
  std::string m_strTitle;
};

}  // namespace zm::wizard
