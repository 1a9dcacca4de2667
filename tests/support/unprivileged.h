#pragma once
// Pieces of a test run in a child process, as an unprivileged user where
// permissions matter: the tests run as root, whom permissions do not stop.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace zm::testing {

inline constexpr uid_t kNobody = 65534;

// Makes this process the user and group "nobody"; false when it cannot.
inline bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs `body` in a child process and returns its exit code (-1 when it
// did not exit by itself).
inline int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zm::testing
