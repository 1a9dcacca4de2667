#pragma once
// Opening a file by its UTF-8 name as a descriptor, one file per system:
// binary on Windows (text mode would turn 0D 0A into 0A and stop at 1A), not
// inherited by programs the process starts, and never waiting for a FIFO's
// writer on Linux.

#include <string>

namespace zm {

// A descriptor open for reading, or -1 with errno set.
int OpenForReading(const std::string& path);

}  // namespace zm
