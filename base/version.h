#pragma once
// The version every program reports: the CMake project's, one number for
// the programs, the package and its documents.

namespace zm {

const char* ProgramVersion();

}  // namespace zm
