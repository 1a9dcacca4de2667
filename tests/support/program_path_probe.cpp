// Prints what RunningProgramPath finds, then the current directory and the
// arguments, a line each: for the tests that start a program in the ways a
// medium's user can.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/program_directory.h"

int main(int argc, char** argv) {
  std::printf("%s\n", zm::RunningProgramPath().c_str());
  char* cwd = ::getcwd(nullptr, 0);
  std::printf("%s\n", cwd != nullptr ? cwd : "");
  std::free(cwd);
  for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
  return 0;
}
