#pragma once
// The runner's application object: runs the main window as a modal dialog;
// the program ends when it ends.

#include "picture/profile_app.h"

namespace zm::runner {

class CMenuRunnerApp : public ProfileApp {
 public:
  CMenuRunnerApp() = default;
  ~CMenuRunnerApp() override;

  // Runs the dialog and returns false, so the program ends with it.
  bool InitInstance() override;
};

}  // namespace zm::runner
