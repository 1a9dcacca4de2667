#pragma once
// A piece of a test run in a process of its own, so that a crash, a hang
// or a killed writer is something the test sees rather than suffers.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace zm::testing {

struct ChildRun {
  bool timedOut = false;
  int exitCode = -1;   // -1 when it did not exit by itself
  int signal = 0;      // the signal that ended it, 0 when it exited
  std::string report;  // what it wrote to its report pipe
  double seconds = 0;
};

// Runs body(reportFd) in a forked child, whose exit code is body's result;
// after `limit` the child is killed and the run counts as timed out.
inline ChildRun RunInChild(const std::function<int(int reportFd)>& body,
                           std::chrono::milliseconds limit) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  std::fflush(nullptr);  // nothing buffered is written twice
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int code = body(fds[1]);
    ::close(fds[1]);
    std::fflush(nullptr);
    ::_exit(code);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return run;
  }
  const auto deadline = start + limit;
  bool open = true;
  int status = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      run.timedOut = true;
      ::waitpid(pid, &status, 0);
      break;
    }
    if (open) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50))) > 0) {
        char buffer[4096];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got > 0) run.report.append(buffer, static_cast<size_t>(got));
        if (got == 0) open = false;
      }
    } else {
      ::usleep(2000);
    }
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      // Whatever it wrote last is still in the pipe.
      char buffer[4096];
      ssize_t got;
      while (open && (got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        run.report.append(buffer, static_cast<size_t>(got));
      break;
    }
  }
  ::close(fds[0]);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

inline void WriteReport(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace zm::testing
