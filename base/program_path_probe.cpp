// Prints what RunningProgramPath finds, for the tests that start this
// program in the ways a medium's user can.

#include <cstdio>

#include "base/program_directory.h"

int main() {
  std::printf("%s\n", zm::RunningProgramPath().c_str());
  return 0;
}
