#include <fcntl.h>

#include "base/file_open.h"

namespace zm {

int OpenForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for good.
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace zm
