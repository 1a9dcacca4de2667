#pragma once
// What a program's main() takes from the system before anything else: its
// operands as UTF-8, and a console that shows the UTF-8 it prints.

#include <string>
#include <vector>

namespace zm {

// The operands (argv without the program's name) as UTF-8. On Windows the
// CRT's argv is in the ANSI code page, which loses every letter outside
// it, so the process's own argv is read again from the wide command line;
// argv made by a caller (a test) is taken as UTF-8, as given.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows, an output that is a console shows UTF-8 (its code page is
// put back at exit); files and pipes get the bytes as they are, which are
// UTF-8 already. Nothing to do elsewhere.
void PrintInUtf8();

}  // namespace zm
