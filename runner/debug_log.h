#pragma once
// The runner's debug log, autodbg.txt, created in its folder. The folder
// may be a medium made by anyone, so only a regular file is ever written:
// a symbolic link there (which could point at any file of the user's) or a
// FIFO (which would stop the runner until something reads it) is refused.

#include <cstdio>
#include <memory>
#include <string>

namespace zm::runner {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using LogFile = std::unique_ptr<std::FILE, FileCloser>;

// Creates the file, or empties the one there, for writing; null, with the
// reason in `why`, when it cannot.
LogFile CreateDebugLog(const std::string& path, std::string& why);

}  // namespace zm::runner
