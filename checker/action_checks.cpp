/*
 * Judges what a click on each hotspot would do and turns every action that would fail or surprise
 * into a finding. CheckActions walks the scanned menus, decodes each action text and hands a menu
 * change to CheckMenuChange and everything else to CheckLaunch, which goes on to CheckProgram when
 * the launch plan runs a file from the folder. The checks form chains that stop at the first
 * match, so a hotspot gets at most one finding and the order of the tests decides which. The scan
 * is only read; results leave through the shared Findings.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ascii_case.h"
#include "base/utf8_path.h"
#include "checker/checks.h"
#include "checker/hotspot_geometry.h"
#include "platform/batch_file.h"
#include "platform/launcher.h"
#include "platform/program_file.h"
#include "platform/shortcut.h"
#include "platform/windows_name.h"
#include "project/decimal_text.h"
#include "project/hotspot_action.h"

namespace zm::checker {

namespace {

constexpr std::string_view kMenuPrefix = "_menu";

// The size test comes first because the subtraction below it would wrap around for a text shorter
// than the ending.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

// Returns fewer bytes than asked for when the file is shorter, and an empty string when it cannot
// be opened or is not a regular file.
std::string FirstBytes(const std::string& path, size_t count) {
  // A FIFO would keep the read waiting for a writer, for good.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Utf8Path(path), ec)) return {};
  std::string bytes(count, '\0');
  std::ifstream in(Utf8Path(path), std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A short read sets the stream's fail state but still counts what arrived; cutting to that count
  // keeps the zero padding from passing as file content.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// A program for Windows: it cannot run here, and the opener gets it.
bool IsWindowsProgram(const std::string& path) {
  for (std::string_view end : {".exe", ".com", ".bat", ".cmd"})
    if (EndsWithIgnoringCase(path, end)) return true;
  // Catches a Windows program under another extension. A file of one byte gives a shorter string
  // and so does not match.
  return FirstBytes(path, 2) == "MZ";
}

void CheckMenuChange(const ProjectScan& scan, const HotspotAction& action, std::string_view text,
                     Where where, const std::string& name, Findings& out) {
  const int32_t target = action.targetMenu;
  const std::string menu = "menu " + std::to_string(target);
  // With "_menu112" and a decoded target of 12, the digits after the prefix read 112, and the
  // mismatch is reported. The text must be at least as long as the prefix, or substr throws;
  // CheckActions calls this only for decoded menu changes.
  if (ReadDecimalLikeAtoi(text.substr(kMenuPrefix.size())) != target) {
    out.Error(where, name + ": " + Quoted(text) + " goes to " + menu +
                         ": the runner reads only the last two characters");
  } else if (target < 1 || target > MAX_MENUS) {
    out.Error(where, name + ": goes to " + menu +
                         ", but menus are numbered 1 to 40: the click only plays the "
                         "menu-change sound");
  } else if (scan.menus.Loaded(target) == nullptr) {
    // Reached only with a target from 1 to MAX_MENUS, as the range test above comes before the
    // lookup.
    out.Error(where, name + ": goes to " + menu +
                         ", which has no picture: the window keeps showing the one before");
  }
}

// A program in the folder: started by itself, or without execute bits
// through the interpreter or loader it names, it needs these here.
// `subject` names the hotspot and the program.
void CheckProgram(const std::string& path, Where where, const std::string& subject, Findings& out) {
  const platform::ProgramFile file = platform::ReadProgramFile(path);
  if (file.kind == platform::ProgramFile::Kind::kElf) {
    if (file.damaged) {
      out.Error(where, subject + " cannot run: the system refuses its damaged ELF header");
    } else if (file.interpreter.empty() && !platform::IsExecutableFile(path)) {
      // An empty interpreter here means a statically linked program, which has no loader to fall
      // back on, so the execute bit decides.
      out.Error(where, subject +
                           " cannot run: it is not marked executable, and a statically linked "
                           "program cannot be started through a dynamic loader instead");
    } else if (std::optional<std::string> missing = platform::MissingInterpreter(path)) {
      out.Error(where, subject + " cannot run here: its dynamic loader " + Quoted(*missing) +
                           " is missing");
    }
    return;
  }
  // A #! line written with a Windows line end keeps its carriage return.
  if (file.interpreter.ends_with('\r')) {
    // Tested before the missing interpreter: "/bin/sh" with a carriage return would otherwise be
    // reported as a missing file, hiding the real cause.
    out.Error(where, subject +
                         " cannot run: its #! line ends in a carriage return (a Windows line "
                         "end), which the system takes as part of the interpreter's name");
  } else if (std::optional<std::string> missing = platform::MissingInterpreter(path)) {
    // An empty name in the result differs from no result: the first is a #! line that names
    // nothing, the second means nothing is missing.
    out.Error(where, subject + " cannot run here: its interpreter " +
                         (missing->empty() ? "is not named" : Quoted(*missing) + " is missing"));
  } else if (file.argument && file.argument->ends_with('\r')) {
    // Only a warning, since the interpreter itself is found: for "#!/bin/sh -e" it is the "-e"
    // that carries the extra character.
    out.Warning(where, subject +
                           " has a Windows line end on its #! line: its interpreter gets a "
                           "carriage return at the end of its argument");
  }
}

void CheckLaunch(const HotspotAction& action, Where where, const std::string& name, Findings& out) {
  // Documents are planned without looking for the opener: the medium's
  // user has one, whatever the machine checking it has.
  static const platform::Launcher launcher({"/opener"});
  const std::string program = Quoted(action.program);
  // Judged before planning, so that both systems report it alike.
  const std::optional<std::string> path = platform::ResolveWindowsName(action.program);
  if (const std::optional<std::string> refused = platform::ParameterRefusal(
          action.program, path,
          action.parameters ? std::optional<std::string_view>(*action.parameters) : std::nullopt)) {
    out.Error(where, name + ": " + program + " does not start on Windows: " + *refused);
    return;
  }
  std::string whyNot;
  const std::optional<platform::LaunchPlan> plan =
      launcher.Plan(action.program, action.parameters, &whyNot);
  // A path without a plan means the file is there but cannot be started, and whyNot holds the
  // reason; without a path too, the name is reported as not existing.
  if (!plan && path) {
    out.Error(where, name + ": " + program + " cannot run here: " + whyNot);
    return;
  }
  if (!plan) {
    std::string message = name + ": " + program + " does not exist";
    const std::string_view prefix = std::string_view(action.program).substr(0, kMenuPrefix.size());
    // "_Menu3" matches the prefix only when case is ignored, so it was taken for a program name
    // and gets the hint. A name shorter than the prefix is harmless, as substr stops at its end.
    if (prefix != kMenuPrefix && EqualsIgnoringCase(prefix, kMenuPrefix))
      message += "; a menu change is written _menu, in lower case";
    out.Error(where, message);
    return;
  }
  if (plan->kind == platform::LaunchPlan::Kind::kProgram) {
    if (!path) {
      // The plan found the program outside the folder, so there is no file here for CheckProgram
      // to look into.
      out.Warning(where, name + ": " + program +
                             " is not in the folder: it starts only where the system has it");
    } else {
      CheckProgram(*path, where, name + ": " + program, out);
    }
    return;
  }
  if (!path) return;  // a URL, for the opener
  if (IsWindowsProgram(*path)) {
    // A medium for both systems carries the Windows runner, which starts it.
    if (platform::ResolveWindowsName(kWindowsRunnerFile)) {
      out.Warning(where, name + ": " + program +
                             " is a Windows program: it starts where the medium is opened on "
                             "Windows; on Linux it goes to the document opener instead");
    } else {
      out.Error(where, name + ": " + program +
                           " is a Windows program: it cannot run here, and goes to the "
                           "document opener instead");
    }
  } else if (action.parameters &&
             (!platform::IsShortcutFile(*path) ||
              !platform::ShortcutTakesParameters(platform::ReadShortcut(*path)))) {
    // A shortcut hands them on to the program it starts.
    out.Warning(where, name + ": " + program + " is opened as a document, which takes no " +
                           "parameters: " + Quoted(*action.parameters) + " is dropped");
  }
}

}  // namespace

// Menus and hotspots are both numbered from 1. Hotspots without an action are skipped, and each
// finding is tied to the line the action was read from.
void CheckActions(const ProjectScan& scan, Findings& out) {
  for (int32_t m = 1; m <= scan.menusRead; ++m) {
    for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
      const std::string& text = scan.model->GetHotspot(m, h).action;
      if (text.empty()) continue;
      const Where where = HotspotWhere(scan.Lines(m, h).action, m, h);
      const std::string name = HotspotName(m, h);
      const HotspotAction action = DecodeAction(text);
      if (action.kind == ActionGoToMenu)
        CheckMenuChange(scan, action, text, where, name, out);
      else
        CheckLaunch(action, where, name, out);
    }
  }
}

}  // namespace zm::checker
