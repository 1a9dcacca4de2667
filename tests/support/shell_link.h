#pragma once
// Shell link (.lnk) bytes as Windows writes them for a local file: the
// header, a LinkInfo naming the target's local path (ANSI), and the
// arguments as a UTF-16 string.

#include <string>

#include "tests/support/little_endian.h"

namespace zm::testing {

inline std::string MakeShellLink(const std::string& target, const std::u16string& arguments = {}) {
  constexpr uint32_t kHasLinkInfo = 0x2, kHasArguments = 0x20, kIsUnicode = 0x80;
  Bytes b(76, 0);
  Put32(b, 0, 76);
  // The shell link class identifier.
  const uint8_t clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  for (int i = 0; i < 16; ++i) b[4 + static_cast<size_t>(i)] = clsid[i];
  Put32(b, 0x14, kHasLinkInfo | kIsUnicode | (arguments.empty() ? 0 : kHasArguments));
  // LinkInfo: a 28-byte header, an empty volume ID, the path, an empty suffix.
  const size_t info = b.size();
  const size_t volume = 28, path = volume + 16, suffix = path + target.size() + 1;
  const size_t size = suffix + 1;
  b.resize(info + size, 0);
  Put32(b, info, static_cast<uint32_t>(size));
  Put32(b, info + 4, 28);
  Put32(b, info + 8, 1);  // a local volume
  Put32(b, info + 12, static_cast<uint32_t>(volume));
  Put32(b, info + 16, static_cast<uint32_t>(path));
  Put32(b, info + 24, static_cast<uint32_t>(suffix));
  Put32(b, info + volume, 16);
  Put32(b, info + volume + 4, 3);  // a fixed drive
  for (size_t i = 0; i < target.size(); ++i) b[info + path + i] = static_cast<uint8_t>(target[i]);
  if (!arguments.empty()) {
    const size_t at = b.size();
    b.resize(at + 2 + 2 * arguments.size(), 0);
    Put16(b, at, static_cast<uint32_t>(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i) Put16(b, at + 2 + 2 * i, arguments[i]);
  }
  b.resize(b.size() + 4, 0);  // no extra data
  return std::string(b.begin(), b.end());
}

}  // namespace zm::testing
