#pragma once
// What a file is to exec, read from its first bytes as the kernel reads
// them: a #! script with the interpreter its first line names, an ELF
// program with the dynamic loader its header names, or neither. Media
// mounted without execute bits have their programs started through these.

#include <optional>
#include <string>

namespace platform {

// What the kernel reads of a file to decide how to start it; a #! line is
// looked at only within these bytes.
inline constexpr size_t kProgramHeadSize = 256;

struct ProgramFile {
  enum class Kind { kOther, kUnreadable, kScript, kElf };
  Kind kind = Kind::kOther;
  // What starts the file when it has no execute bits: the interpreter a
  // script's #! line names, with that line's one optional argument, or the
  // dynamic loader an ELF program names (PT_INTERP). Empty when there is
  // none: a #! line that names nothing the kernel would start, a statically
  // linked program, a damaged one.
  std::string interpreter;
  std::optional<std::string> argument;
  bool damaged = false;  // an ELF header the kernel would refuse
};

// Reads the file at `path`. Only a regular file is read: anything else (a
// folder, a FIFO, nothing) is kOther; a regular file we may not read is
// kUnreadable.
ProgramFile ReadProgramFile(const std::string& path);

// A regular file exec would start for us: we have execute permission (root
// has it when anyone has) on a mount that lets programs run.
bool IsExecutableFile(const std::string& path);

// The file lies on a mount that forbids running programs (noexec): exec
// refuses every file there, and the dynamic loader cannot map a program's
// code from it; an interpreter still reads a script.
bool IsOnNoExecMount(const std::string& path);

}  // namespace platform
