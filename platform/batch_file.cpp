/*
 * Judges by name whether something may start with given parameters, and words the reason when it
 * may not. Simple string tests recognise batch files, the interpreter and links. The refusal
 * applies them in a fixed order: parameters without a special character pass at once, then come
 * links, then shortcuts by their target, then the found path itself.
 */
#include "platform/batch_file.h"

#include "base/ascii_case.h"
#include "platform/launcher.h"

namespace platform {

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The length is tested first, since for a shorter text the subtraction would wrap and substr
  // would throw.
  return text.size() >= end.size() &&
         zm::EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

// The last component of a Windows or POSIX path.
std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasExtension(std::string_view path) {
  // Only the last component counts, so the dot in "v1.0/run" is not an extension.
  return BaseName(path).find('.') != std::string_view::npos;
}

bool IsLink(std::string_view name) {
  return IsUrlName(name) || HasPercentEscape(name);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

bool IsBatchFile(std::string_view file) {
  return EndsWithIgnoringCase(file, ".bat") || EndsWithIgnoringCase(file, ".cmd");
}

bool RunsThroughInterpreter(std::string_view file) {
  const std::string_view base = BaseName(file);
  return IsBatchFile(file) || zm::EqualsIgnoringCase(base, "cmd.exe") ||
         zm::EqualsIgnoringCase(base, "command.com");
}

bool HasPercentEscape(std::string_view name) {
  auto hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  };
  // The search resumes one character on, so "%%2E" is still caught at its second percent sign.
  for (size_t at = name.find('%'); at != std::string_view::npos; at = name.find('%', at + 1))
    if (at + 2 < name.size() && hex(name[at + 1]) && hex(name[at + 2])) return true;
  return false;
}

std::optional<char> FirstInterpreterCharacter(std::string_view parameters) {
  const size_t at = parameters.find_first_of("&|<>^%");
  if (at == std::string_view::npos) return std::nullopt;
  return parameters[at];
}

std::optional<std::string> ParameterRefusal(std::string_view named,
                                            const std::optional<std::string>& found,
                                            std::optional<std::string_view> parameters,
                                            const ShortcutReader& readShortcut) {
  // These early returns also mean that a shortcut is read only when the parameters hold a special
  // character.
  if (!parameters) return std::nullopt;
  const std::optional<char> character = FirstInterpreterCharacter(*parameters);
  if (!character) return std::nullopt;
  const std::string holds = std::string("its parameters hold '") + *character +
                            "', which the command interpreter would run as a command of its own";
  if (IsLink(named))
    return "it is a link, which the shell decodes and may hand to the command interpreter, "
           "and " +
           holds;
  // The found path decides from here on: "RUN" found as "C:\menu\run.bat" is refused as a batch
  // file.
  const std::string path = found ? *found : std::string(named);
  if (IsShortcutFile(path)) {
    const std::optional<ShortcutTarget> target = readShortcut(path);
    if (!target)
      return "it is a shortcut whose target cannot be read, so what it starts cannot be told, "
             "and " +
             holds;
    const std::string to = "it is a shortcut to " + Quoted(target->target);
    if (IsLink(target->target))
      return to + ", a link the shell decodes and may hand to the command interpreter, and " +
             holds;
    // A second shortcut is refused and not followed, so the reader runs once at most and shortcuts
    // in a circle cannot loop.
    if (IsShortcutFile(target->target))
      return to + ", another shortcut, so what it starts cannot be told, and " + holds;
    if (RunsThroughInterpreter(target->target))
      return to + ", which runs through the command interpreter, and " + holds;
    // Applies to a shortcut's target only; a file named directly without an extension falls
    // through to the end and may start.
    if (!HasExtension(target->target))
      return to + ", which has no extension, so what it starts cannot be told, and " + holds;
    return std::nullopt;
  }
  if (IsBatchFile(path)) return "it is a batch file and " + holds;
  if (RunsThroughInterpreter(path)) return "it is the command interpreter and " + holds;
  return std::nullopt;
}

}  // namespace platform
