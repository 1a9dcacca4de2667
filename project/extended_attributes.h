#pragma once
// Carrying a file's extended attributes, its access control list among
// them (system.posix_acl_access), over to the new copy that replaces it:
// without them a replacement would take away what the list grants.

#include <string>

#include "project/ini_file.h"

namespace zm {

// Gives the open file `to` exactly the extended attributes this process
// can read of the file at `from`; a failure names the attribute that
// could not be carried over and why. A file system without extended
// attributes has none to carry.
FileResult CopyExtendedAttributes(const std::string& from, int to);

}  // namespace zm
