// zelomar: the menu runner on the desktop.

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/desktop/desktop_system.h"
#include "runner/command_line.h"
#include "runner/menu_runner_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const zm::runner::CommandLine line = zm::runner::ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zelomar: %s (%s)\n", line.error.c_str(), zm::runner::kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s\n", zm::runner::kUsage);
    return 0;
  }
  zm::runner::CMenuRunnerApp app(line.options);
  return platform::desktop::RunApplication(app);
}
