#pragma once
// Where the running program lives: both programs keep zelomar.ini and their
// pictures in the folder of their own executable.

#include <string>

namespace zm {

// The running program's full path, empty when the system cannot tell. A
// program started through the dynamic loader ("ld-linux.so ./zelomar", the
// way to start it from a medium mounted without execute bits) is found too,
// not the loader. Taken once, at the first call: call it before the current
// directory changes.
std::string RunningProgramPath();

// The folder of `programPath` up to and including its last '/'; empty when
// it has none, so names built on it are relative to the current directory.
std::string ProgramDirectory(const std::string& programPath);

}  // namespace zm
