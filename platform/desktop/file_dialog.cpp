// The file-open dialog: the toolkit's own file chooser, which needs nothing
// beyond the toolkit (no desktop environment's dialog service).

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/desktop/chosen_file.h"
#include "platform/desktop/modal_helpers.h"
#include "platform/desktop/top_window.h"

namespace platform::desktop {

namespace {

// "*.*" means every file on Windows; here names need not hold a dot.
std::string ChooserPattern(const std::string& pattern) {
  if (pattern == "*.*") return "*";
  return pattern;
}

std::string FilterText(const OpenFileOptions& options) {
  std::string text;
  for (const auto& [description, pattern] : options.filters) {
    if (!text.empty()) text += '\t';
    // The chooser takes the pattern from the last parentheses of an entry.
    std::string desc = description;
    size_t open = desc.rfind('(');
    if (open != std::string::npos) desc = desc.substr(0, open);
    while (!desc.empty() && desc.back() == ' ') desc.pop_back();
    text += desc + " (" + ChooserPattern(pattern) + ")";
  }
  return text.empty() ? "All Files (*)" : text;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> RunOpenFileDialog(const OpenFileOptions& options) {
  std::string filter = FilterText(options);
  auto chooser =
      std::make_unique<Fl_File_Chooser>(".", filter.c_str(), Fl_File_Chooser::SINGLE, "Open");
  chooser->preview(0);
  // The chooser's "Show hidden" and file type choices stay as the toolkit has them.
  PushModal(nullptr);
  std::optional<std::string> chosen;
  for (;;) {
    chooser->show();
    // Without a window manager nobody else gives the chooser the keyboard.
    bool focused = false;
    RunEventsUntil([&] {
      if (!focused) focused = FocusIfViewable(Fl::modal());  // the chooser is modal
      return !chooser->shown();
    });
    const char* value = chooser->value();
    if (!value || !*value) break;
    const std::string path = ChosenFilePath(value, options.defaultExtension);
    if (options.fileMustExist && !IsRegularFile(path)) {
      PopModal(nullptr);
      RunMessageBox(path + "\nFile not found.\nPlease verify the correct file name was given.",
                    "Open", kMbOk);
      PushModal(nullptr);
      continue;
    }
    chosen = path;
    break;
  }
  PopModal(nullptr);
  if (!chosen) return std::nullopt;
  // As Windows' dialog leaves it: the chosen file's folder is now the
  // current directory.
  size_t slash = chosen->rfind('/');
  if (slash != std::string::npos) {
    std::string folder = slash == 0 ? "/" : chosen->substr(0, slash);
    if (chdir(folder.c_str()) != 0) {
      // The file was chosen all the same; the caller opens it by full path.
    }
  }
  return chosen;
}

}  // namespace platform::desktop
