#pragma once
// The wizard's main() on every system: reads the command line, enters the
// project folder, then runs the program on the backend `run` starts (each
// system's main.cpp passes its own).

namespace platform {
class App;
}

namespace zm::wizard {

int WizardMain(int argc, char** argv, int (*run)(platform::App&));

}  // namespace zm::wizard
