// zelomar: the menu runner on the Linux desktop.
//   zelomar          shows the menus in its own folder
//   zelomar FOLDER   shows the menus in FOLDER as if it had been copied there

#include "platform/desktop/desktop_system.h"
#include "runner/runner_main.h"

int main(int argc, char** argv) {
  // The runner reads keys, never typed text: no input method to open.
  return zm::runner::RunnerMain(argc, argv, [](platform::App& app) {
    return platform::desktop::RunApplication(app, platform::desktop::Keyboard::kKeysOnly);
  });
}
