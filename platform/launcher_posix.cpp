#include "platform/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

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

constexpr const char* kNoExecMount =
    "the medium it is on does not allow programs to run from it (it is mounted noexec)";

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why exec failed with `error` for this plan, for the user.
std::string WhyNotStarted(const LaunchPlan& plan, int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      if (IsOnNoExecMount(plan.file)) return kNoExecMount;
      return "the system does not allow it to run (no permission)";
    case ENOENT:
      if (std::optional<std::string> missing = MissingInterpreter(plan.file)) {
        if (missing->empty()) return "its #! line names no program to run it";
        return "the program that runs it, " + *missing + ", is missing";
      }
      return "it was not found";
    case ENOEXEC:
      return "it is not a program this computer can run";
    default:
      return std::string("it could not be started (") + std::strerror(error) + ")";
  }
}

// Why an opener that ended with `status` did not open its document;
// nothing when it did. The exit codes are xdg-open's.
std::optional<std::string> OpenerFailure(const std::string& opener, int status) {
  if (WIFSIGNALED(status))
    return "the opener " + opener + " was ended by signal " + std::to_string(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return std::nullopt;
  const int code = WEXITSTATUS(status);
  const std::string ended = opener + " ended with exit code " + std::to_string(code);
  if (opener == "xdg-open") {
    switch (code) {
      case 2:
        return "the opener could not find it (" + ended + ")";
      case 3:
        return "no program to open this kind of file was found (" + ended + ")";
      case 4:
        return "the program meant to open it failed (" + ended + ")";
      default:
        break;
    }
  }
  return "the opener " + ended;
}

// Starts argv[0] in a session of its own: handed to init when `ours` is
// null (an intermediate child exits at once, so init adopts and reaps it and
// the caller never waits), else as our child, its pid in *ours. Returns 0,
// or exec's error.
int StartProcess(const std::vector<std::string>& argv, pid_t* ours) {
  if (argv.empty()) return ENOENT;
  // Everything the children touch is prepared before fork: between fork and
  // exec only async-signal-safe calls are made.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The program reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec), so the parent reads end-of-file.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  const auto report = [&fds](int err) {
    (void)!::write(fds[1], &err, sizeof err);
    ::_exit(127);
  };
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return error;
  }
  if (child == 0) {
    ::close(fds[0]);
    if (ours == nullptr) {
      const pid_t grandchild = ::fork();
      if (grandchild < 0) report(errno);
      if (grandchild > 0) ::_exit(0);
    }
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(args[0], args.data());
    report(errno);
  }
  ::close(fds[1]);
  if (ours == nullptr) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  int err = 0;
  ssize_t got;
  while ((got = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  if (got == 0) {
    if (ours != nullptr) *ours = child;
    return 0;
  }
  if (ours != nullptr) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return got == static_cast<ssize_t>(sizeof err) ? err : EIO;
}

// A #! script or an ELF program at `path` as a program: with execute bits
// it starts by itself; without, through the interpreter or loader it names,
// as the kernel would start it. Naming none, it is started directly all the
// same and fails as exec does. Nothing for any other file, unless exec could
// start it without reading it (execute-only). An ELF program on a noexec
// mount gets nothing either, with `whyNot` set: the loader cannot map it.
std::optional<LaunchPlan> ProgramPlan(const std::string& path,
                                      const std::optional<std::string>& parameters,
                                      std::string& whyNot) {
  const ProgramFile program = ReadProgramFile(path);
  const bool executable = IsExecutableFile(path);
  using Kind = ProgramFile::Kind;
  const bool startable = program.kind == Kind::kScript || program.kind == Kind::kElf;
  if (!startable && !(program.kind == Kind::kUnreadable && executable)) return std::nullopt;
  LaunchPlan plan;
  plan.kind = LaunchPlan::Kind::kProgram;
  plan.file = ExecPath(path);
  if (!executable && program.kind == Kind::kElf && IsOnNoExecMount(path)) {
    whyNot = kNoExecMount;
    return std::nullopt;
  }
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
                                         const std::optional<std::string>& parameters,
                                         std::string* whyNot) const {
  std::string why;
  std::optional<LaunchPlan> plan = PlanOrWhyNot(file, parameters, why);
  if (whyNot) *whyNot = plan ? std::string() : why;
  return plan;
}

std::optional<LaunchPlan> Launcher::PlanOrWhyNot(const std::string& file,
                                                 const std::optional<std::string>& parameters,
                                                 std::string& whyNot) const {
  if (file.empty()) {
    whyNot = "no file is named";
    return std::nullopt;
  }
  if (file.find('\0') != std::string::npos ||
      (parameters && parameters->find('\0') != std::string::npos)) {
    whyNot = "its name or parameters hold a NUL character";
    return std::nullopt;
  }
  const std::string noOpener = "there is no program to open documents and links with (" +
                               (opener_.empty() ? std::string("none is set") : opener_[0]) +
                               " was not found)";
  LaunchPlan plan;
  if (IsUrlName(file)) {
    plan.kind = LaunchPlan::Kind::kDocument;
    if (!OpenerArgv(plan.argv)) {
      whyNot = noOpener;
      return std::nullopt;
    }
    plan.file = file;
    plan.argv.push_back(file);
    return plan;
  }
  std::optional<std::string> path = ResolveWindowsName(file);
  if (!path && file.find_first_of("/\\") == std::string::npos) path = FindOnPath(file);
  if (!path) {
    whyNot = "it was not found";
    return std::nullopt;
  }
  if (std::optional<LaunchPlan> program = ProgramPlan(*path, parameters, whyNot)) return program;
  if (!whyNot.empty()) return std::nullopt;
  plan.kind = LaunchPlan::Kind::kDocument;
  if (!OpenerArgv(plan.argv)) {
    whyNot = noOpener;
    return std::nullopt;
  }
  // A name starting with '-' would read as an option of the opener.
  plan.file = path->front() == '-' ? "./" + *path : *path;
  plan.argv.push_back(plan.file);
  return plan;
}

bool Launcher::OpenerArgv(std::vector<std::string>& argv) const {
  if (opener_.empty()) return false;
  argv = opener_;
  // Programs are started without a PATH search, so a bare opener name such
  // as xdg-open is looked up here.
  if (argv[0].find('/') != std::string::npos) return true;
  std::optional<std::string> found = FindOnPath(argv[0]);
  if (!found) return false;
  argv[0] = *found;
  return true;
}

LaunchResult Launcher::Open(const std::string& file, const std::optional<std::string>& parameters) {
  std::string whyNot;
  const std::optional<LaunchPlan> plan = Plan(file, parameters, &whyNot);
  if (!plan) return {false, whyNot};
  if (plan->kind == LaunchPlan::Kind::kDocument) {
    pid_t opener = 0;
    if (const int error = StartProcess(plan->argv, &opener); error != 0) {
      return {false, "the opener " + plan->argv[0] + " could not be started (" +
                         std::strerror(error) + ")"};
    }
    openers_.push_back({opener, file, BaseName(plan->argv[0])});
    return {true, {}};
  }
  const int error = SpawnDetached(plan->argv);
  if (error != 0) return {false, WhyNotStarted(*plan, error)};
  return {true, {}};
}

std::vector<LaunchFailure> Launcher::FailedOpeners(std::chrono::milliseconds wait) {
  std::vector<LaunchFailure> failures;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    for (auto it = openers_.begin(); it != openers_.end();) {
      int status = 0;
      const pid_t got = ::waitpid(it->pid, &status, WNOHANG);
      if (got == 0 || (got < 0 && errno == EINTR)) {
        ++it;
        continue;
      }
      if (got == it->pid) {
        if (std::optional<std::string> why = OpenerFailure(it->opener, status))
          failures.push_back({it->file, *why});
      }
      it = openers_.erase(it);
    }
    if (openers_.empty() || std::chrono::steady_clock::now() >= deadline) return failures;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int Launcher::SpawnDetached(const std::vector<std::string>& argv) {
  return StartProcess(argv, nullptr);
}

}  // namespace platform
