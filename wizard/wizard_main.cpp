/*
 * Turns the command line into a running wizard. A bad argument, a help request or a version
 * request ends the program before the application object exists; otherwise the project folder, if
 * one was named, is entered and the application is handed to `run`. Failures here return 2, help
 * and version return 0, and a session returns whatever `run` does.
 */
#include "wizard/wizard_main.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/program_start.h"
#include "base/utf8_path.h"
#include "wizard/command_line.h"
#include "wizard/menu_wizard_app.h"

namespace zm::wizard {

int WizardMain(int argc, char** argv, int (*run)(platform::App&), platform::EarlyNotice notice) {
  auto fail = [notice](const std::string& text) {
    std::fprintf(stderr, "zeloset: %s\n", text.c_str());
    if (notice) notice("zeloset", text, true);
    return 2;
  };
  auto say = [notice](const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (notice) notice("zeloset", text, false);
    return 0;
  };
  PrintInUtf8();
  const std::vector<std::string> given = ProgramArguments(argc, argv);
  // The views borrow their text from `given`, which must stay alive and unchanged while they are
  // used.
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const CommandLine line = ParseCommandLine(arguments);
  if (!line.error.empty()) return fail(line.error + " (" + kUsage + ")");
  if (line.help) return say(VersionLine("zeloset") + ", the menu wizard\n" + kUsage + "\n" + kHelp);
  if (line.version) return say(VersionLine("zeloset") + "\n");
  CMenuWizardApp app;
  if (!line.folder.empty()) {
    const std::string& folder = line.folder;
    std::error_code error;
    std::filesystem::current_path(Utf8Path(folder), error);
    if (error) return fail("cannot work in " + folder + ": " + error.message());
    // Absolute: the file dialog moves the current directory later on.
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) return fail("cannot tell where " + folder + " is: " + error.message());
    WizardFolders folders;
    folders.project = Utf8Name(here);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // Folder names are joined to file names as text, so a separator is added where absent: /home/x
    // becomes /home/x/, while the root / stays as it is.
    if (folders.project.back() != '/' && folders.project.back() != separator)
      folders.project += separator;
    app.SetFolders(std::move(folders));
  }
  return run(app);
}

}  // namespace zm::wizard
