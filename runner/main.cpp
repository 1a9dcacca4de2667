// zelomar: the menu runner on the desktop.
//   zelomar          shows the menus in its own folder
//   zelomar FOLDER   shows the menus in FOLDER as if it had been copied there

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/desktop/desktop_system.h"
#include "runner/command_line.h"
#include "runner/menu_runner_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  zm::runner::CommandLine line = zm::runner::ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zelomar: %s (%s)\n", line.error.c_str(), zm::runner::kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s\n", zm::runner::kUsage);
    return 0;
  }
  std::string& folder = line.options.folder;
  if (!folder.empty()) {
    // Absolute: the runner builds its file names on it after entering it.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(folder, error);
    if (!error && !std::filesystem::is_directory(path, error) && !error)
      error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
      std::fprintf(stderr, "zelomar: cannot show the menus in %s: %s\n", folder.c_str(),
                   error.message().c_str());
      return 2;
    }
    folder = path.string();
    if (folder.back() != '/') folder += '/';
  }
  zm::runner::CMenuRunnerApp app(line.options);
  // The runner reads keys, never typed text: no input method to open.
  return platform::desktop::RunApplication(app, platform::desktop::Keyboard::kKeysOnly);
}
