// Running a built program for the benchmarks: its wall time, peak memory and
// minor page faults (fresh pages touched).
#pragma once

#include <string>

namespace bench {

/// Seconds of the monotonic clock.
double Seconds();

struct TRun {
  bool Started = false;
  bool TimedOut = false;
  int ExitCode = -1;  // -1 unless it ended by itself
  bool Ok = false;    // ended by itself with 0
  double Seconds = 0;
  long PeakKb = 0;
  long MinorFaults = 0;
};

/// Runs Exe with one argument, standard input and output on /dev/null, and
/// stops it after Limit seconds when Limit is above 0. Its peak resident
/// memory includes this program's at the start, so callers stay small.
TRun RunProgram(const std::string& Exe, const std::string& Arg, double Limit = 0);

}  // namespace bench
