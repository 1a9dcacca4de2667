/*
 * Turns the leading decimal number of a text into a 32-bit value, saturating at either end of the
 * range.
 */
#include "project/decimal_text.h"

#include <limits>

namespace zm {

namespace {

bool IsAtoiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

int32_t ReadDecimalLikeAtoi(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsAtoiSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // One past the largest magnitude is enough to know we saturate.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Growth stops at the cap, so the largest intermediate is 2147483647 * 10 + 9, well within 64
    // bits.
    if (magnitude < kCap) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (magnitude > kCap) magnitude = kCap;
  // The negated cap is exactly the 32-bit minimum, -2147483648, so it needs no special case.
  if (negative) return static_cast<int32_t>(-magnitude);
  if (magnitude == kCap) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(magnitude);
}

}  // namespace zm
