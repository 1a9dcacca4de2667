#pragma once
// The wizard's main() on every system: reads the command line, enters the
// project folder, then runs the program on the backend `run` starts (each
// system's main.cpp passes its own).

#include "platform/app.h"

namespace zm::wizard {

// `notice`, when given, also shows what is printed before the program runs.
int WizardMain(int argc, char** argv, int (*run)(platform::App&),
               platform::EarlyNotice notice = nullptr);

}  // namespace zm::wizard
