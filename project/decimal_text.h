#pragma once
// The C library's atoi reading of a decimal field, without its undefined
// behaviour: values beyond the 32-bit range saturate instead of overflowing.

#include <cstdint>
#include <limits>
#include <string_view>

namespace zm {

// Reads from p the way atoi does: skips leading white space (blank, \t, \n,
// \v, \f, \r), takes one optional sign, then the digits up to the first
// non-digit. No digits reads as 0. Sets `stop` to the first byte not used.
// Inline: the runner parses thousands of rectangle fields at start-up.
inline int32_t ReadDecimalPrefix(const char* p, const char* end, const char*& stop) {
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // One past the largest magnitude is enough to know we saturate.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; p < end && static_cast<unsigned char>(*p - '0') <= 9; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kCap) magnitude = kCap;
  }
  stop = p;
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(magnitude == kCap ? kCap - 1 : magnitude);
}

inline int32_t ReadDecimalLikeAtoi(std::string_view text) {
  const char* stop;
  return ReadDecimalPrefix(text.data(), text.data() + text.size(), stop);
}

}  // namespace zm
