#pragma once
// Narrowing wide sums back to picture coordinates without wrapping.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zm {

constexpr int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace zm
