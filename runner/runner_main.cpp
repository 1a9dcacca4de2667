/*
 * Turns the command line into one run of the menu app and its exit code. Errors, help and version
 * answers return before the app is built, with 2 for an error and 0 otherwise; each goes to a
 * standard stream and, if notice is not null, there too.
 */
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

int RunnerMain(int argc, char** argv, int (*run)(platform::App&), platform::EarlyNotice notice) {
  auto fail = [notice](const std::string& text) {
    std::fprintf(stderr, "zelomar: %s\n", text.c_str());
    if (notice) notice("zelomar", text, true);
    return 2;
  };
  auto say = [notice](const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (notice) notice("zelomar", text, false);
    return 0;
  };
  PrintInUtf8();
  const std::vector<std::string> given = ProgramArguments(argc, argv);
  // These views point into the strings of given, which must outlive them unchanged.
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  CommandLine line = ParseCommandLine(arguments);
  if (!line.error.empty()) return fail(line.error + " (" + kUsage + ")");
  if (line.help) return say(VersionLine("zelomar") + ", the menu runner\n" + kUsage + "\n" + kHelp);
  if (line.version) return say(VersionLine("zelomar") + "\n");
  // A reference, so the path rewritten below is what the app receives.
  std::string& folder = line.options.folder;
  if (!folder.empty()) {
    // Absolute: the runner builds its file names on it after entering it.
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(Utf8Path(folder), error);
    // The last test keeps an error from is_directory itself from being replaced by
    // not_a_directory.
    if (!error && !std::filesystem::is_directory(path, error) && !error)
      error = std::make_error_code(std::errc::not_a_directory);
    if (error) return fail("cannot show the menus in " + folder + ": " + error.message());
    folder = Utf8Name(path);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // The canonical form of /srv/menus/ is /srv/menus, which gets its separator back; the root /
    // already ends in one.
    if (folder.back() != '/' && folder.back() != separator) folder += separator;
  }
  CMenuRunnerApp app(line.options);
  return run(app);
}

}  // namespace zm::runner
