#pragma once
// What a writer of zelomar.ini calls its temporary file, on every system:
// "<name>.tmp.<process>.<count>", so a writer that died leaves a name the
// next one recognises and removes.

#include <atomic>
#include <string>
#include <string_view>

namespace zm {

inline constexpr std::string_view kTempInfix = ".tmp.";

inline std::string TempNameFor(const std::string& baseName, unsigned long process) {
  static std::atomic<unsigned> counter{0};
  return baseName + std::string(kTempInfix) + std::to_string(process) + "." +
         std::to_string(counter++);
}

inline bool IsTempNameOf(std::string_view entry, const std::string& baseName) {
  if (entry.size() <= baseName.size() + kTempInfix.size() || !entry.starts_with(baseName))
    return false;
  entry.remove_prefix(baseName.size());
  if (!entry.starts_with(kTempInfix)) return false;
  entry.remove_prefix(kTempInfix.size());
  const size_t dot = entry.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == entry.size()) return false;
  return entry.find_first_not_of("0123456789.") == std::string_view::npos &&
         entry.find('.', dot + 1) == std::string_view::npos;
}

}  // namespace zm
