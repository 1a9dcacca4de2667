#pragma once
// The directory of the running program's executable, ending in the
// platform's path separator, where both programs keep zelomar.ini and the
// pictures.

#include <string>

namespace zm {

// Empty when the platform cannot tell, so names built on it are relative to
// the current directory.
std::string ProgramDirectory();

}  // namespace zm
