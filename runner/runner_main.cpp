#include "runner/runner_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/program_start.h"
#include "base/utf8_path.h"
#include "runner/command_line.h"
#include "runner/menu_runner_app.h"

namespace zm::runner {

int RunnerMain(int argc, char** argv, int (*run)(platform::App&)) {
  PrintInUtf8();
  const std::vector<std::string> given = ProgramArguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  CommandLine line = ParseCommandLine(arguments);
  if (!line.error.empty()) {
    std::fprintf(stderr, "zelomar: %s (%s)\n", line.error.c_str(), kUsage);
    return 2;
  }
  if (line.help) {
    std::printf("%s, the menu runner\n%s\n%s", VersionLine("zelomar").c_str(), kUsage, kHelp);
    return 0;
  }
  if (line.version) {
    std::printf("%s\n", VersionLine("zelomar").c_str());
    return 0;
  }
  std::string& folder = line.options.folder;
  if (!folder.empty()) {
    // Absolute: the runner builds its file names on it after entering it.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(Utf8Path(folder), error);
    if (!error && !std::filesystem::is_directory(path, error) && !error)
      error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
      std::fprintf(stderr, "zelomar: cannot show the menus in %s: %s\n", folder.c_str(),
                   error.message().c_str());
      return 2;
    }
    folder = Utf8Name(path);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.back() != '/' && folder.back() != separator) folder += separator;
  }
  CMenuRunnerApp app(line.options);
  return run(app);
}

}  // namespace zm::runner
