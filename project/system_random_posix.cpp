/*
 * Asks getrandom without blocking; a short read counts as failure.
 */
#include <sys/random.h>

#include "project/system_random.h"

namespace zm {

bool SystemRandomBytes(void* buffer, size_t size) {
  return ::getrandom(buffer, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
}

}  // namespace zm
