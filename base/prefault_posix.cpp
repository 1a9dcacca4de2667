/*
 * Trims the range to whole pages and asks Linux to fault them in for writing.
 */
#include "base/prefault.h"

#include <sys/mman.h>

#include <cstdint>

namespace zm {

void PrefaultForWriting(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE  // Linux 5.14 and later; EINVAL before
  constexpr uintptr_t kPage = 4096;
  // The start rounds up and the end down: 0x3000 bytes at 0x1100 become 0x2000 to 0x4000.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace zm
