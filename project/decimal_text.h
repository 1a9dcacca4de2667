#pragma once
// The C library's atoi reading of a decimal field, without its undefined
// behaviour: values beyond the 32-bit range saturate instead of overflowing.

#include <cstdint>
#include <limits>
#include <string_view>

namespace zm {

// Skips leading white space (blank, \t, \n, \v, \f, \r), takes one optional
// sign, then the digits up to the first non-digit. No digits reads as 0.
// Inline: the runner parses thousands of rectangle fields at start-up.
inline int32_t ReadDecimalLikeAtoi(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // One past the largest magnitude is enough to know we saturate.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    if (magnitude < kCap) magnitude = magnitude * 10 + (*p - '0');
  }
  if (magnitude > kCap) magnitude = kCap;
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(magnitude == kCap ? kCap - 1 : magnitude);
}

}  // namespace zm
