/*
 * Drops argv's first entry, if there is one, and leaves output alone.
 */
#include "base/program_start.h"

namespace zm {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrintInUtf8() {}

}  // namespace zm
