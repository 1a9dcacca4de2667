#pragma once
// Windows shortcuts: .lnk and .pif files the shell follows to a program or
// document, and .url files (an ini file whose URL= line it opens). What one
// starts is judged by its target, on Windows as the shell reads it, on
// Linux from the file's bytes.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ShortcutTarget {
  std::string target;     // a path or, for .url files, a URL
  std::string arguments;  // what the shortcut passes before any of ours
};

// True for a name ending in .lnk, .pif or .url, in any letter case.
bool IsShortcutFile(std::string_view file);

// Whether the shell hands a shortcut's parameters on to what it starts:
// yes for a target that is a program (.exe .com .bat .cmd, by name), a
// link, another shortcut, or one that cannot be read; no for a document.
bool ShortcutTakesParameters(const std::optional<ShortcutTarget>& target);

// What the shortcut at `path` starts; nothing when it cannot be read.
std::optional<ShortcutTarget> ReadShortcut(const std::string& path);

// The URL of a .url file's text ([InternetShortcut] URL=...); nothing
// without one.
std::optional<std::string> UrlShortcutTarget(std::string_view text);

// The target and arguments of a shell link's bytes (.lnk): its local path
// (LinkInfo), else its environment-variable target, else its relative path
// counted from `folder`. Nothing for bytes that are no shell link or name
// no path (a link to a shell namespace item only).
std::optional<ShortcutTarget> ParseShellLink(std::string_view bytes, std::string_view folder);

}  // namespace platform
