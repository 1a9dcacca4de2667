// Windows names and command lines of any text, over a small medium made at
// start-up (mixed letter case, nested folders, a program, scripts with and
// without execute bits, a FIFO, a link in a circle): a name resolves only
// to something that is there, never out of the medium unless it climbs out
// with "..", and never by waiting on the FIFO; parameters split the Windows
// way, and splitting what quoting made of any arguments gives those
// arguments back; a launch plan starts only a program that is there, with
// exactly those arguments.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/windows_name.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

fs::path& Medium() {
  static fs::path medium;
  return medium;
}

void Write(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream(path) << text;
  fs::permissions(path, perms);
}

// How a program's arguments are written into a Windows command line so
// that it splits back into them.
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

std::string Join(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + Quote(a);
  return line;
}

bool Climbs(const std::string& name) {
  return name.find("..") != std::string::npos || name.starts_with('/') || name.starts_with('\\');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (fs::temp_directory_path() / "zm-launch-fuzz-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) std::abort();
  Medium() = fs::path(dir) / "Medium";
  const fs::path& m = Medium();
  fs::create_directories(m / "Docs" / "Inner Folder");
  fs::create_directories(m / "sounds");
  Write(m / "Setup.EXE", "#!/bin/sh\n", fs::perms::owner_all);
  Write(m / "setup.exe",
        "\x7F"
        "ELF",
        fs::perms::owner_all);
  Write(m / "Tool.sh", "#!/bin/sh -e\n", fs::perms::owner_read | fs::perms::owner_write);
  Write(m / "Docs" / "ReadMe.TXT", "read me", fs::perms::owner_read | fs::perms::owner_write);
  Write(m / "Docs" / "Inner Folder" / "-dash.sh", "#!/nowhere/sh\n", fs::perms::owner_all);
  Write(m / "sounds" / "Chimes.WAV", "RIFF", fs::perms::owner_read);
  ::mkfifo((m / "pipe.bmp").c_str(), 0644);
  fs::create_symlink("loop", m / "loop");
  fs::current_path(m);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string name = in.ConsumeRandomLengthString(96);
  const std::string parameters = in.ConsumeRandomLengthString(256);

  if (const std::optional<std::string> path = platform::ResolveWindowsName(name)) {
    std::error_code ec;
    Check(fs::exists(fs::symlink_status(*path, ec)));
    (void)platform::MissingInterpreter(*path);  // opens it: a FIFO must not stop it
    if (!Climbs(name) && name.find('\0') == std::string::npos) {
      const fs::path real = fs::weakly_canonical(*path, ec);
      Check(!ec && real.string().starts_with(Medium().string()));
    }
  }

  const std::vector<std::string> args = platform::SplitCommandLine(parameters);
  Check(platform::SplitCommandLine(Join(args)) == args);
  std::vector<std::string> made;
  while (in.remaining_bytes() > 0 && made.size() < 8)
    made.push_back(in.ConsumeRandomLengthString(24));
  Check(platform::SplitCommandLine(Join(made)) == made);

  const platform::Launcher launcher({"/bin/true"});
  if (const std::optional<platform::LaunchPlan> plan = launcher.Plan(name, parameters)) {
    Check(!plan->argv.empty());
    if (plan->kind == platform::LaunchPlan::Kind::kProgram) {
      struct stat st {};
      Check(::stat(plan->file.c_str(), &st) == 0 && S_ISREG(st.st_mode));
      // The program and its arguments end what is started; before them come
      // the interpreter and its argument or the loader, if any.
      Check(plan->argv.size() > args.size());
      const size_t at = plan->argv.size() - args.size() - 1;
      Check(plan->argv[at] == plan->file);
      Check(std::vector<std::string>(plan->argv.begin() + static_cast<long>(at) + 1,
                                     plan->argv.end()) == args);
      using Start = platform::LaunchPlan::Start;
      Check(plan->start == Start::kDirect        ? at == 0
            : plan->start == Start::kInterpreter ? at == 1 || at == 2
                                                 : at == 1);
    } else {
      Check(plan->argv.size() == 2 && plan->argv[0] == "/bin/true" && plan->argv[1] == plan->file);
    }
  }
  return 0;
}
