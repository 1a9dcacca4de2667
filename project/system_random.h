#pragma once
// The system's random source, one file per system.

#include <cstddef>

namespace zm {

// Fills `buffer` with `size` unpredictable bytes; false when the system
// cannot now (Linux early in boot), without waiting.
bool SystemRandomBytes(void* buffer, size_t size);

}  // namespace zm
