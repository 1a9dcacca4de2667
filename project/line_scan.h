#pragma once
// Where a line of an initialization file ends, and where its first '=' is.
// A plain loop: a 16-byte-wide scan saved a few tens of microseconds on a
// full project's file, once per start, and lost to this loop on some
// processors, so it went.

#include <cstddef>

namespace zm {

inline constexpr size_t kNoEquals = static_cast<size_t>(-1);

struct LineEnd {
  size_t end;     // the first CR or LF from the scan's start on, or the text's size
  size_t equals;  // the first '=' before `end`, or kNoEquals
};

// Scans b[from, n).
inline LineEnd ScanLine(const char* b, size_t from, size_t n) {
  size_t q = from;
  size_t equals = kNoEquals;
  for (; q < n; ++q) {
    const char c = b[q];
    if (c == '\n' || c == '\r') break;
    if (c == '=' && equals == kNoEquals) equals = q;
  }
  return {q, equals};
}

}  // namespace zm
