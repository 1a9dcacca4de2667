#pragma once
// What program_file.cpp asks of the system, one file per system
// (program_file_posix.cpp, program_file_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Reads up to `size` bytes at `at` of the descriptor; the count read, short
// only at the end of the file or on an error.
size_t ReadAt(int fd, char* to, size_t size, uint64_t at);

// A regular file is at `path` (followed through links).
bool IsRegularFile(const std::string& path);

}  // namespace platform
