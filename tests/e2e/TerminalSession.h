// A built program run on a pseudo-terminal, as a user runs it in a terminal
// window: what it prints is read back, keys are typed to it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace jwwtest {

class TTerminalSession {
 public:
  TTerminalSession() = default;
  TTerminalSession(const TTerminalSession&) = delete;
  TTerminalSession& operator=(const TTerminalSession&) = delete;
  ~TTerminalSession() {
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    if (Master >= 0) close(Master);
  }

  /// Starts Argv[0] with Argv, in Folder when given; false when no
  /// pseudo-terminal can be had.
  bool Start(std::vector<std::string> Argv, const std::string& Folder = "") {
    std::vector<char*> argv;
    for (std::string& a : Argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    Pid = forkpty(&Master, nullptr, nullptr, nullptr);
    if (Pid < 0) return false;
    if (Pid == 0) {
      if (!Folder.empty() && chdir(Folder.c_str()) != 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return true;
  }

  /// Reads until the output after the last text waited for holds Text.
  bool WaitFor(const std::string& Text, int Seconds = 20) {
    for (;;) {
      const size_t at = Seen.find(Text, Mark);
      if (at != std::string::npos) {
        Mark = at + Text.size();
        return true;
      }
      if (!ReadSome(Seconds)) return false;
    }
  }

  void Type(const std::string& Bytes) {
    if (write(Master, Bytes.data(), Bytes.size()) != static_cast<ssize_t>(Bytes.size())) Failed = true;
  }

  /// Reads until the program ends; its exit code, or -1 when it did not end
  /// in time (it is killed then) or ended by a signal.
  int Finish(int Seconds = 30) {
    while (ReadSome(Seconds)) {
    }
    if (TimedOut) kill(Pid, SIGKILL);
    int status = 0;
    waitpid(Pid, &status, 0);
    Pid = -1;
    return !TimedOut && !Failed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Seen;  // everything printed, as the terminal got it

 private:
  bool ReadSome(int Seconds) {
    struct pollfd p {Master, POLLIN, 0};
    if (poll(&p, 1, Seconds * 1000) <= 0) {
      TimedOut = true;
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(Master, buffer, sizeof buffer);
    if (n <= 0) return false;
    Seen.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t Pid = -1;
  int Master = -1;
  size_t Mark = 0;
  bool TimedOut = false;
  bool Failed = false;
};

}  // namespace jwwtest
