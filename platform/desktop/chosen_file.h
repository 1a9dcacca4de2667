#pragma once
// The name the open-file dialog hands back for the file the user chose.

#include <string>

namespace platform::desktop {

// The path as chosen, made absolute: a symbolic link stays the link, since
// its name (a menu number, a caption) is what the user picked. The default
// extension is added where the file name has no dot.
std::string ChosenFilePath(const std::string& chosen, const std::string& defaultExtension);

}  // namespace platform::desktop
