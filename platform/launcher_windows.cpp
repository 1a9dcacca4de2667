#include <windows.h>

#include "base/wide_text.h"
#include "platform/batch_file.h"
#include "platform/launcher.h"
#include "platform/program_file.h"
#include "platform/shortcut.h"

namespace platform {

namespace {

// The full path of an existing file or folder; relative names count from
// the current directory (the runner's folder). Windows' own names ignore
// letter case and take '/' as well as '\'.
std::optional<std::string> ExistingFullPath(const std::string& name) {
  std::optional<std::string> full = zm::FullPathName(name);
  if (!full || ::GetFileAttributesW(zm::WideFromUtf8(*full).c_str()) == INVALID_FILE_ATTRIBUTES)
    return std::nullopt;
  return full;
}

// A bare program name found where Windows looks for one (the program's
// folder, the system folders, PATH).
std::optional<std::string> SearchProgram(const std::string& name) {
  const std::wstring wide = zm::WideFromUtf8(name);
  wchar_t found[MAX_PATH];
  const DWORD length = ::SearchPathW(nullptr, wide.c_str(), L".exe", MAX_PATH, found, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return zm::Utf8FromWide(std::wstring_view(found, length));
}

bool HasExtension(std::string_view name) {
  const size_t slash = name.find_last_of("/\\");
  return name.find('.', slash == std::string_view::npos ? 0 : slash + 1) != std::string_view::npos;
}

// A program, or a shortcut to one (or to what cannot be told): these get
// the parameters. Documents, and shortcuts to them, take none.
bool StartsAsProgram(const std::string& path) {
  if (IsShortcutFile(path)) return ShortcutTakesParameters(ReadShortcut(path));
  return IsExecutableFile(path);
}

}  // namespace

// Windows needs no interpreter named in the file: programs start by their
// extension.
std::optional<std::string> MissingInterpreter(const std::string&) {
  return std::nullopt;
}

// Documents open with the shell's "open" verb.
Launcher::Launcher() : opener_{"open"} {}

std::optional<LaunchPlan> Launcher::Plan(const std::string& file,
                                         const std::optional<std::string>& parameters,
                                         std::string* whyNot) const {
  auto refuse = [&](const std::string& why) -> std::optional<LaunchPlan> {
    if (whyNot) *whyNot = why;
    return std::nullopt;
  };
  if (file.empty()) return refuse("no file is named");
  if (file.find('\0') != std::string::npos ||
      (parameters && parameters->find('\0') != std::string::npos))
    return refuse("its name or parameters hold a NUL byte");
  const std::optional<std::string_view> given =
      parameters ? std::optional<std::string_view>(*parameters) : std::nullopt;
  LaunchPlan plan;
  if (IsUrlName(file)) {
    if (const std::optional<std::string> why = ParameterRefusal(file, std::nullopt, given))
      return refuse(*why);
    // The shell hands a link's parameters on to whatever it opens.
    plan.kind = LaunchPlan::Kind::kDocument;
    plan.file = file;
    plan.argv = {file};
    plan.parameters = parameters;
    return plan;
  }
  std::optional<std::string> path = ExistingFullPath(file);
  if (!path && !HasExtension(file))
    return refuse(
        "no file of that name exists, and it has no extension: Windows would choose by itself "
        "among programs and batch files of that name");
  if (!path && file.find_first_of("/\\") == std::string::npos) path = SearchProgram(file);
  if (!path) return refuse("it was not found");
  if (const std::optional<std::string> why = ParameterRefusal(file, path, given))
    return refuse(*why);
  plan.file = *path;
  plan.argv = {*path};
  if (!StartsAsProgram(*path)) {
    plan.kind = LaunchPlan::Kind::kDocument;
    return plan;
  }
  plan.kind = LaunchPlan::Kind::kProgram;
  plan.parameters = parameters;
  if (parameters) {
    for (std::string& arg : SplitCommandLine(*parameters)) plan.argv.push_back(std::move(arg));
  }
  return plan;
}

}  // namespace platform
