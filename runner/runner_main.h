#pragma once
// The runner's main() on every system: reads the command line, finds the
// menu folder, then runs the program on the backend `run` starts (each
// system's main.cpp passes its own).

namespace platform {
class App;
}

namespace zm::runner {

int RunnerMain(int argc, char** argv, int (*run)(platform::App&));

}  // namespace zm::runner
