#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/launcher.h"
#include "platform/program_file.h"
#include "platform/windows_name.h"

namespace platform {

namespace {

std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string dirs(path);
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::vector<std::string> BlankSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    start = text.find_first_not_of(" \t", start);
    if (start == std::string::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// The name exec is given for a file: a bare name must not be searched for
// on PATH, and one starting with '-' would read as an option to an
// interpreter or loader.
std::string ExecPath(const std::string& path) {
  return path.find('/') == std::string::npos || path.front() == '-' ? "./" + path : path;
}

// A #! script or an ELF program at `path` as a program: with execute bits
// it starts by itself; without, through the interpreter or loader it names,
// as the kernel would start it. Naming none, it is started directly all the
// same and fails as exec does. Nothing for any other file, unless exec could
// start it without reading it (execute-only).
std::optional<LaunchPlan> ProgramPlan(const std::string& path,
                                      const std::optional<std::string>& parameters) {
  const ProgramFile program = ReadProgramFile(path);
  const bool executable = IsExecutableFile(path);
  using Kind = ProgramFile::Kind;
  const bool startable = program.kind == Kind::kScript || program.kind == Kind::kElf;
  if (!startable && !(program.kind == Kind::kUnreadable && executable)) return std::nullopt;
  LaunchPlan plan;
  plan.kind = LaunchPlan::Kind::kProgram;
  plan.file = ExecPath(path);
  if (!executable && !program.interpreter.empty()) {
    plan.start = program.kind == Kind::kScript ? LaunchPlan::Start::kInterpreter
                                               : LaunchPlan::Start::kLoader;
    plan.argv.push_back(program.interpreter);
    if (program.argument) plan.argv.push_back(*program.argument);
  }
  plan.argv.push_back(plan.file);
  if (parameters) {
    for (std::string& arg : SplitCommandLine(*parameters)) plan.argv.push_back(std::move(arg));
  }
  return plan;
}

}  // namespace

std::optional<std::string> MissingInterpreter(const std::string& path) {
  const ProgramFile program = ReadProgramFile(path);
  if (program.kind == ProgramFile::Kind::kElf) {
    if (program.interpreter.empty() || IsExecutableFile(program.interpreter)) return std::nullopt;
    return program.interpreter;
  }
  if (program.kind != ProgramFile::Kind::kScript) return std::nullopt;
  const std::string& interpreter = program.interpreter;
  if (interpreter.empty()) return interpreter;  // names nothing the system can start
  if (!IsExecutableFile(interpreter)) return interpreter;
  if (!program.argument || !interpreter.ends_with("/env")) return std::nullopt;
  // The kernel hands env the rest of the line as one word, so
  // "#!/usr/bin/env python3 -u" asks for a program named "python3 -u";
  // only env's -S splits it.
  const std::string& argument = *program.argument;
  const bool splits = argument.starts_with("-S") || argument.starts_with("--split-string");
  const std::vector<std::string> words =
      splits ? BlankSeparatedWords(argument) : std::vector<std::string>{argument};
  // env starts the first word that is neither an option nor a setting.
  for (const std::string& word : words) {
    if (word.front() == '-' || word.find('=') != std::string::npos) continue;
    if (word.find('/') != std::string::npos) {
      if (IsExecutableFile(word)) return std::nullopt;
    } else if (FindOnPath(word)) {
      return std::nullopt;
    }
    return word;
  }
  return std::nullopt;
}

Launcher::Launcher() {
  const char* opener = std::getenv("ZELOMAR_OPENER");
  opener_ = {opener && *opener ? opener : "xdg-open"};
}

std::optional<LaunchPlan> Launcher::Plan(const std::string& file,
                                         const std::optional<std::string>& parameters) const {
  if (file.empty() || opener_.empty()) return std::nullopt;
  if (file.find('\0') != std::string::npos ||
      (parameters && parameters->find('\0') != std::string::npos))
    return std::nullopt;
  LaunchPlan plan;
  if (IsUrlName(file)) {
    plan.kind = LaunchPlan::Kind::kDocument;
    if (!OpenerArgv(plan.argv)) return std::nullopt;
    plan.file = file;
    plan.argv.push_back(file);
    return plan;
  }
  std::optional<std::string> path = ResolveWindowsName(file);
  if (!path && file.find_first_of("/\\") == std::string::npos) {
    path = FindOnPath(file);
    if (!path) return std::nullopt;
  }
  if (!path) return std::nullopt;
  if (std::optional<LaunchPlan> program = ProgramPlan(*path, parameters)) return program;
  plan.kind = LaunchPlan::Kind::kDocument;
  if (!OpenerArgv(plan.argv)) return std::nullopt;
  // A name starting with '-' would read as an option of the opener.
  plan.file = path->front() == '-' ? "./" + *path : *path;
  plan.argv.push_back(plan.file);
  return plan;
}

bool Launcher::OpenerArgv(std::vector<std::string>& argv) const {
  argv = opener_;
  // Programs are started without a PATH search, so a bare opener name such
  // as xdg-open is looked up here.
  if (argv[0].find('/') != std::string::npos) return true;
  std::optional<std::string> found = FindOnPath(argv[0]);
  if (!found) return false;
  argv[0] = *found;
  return true;
}

bool Launcher::Open(const std::string& file, const std::optional<std::string>& parameters) const {
  std::optional<LaunchPlan> plan = Plan(file, parameters);
  return plan && Spawn(plan->argv);
}

bool Launcher::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Everything the children touch is prepared before fork: between fork and
  // exec only async-signal-safe calls are made.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec), so the parent reads end-of-file.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;

  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    // The intermediate child exits at once, so the program is adopted by
    // init and reaped there: the caller never waits for it.
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild < 0) {
      int err = errno;
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    if (grandchild == 0) {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execv(args[0], args.data());
      int err = errno;
      (void)!::write(fds[1], &err, sizeof err);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  while ((got = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  return got == 0;
}

}  // namespace platform
