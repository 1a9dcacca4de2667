#pragma once
// Comparing names the way Windows does: ASCII letters without regard to
// case, every other byte exactly.

#include <algorithm>
#include <string_view>

namespace zm::checker {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace zm::checker
