#pragma once
// Names are UTF-8 inside the programs. std::filesystem::path made from a
// std::string takes it in the system's narrow encoding, which on Windows is
// an ANSI code page; these go through char8_t, which is UTF-8 everywhere.

#include <filesystem>
#include <string>
#include <string_view>

namespace zm {

inline std::filesystem::path Utf8Path(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8Name(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

}  // namespace zm
