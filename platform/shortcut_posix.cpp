#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/ascii_case.h"
#include "base/utf8_path.h"
#include "platform/shortcut.h"

namespace platform {

namespace {

// Shortcuts are small; a larger file is no shortcut.
constexpr std::streamsize kMostShortcutBytes = 1 << 20;

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(zm::Utf8Path(path), ec)) return std::nullopt;
  std::ifstream in(zm::Utf8Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(kMostShortcutBytes), '\0');
  in.read(bytes.data(), kMostShortcutBytes);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

}  // namespace

// Read from the file's bytes; a .pif's format is the shell's own, so what
// one starts cannot be told here.
std::optional<ShortcutTarget> ReadShortcut(const std::string& path) {
  if (!IsShortcutFile(path)) return std::nullopt;
  const std::optional<std::string> bytes = ReadSmallFile(path);
  if (!bytes) return std::nullopt;
  const std::string_view extension = std::string_view(path).substr(path.size() - 4);
  if (zm::EqualsIgnoringCase(extension, ".url")) {
    std::optional<std::string> url = UrlShortcutTarget(*bytes);
    if (!url) return std::nullopt;
    return ShortcutTarget{*url, {}};
  }
  if (zm::EqualsIgnoringCase(extension, ".lnk"))
    return ParseShellLink(*bytes, zm::Utf8Name(zm::Utf8Path(path).parent_path()));
  return std::nullopt;
}

}  // namespace platform
