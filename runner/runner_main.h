#pragma once
// The runner's main() on every system: reads the command line, finds the
// menu folder, then runs the program on the backend `run` starts (each
// system's main.cpp passes its own).

#include "platform/app.h"

namespace zm::runner {

// `notice`, when given, also shows what is printed before the program runs.
int RunnerMain(int argc, char** argv, int (*run)(platform::App&),
               platform::EarlyNotice notice = nullptr);

}  // namespace zm::runner
