/*
 * Opens by the wide name, so letters outside the ANSI code page survive.
 */
#include <fcntl.h>
#include <io.h>

#include "base/file_open.h"
#include "base/wide_text.h"

namespace zm {

int OpenForReading(const std::string& path) {
  return ::_wopen(WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

}  // namespace zm
