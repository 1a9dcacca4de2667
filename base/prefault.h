#pragma once
// Fresh memory that is about to be written whole: the first write to each
// page costs a page fault of its own, and on some machines (virtual ones
// above all) a megabyte of them takes milliseconds. Asking the system to
// back the whole range at once costs about half.

#include <cstddef>

namespace zm {

// Backs the whole pages inside [data, data + bytes) with memory now. Only a
// hint: where the system cannot (an older Linux, Windows) nothing happens.
void PrefaultForWriting(void* data, size_t bytes);

}  // namespace zm
