#pragma once
// The runner's application object: runs the main window as a modal dialog;
// the program ends when it ends.

#include "app/profile_app.h"
#include "runner/command_line.h"

namespace zm::runner {

class CMenuRunnerApp : public ProfileApp {
 public:
  explicit CMenuRunnerApp(RunnerOptions options = {}) : m_options(options) {}
  ~CMenuRunnerApp() override;

  // Runs the dialog and returns false, so the program ends with it.
  bool InitInstance() override;

 private:
  RunnerOptions m_options;
};

}  // namespace zm::runner
