#include "base/prefault.h"

namespace zm {

// Windows backs pages on first touch and has no call to do it ahead for
// writing; the pages fault in as they are written.
void PrefaultForWriting(void*, size_t) {}

}  // namespace zm
