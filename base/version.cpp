/*
 * Hands out the ZELOMAR_VERSION macro, fixed when this file is compiled.
 */
#include "base/version.h"

namespace zm {

const char* ProgramVersion() {
  return ZELOMAR_VERSION;
}

}  // namespace zm
