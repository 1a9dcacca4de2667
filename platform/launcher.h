#pragma once
// Opening a program or document as the desktop's "open" does, for both
// backends. Programs are started directly with their parameters split into
// arguments the way Windows splits a command line; documents, folders and
// URLs go to the desktop's opener. Nothing ever passes through a shell, so
// the text of a parameter cannot become a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a Windows command line tail into arguments: blanks and tabs
// separate, double quotes group, "" inside quotes is a quote, and
// backslashes are literal except before a quote (2n backslashes and a quote:
// n backslashes and a grouping quote; 2n + 1: n backslashes and a literal
// quote).
std::vector<std::string> SplitCommandLine(std::string_view line);

// The interpreter the #! line of the script at `path` names when this
// system cannot start it: a missing or non-executable program, or for
// "/usr/bin/env NAME" a NAME not on PATH. Nothing for a script whose
// interpreter is here, and for any file that is no script.
std::optional<std::string> MissingInterpreter(const std::string& path);

struct LaunchPlan {
  enum class Kind { kProgram, kDocument };
  Kind kind = Kind::kProgram;
  std::vector<std::string> argv;  // what is started: argv[0] is the file run
};

class Launcher {
 public:
  // The opener command for documents: $ZELOMAR_OPENER when set (one program
  // path), else xdg-open. A bare opener name is looked up on PATH when used.
  Launcher();
  explicit Launcher(std::vector<std::string> opener) : opener_(std::move(opener)) {}

  // What opening `file` with `parameters` starts, or nothing when the file
  // cannot be found. A name of the form scheme:rest (two or more letters
  // before the colon) is a URL for the opener. Otherwise the file is resolved
  // as a Windows name (windows_name.h); an executable regular file that the
  // system can run (a native binary or a #! script) is a program, anything
  // else found is a document: on FAT and ISO media every file has its
  // executable bits set. A bare name found nowhere
  // else is looked up on PATH as a program. Documents take no parameters.
  // A name or parameters holding a NUL byte start nothing: the system
  // would see the text only up to it, which is not what it names.
  std::optional<LaunchPlan> Plan(const std::string& file,
                                 const std::optional<std::string>& parameters) const;
  // Plans and starts; false when nothing could be started.
  bool Open(const std::string& file, const std::optional<std::string>& parameters) const;

  // Starts argv[0] with these arguments as a process of its own, without
  // waiting for it and without leaving a zombie (it is handed to init).
  // True when the program was started (exec succeeded).
  static bool Spawn(const std::vector<std::string>& argv);

  const std::vector<std::string>& Opener() const { return opener_; }

 private:
  // The opener command with its program found; false when it is nowhere.
  bool OpenerArgv(std::vector<std::string>& argv) const;

  std::vector<std::string> opener_;
};

}  // namespace platform
