#pragma once
// The Configure Highlight Actions dialog (template 131): what a hotspot just
// marked does, a program to open (and whether the runner quits afterwards)
// or a menu to go to.

#include <string>

#include "platform/dialog.h"

namespace zm::wizard {

class CHighlightActionsDlg : public platform::Dialog {
 public:
  CHighlightActionsDlg();

  // Fills the menu list with menu1 .. menu40, in that order.
  bool OnInitDialog() override;
  void DoDataExchange(platform::DataExchange& dx) override;
  void OnOK() override;
  // A choice in the list needs nothing until OK.
  void OnControlNotify(int32_t /*controlId*/, uint32_t /*code*/) override {}

  // The action text the hotspot gets: "_" and the chosen list entry when
  // one was chosen (the typed program is then dropped), else the typed text.
  std::string ActionText() const;
  // Opens with a stored hotspot's answers: a menu change chosen in the
  // list (when the list has its menu), anything else as typed text.
  void ShowAction(const std::string& action, bool quitAfterExecute);

  bool m_bQuitAfterExecute = false;
  std::string m_strGotoMenu;
  std::string m_strExecutable;
};

}  // namespace zm::wizard
