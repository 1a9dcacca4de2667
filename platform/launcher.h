#pragma once
// Opening a program or document as the desktop's "open" does, for both
// backends. Programs are started with their parameters split into arguments
// the way Windows splits a command line: directly, or through the
// interpreter or dynamic loader they name when the medium gives them no
// execute bits; documents, folders and URLs go to the desktop's opener.
// Nothing ever passes through a shell, so the text of a parameter cannot
// become a command.

#include <sys/types.h>

#include <chrono>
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

// A name of the form scheme:rest (two or more letters before the colon): a
// URL, for the opener. "C:\..." is a drive.
bool IsUrlName(std::string_view file);

// What the program at `path` needs to start and this system does not have:
// the interpreter its #! line names (a missing or non-executable program,
// or for "/usr/bin/env NAME" a NAME not on PATH, where NAME is the rest of
// the line unless env is told to split it with -S), or the dynamic loader an
// ELF program names. Empty for a #! line that names no interpreter.
// Nothing when all is here, and for a file that is neither.
std::optional<std::string> MissingInterpreter(const std::string& path);

struct LaunchPlan {
  enum class Kind { kProgram, kDocument };
  // How a program starts: by itself, or, lacking execute bits, through the
  // interpreter of its #! line or the dynamic loader its ELF header names.
  enum class Start { kDirect, kInterpreter, kLoader };
  Kind kind = Kind::kProgram;
  Start start = Start::kDirect;
  // The program run or the document or URL opened, as it stands in argv.
  std::string file;
  // What is started: argv[0] is the program itself, its interpreter (then
  // the #! line's argument, if any) or its loader, or the opener. On
  // Windows argv[0] is the program or document and the rest the arguments
  // the program will see.
  std::vector<std::string> argv;
  // Windows: a program's parameters as the hotspot holds them, for
  // ShellExecuteExW (the program's C run-time splits them as
  // SplitCommandLine does); a link's and a shortcut's, which the shell hands
  // on to what it starts. Documents take none.
  std::optional<std::string> parameters;
};

// What opening a file came to: started, or why not, in words for the user
// ("it was not found").
struct LaunchResult {
  bool started = false;
  std::string whyNot;
};

// A document its opener could not open: known only once the opener ended.
struct LaunchFailure {
  std::string file;  // as the caller named it
  std::string whyNot;
};

// What a message box says of a file that cannot be opened.
std::string CannotOpenText(const std::string& file, const std::string& whyNot);

class Launcher {
 public:
  // The opener command for documents: $ZELOMAR_OPENER when set (one program
  // path), else xdg-open. A bare opener name is looked up on PATH when used.
  Launcher();
  explicit Launcher(std::vector<std::string> opener) : opener_(std::move(opener)) {}

  // What opening `file` with `parameters` starts, or nothing when the file
  // cannot be found. A name of the form scheme:rest (two or more letters
  // before the colon) is a URL for the opener. Otherwise the file is resolved
  // as a Windows name (windows_name.h); a bare name found nowhere else is
  // looked up on PATH as a program.
  // A regular file that is a #! script or an ELF program is a program,
  // whatever its execute bits say: FAT mounted with showexec and ISO 9660
  // without Rock Ridge leave programs without them, while FAT without
  // showexec marks every file executable. With execute bits a program starts
  // directly; without, as the kernel would start it, a script through the
  // interpreter its #! line names (with that line's one argument, then the
  // script's path) and an ELF program through the dynamic loader it names
  // (then its path). One naming neither (a #! line naming nothing, a
  // statically linked or damaged program) is planned as a direct start,
  // which fails as exec does. An executable file we cannot read is a program
  // too. Anything else is a document; documents take no parameters.
  // On Windows a name is found as written (a name without an extension
  // that names no file is refused, never left to the shell's search among
  // name.exe, name.bat ...) or, with an extension, on the search path; a
  // shortcut is a program or a document as its target is; and parameters
  // the command interpreter would read as more start nothing
  // (ParameterRefusal, batch_file.h).
  // A name or parameters holding a NUL byte start nothing: the system
  // would see the text only up to it, which is not what it names.
  // On a mount that forbids running programs (noexec) a script still starts
  // through its interpreter, while an ELF program starts nothing: the loader
  // could not map its code there. Without a plan, `whyNot` (when given)
  // says why, for the user.
  std::optional<LaunchPlan> Plan(const std::string& file,
                                 const std::optional<std::string>& parameters,
                                 std::string* whyNot = nullptr) const;
  // Plans and starts. A program is handed to init at once; a document's
  // opener stays our child until FailedOpeners sees it end, since only its
  // exit status tells whether the document opened. Linux only: the Win32
  // backend hands the plan's file to ShellExecuteExW, and the Windows shell
  // tells the user what it cannot open.
  LaunchResult Open(const std::string& file, const std::optional<std::string>& parameters);
  // Reaps the openers that have ended, waiting up to `wait` for those still
  // running; returns the documents they failed to open, with why.
  std::vector<LaunchFailure> FailedOpeners(std::chrono::milliseconds wait = {});
  bool OpenersRunning() const { return !openers_.empty(); }

  // Starts argv[0] with these arguments as a process of its own, without
  // waiting for it and without leaving a zombie (it is handed to init).
  // Returns 0 when the program was started, else exec's error.
  static int SpawnDetached(const std::vector<std::string>& argv);

 private:
  // The opener command with its program found; false when it is nowhere.
  bool OpenerArgv(std::vector<std::string>& argv) const;
  std::optional<LaunchPlan> PlanOrWhyNot(const std::string& file,
                                         const std::optional<std::string>& parameters,
                                         std::string& whyNot) const;

  std::vector<std::string> opener_;
  struct RunningOpener {
    pid_t pid;
    std::string file;
    std::string opener;  // its program's name
  };
  std::vector<RunningOpener> openers_;
};

}  // namespace platform
