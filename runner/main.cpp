// zelomar: the menu runner on the desktop.

#include "platform/desktop/desktop_system.h"
#include "runner/menu_runner_app.h"

int main() {
  zm::runner::CMenuRunnerApp app;
  return platform::desktop::RunApplication(app);
}
