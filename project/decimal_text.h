#pragma once
// The C library's atoi reading of a decimal field, without its undefined
// behaviour: values beyond the 32-bit range saturate instead of overflowing.

#include <cstdint>
#include <string_view>

namespace zm {

// Skips leading white space (blank, \t, \n, \v, \f, \r), takes one optional
// sign, then the digits up to the first non-digit. No digits reads as 0.
int32_t ReadDecimalLikeAtoi(std::string_view text);

}  // namespace zm
