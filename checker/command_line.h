#pragma once
// zelocheck's command line: `zelocheck [--render OUTDIR] FOLDER`, and the
// questions make-medium asks.

#include <span>
#include <string>
#include <string_view>

namespace zm::checker {

inline constexpr const char* kUsage =
    "usage: zelocheck [--render OUTDIR] FOLDER | --print-title FOLDER | --medium-names";
// What --help prints after the version line and the usage.
inline constexpr const char* kHelp =
    "Checks the menu project in FOLDER as zelomar would read it there.\n"
    "  --render OUTDIR  also write each menu as OUTDIR/menuN.png with its hotspots\n"
    "                   outlined, and OUTDIR/index.html\n"
    "  --print-title    print the title a medium made of FOLDER is labelled with, as\n"
    "                   UTF-8, and end\n"
    "  --medium-names   read the names a medium is to hold from standard input (paths\n"
    "                   in it, each ended by a NUL byte), say which FAT or Windows\n"
    "                   cannot hold or takes for one, and end (exit status 1 if any)\n"
    "  --help           show this and end\n"
    "  --version        show the version and end\n"
    "Exit status: 0 no errors, 1 errors found, 2 FOLDER or OUTDIR cannot be used.\n";

struct CommandLine {
  std::string folder;        // the project, as given
  std::string renderTo;      // --render's folder; empty without it
  bool printTitle = false;   // --print-title
  bool mediumNames = false;  // --medium-names: no folder
  bool help = false;         // --help or -h
  bool version = false;      // --version
  std::string error;         // what was not understood; empty when all was
};

// The arguments after the program's name. Without --help or --version a
// folder must be given.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace zm::checker
