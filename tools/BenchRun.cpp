/*
 * Starts a program with posix_spawn, with standard input and output on /dev/null, then polls wait4
 * without blocking every 500 µs until it ends. Each poll collects its resource usage, and the
 * program is killed with SIGKILL once the monotonic clock passes Limit.
 */
#include "BenchRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

extern char** environ;

namespace bench {

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TRun RunProgram(const std::string& Exe, const std::string& Arg, double Limit) {
  TRun r;
  std::string exe = Exe, arg = Arg;
  char* argv[] = {exe.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double start = Seconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn returns Started false, so Ok stays false.
  if (spawned != 0) return r;
  r.Started = true;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) return r;
    if (Limit > 0 && Seconds() - start > Limit) {
      kill(pid, SIGKILL);
      // A blocking wait reaps the killed child and fills usage for the report.
      wait4(pid, &status, 0, &usage);
      r.TimedOut = true;
      break;
    }
    usleep(500);
  }
  r.Seconds = Seconds() - start;
  r.PeakKb = usage.ru_maxrss;
  r.MinorFaults = usage.ru_minflt;
  // ExitCode stays -1 after a timeout or a signal, which leaves Ok false.
  if (!r.TimedOut && WIFEXITED(status)) r.ExitCode = WEXITSTATUS(status);
  r.Ok = r.ExitCode == 0;
  return r;
}

}  // namespace bench
