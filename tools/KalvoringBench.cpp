// Benchmark of Kalvoring's frame numbering (run mode 6, or the mode given):
// generates exchange files in a scratch folder, runs a copy of the built
// Kalvoring on each and reports its wall time and peak memory; with a second
// program given, runs that too, side by side, and compares the files both
// leave behind.
//
//   kalvoring_bench [--baseline PATH] [--timeout SECONDS] [--mode N] [case...]
//
// Cases: near (200 coinciding copies of a frame whose fourth side misses its
// corner by 1e-6), closed (250,000 frames), open (1,000,000 frame-attribute
// lines that close no frame), open-big (the same lines, 100 MB of them), big
// (a 100 MB file of ordinary lines); all of them by default. A run that takes longer than the time limit (default 60 s) is
// stopped and reported as such.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "support/ExchangeText.h"


namespace {

namespace fs = std::filesystem;
using bench::RunProgram;
using bench::Seconds;
using bench::TRun;

// Numbers as Jw_cad writes them: shortest form, no trailing zeros.
void Num(std::string& Out, double V) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", V);
  Out += buf;
}

void Line(std::string& Out, double X1, double Y1, double X2, double Y2) {
  Num(Out, X1);
  Out += ' ';
  Num(Out, Y1);
  Out += ' ';
  Num(Out, X2);
  Out += ' ';
  Num(Out, Y2);
  Out += "\r\n";
}

const std::string kFrameAttrs = "lg0\r\nly0\r\n" + jwwtest::FrameAttributeText();

// The four sides of a frame, counter-clockwise from its bottom edge; the
// left side's lower end is lowered by Miss.
void Frame(std::string& Out, double X, double Y, double W, double H, double Miss) {
  Line(Out, X, Y, X + W, Y);
  Line(Out, X + W, Y, X + W, Y + H);
  Line(Out, X + W, Y + H, X, Y + H);
  Line(Out, X, Y + H, X, Y - Miss);
}

std::string NearFrames() {
  std::string s = kFrameAttrs;
  for (int i = 0; i < 200; ++i) Frame(s, 1234.5678, 987.6543, 420.25, 297.125, 1e-6);
  return s;
}

std::string ClosedFrames() {
  std::string s = kFrameAttrs;
  for (int r = 0; r < 500; ++r)
    for (int c = 0; c < 500; ++c) Frame(s, c * 298.0, r * 211.0, 297, 210, 0);
  return s;
}

// Three sides of a frame each, bottom, right and top: every chain runs up to
// its last corner and stops there. Lines lines, or as many as make Bytes.
std::string OpenLines(long Lines, size_t Bytes) {
  std::string s = kFrameAttrs;
  if (Bytes > 0) s.reserve(Bytes + 64);
  for (long n = 0; n < Lines && (Bytes == 0 || s.size() < Bytes); ++n) {
    const double x = static_cast<double>(n / 3 % 600) * 298.0, y = static_cast<double>(n / 3 / 600) * 211.0;
    switch (n % 3) {
      case 0: Line(s, x, y, x + 297, y); break;
      case 1: Line(s, x + 297, y, x + 297, y + 210); break;
      default: Line(s, x + 297, y + 210, x, y + 210); break;
    }
  }
  return s;
}

std::string OpenLines() { return OpenLines(1000000, 0); }
std::string ManyOpenLines() { return OpenLines(1L << 40, 100u * 1024 * 1024); }

std::string OrdinaryLines() {
  std::string s = "lg0\r\nly0\r\nlc1\r\nlt1\r\nlw0\r\n";
  s.reserve(101 * 1024 * 1024);
  for (long n = 0; s.size() < 100u * 1024 * 1024; ++n) {
    const double x = static_cast<double>(n % 10007) * 1.25, y = static_cast<double>(n / 10007) * 0.75;
    Line(s, x, y, x + 100.5, y + 50.25);
  }
  return s;
}

bool WriteFile(const fs::path& Path, const std::string& Bytes) {
  std::ofstream f(Path, std::ios::binary | std::ios::trunc);
  f.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  return static_cast<bool>(f);
}

bool SameFileBytes(const fs::path& A, const fs::path& B) {
  std::ifstream a(A, std::ios::binary), b(B, std::ios::binary);
  char x[65536], y[65536];
  while (a && b) {
    a.read(x, sizeof x);
    b.read(y, sizeof y);
    if (a.gcount() != b.gcount() || std::memcmp(x, y, static_cast<size_t>(a.gcount())) != 0) return false;
  }
  return a.eof() && b.eof();
}

// 1 is a completed run that drew nothing (no frame closes in the near-frames
// case); its output is compared all the same.
bool Completed(const TRun& R) { return R.ExitCode == 0 || R.ExitCode == 1; }

void Report(const char* Who, const TRun& R, double Limit, double FileMb) {
  if (R.TimedOut)
    std::printf("  %-9s stopped after %.0f s (time limit)\n", Who, Limit);
  else if (!Completed(R))
    std::printf("  %-9s failed\n", Who);
  else
    std::printf("  %-9s %9.3f s  peak %8.1f MB, %5.2f times the file  %9ld minor faults\n", Who, R.Seconds,
                static_cast<double>(R.PeakKb) / 1024.0, static_cast<double>(R.PeakKb) / 1024.0 / FileMb,
                R.MinorFaults);
}

struct TCase {
  const char* Name;
  const char* What;
  std::string (*Make)();
};

const TCase kCases[] = {
    {"near", "200 copies of a frame missing one corner by 1e-6 (800 lines)", NearFrames},
    {"closed", "250,000 closed frames", ClosedFrames},
    {"open", "1,000,000 frame-attribute lines, no frame", OpenLines},
    {"open-big", "100 MB of frame-attribute lines, no frame", ManyOpenLines},
    {"big", "100 MB of ordinary lines", OrdinaryLines},
};

}  // namespace

int main(int argc, char** argv) {
  fs::path baseline;
  double limit = 60;
  std::string mode = "6";
  std::vector<const TCase*> chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
      baseline = argv[++i];
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      limit = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
      mode = argv[++i];
    } else {
      const TCase* found = nullptr;
      for (const TCase& c : kCases)
        if (std::strcmp(c.Name, argv[i]) == 0) found = &c;
      if (!found) {
        std::fprintf(stderr,
                     "usage: kalvoring_bench [--baseline PATH] [--timeout SECONDS] [--mode N] "
                     "[near|closed|open|open-big|big]...\n");
        return 2;
      }
      chosen.push_back(found);
    }
  }
  if (chosen.empty())
    for (const TCase& c : kCases) chosen.push_back(&c);

  char tmpl[] = "/tmp/kalvoringbenchXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  struct TProgram {
    const char* Who;
    fs::path Folder;
    bool IsBaseline;
  };
  std::vector<TProgram> programs{{"this", dir / "this", false}};
  if (!baseline.empty()) programs.push_back({"baseline", dir / "baseline", true});
  for (const TProgram& p : programs) {
    fs::create_directories(p.Folder);
    fs::copy_file(p.IsBaseline ? baseline : fs::path(KALVORING_EXE), p.Folder / "Kalvoring");
  }

  // This program stays small: a child started from it would inherit its peak
  // memory in the figures. Inputs are made in a child of their own, outputs
  // compared through a small buffer.
  bool ok = true;
  const fs::path input = dir / "input.txt";
  for (const TCase* c : chosen) {
    std::fflush(stdout);
    const pid_t maker = fork();
    if (maker < 0) return 1;
    if (maker == 0) _exit(WriteFile(input, c->Make()) ? 0 : 1);
    int status = 0;
    if (waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "cannot write the input of %s\n", c->Name);
      return 1;
    }
    std::printf("%s: %s, %.1f MB\n", c->Name, c->What, static_cast<double>(fs::file_size(input)) / (1024.0 * 1024.0));
    std::vector<fs::path> outputs;
    for (const TProgram& p : programs) {
      const fs::path temp = p.Folder / "JWC_TEMP.TXT";
      std::error_code error;
      fs::copy_file(input, temp, fs::copy_options::overwrite_existing, error);
      if (error) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        return 1;
      }
      const TRun run = RunProgram(p.Folder / "Kalvoring", mode, limit);
      Report(p.Who, run, limit, static_cast<double>(fs::file_size(input)) / (1024.0 * 1024.0));
      ok = ok && (Completed(run) || (run.TimedOut && p.IsBaseline));
      if (Completed(run)) outputs.push_back(temp);
    }
    if (outputs.size() == 2) {
      const bool same = SameFileBytes(outputs[0], outputs[1]);
      std::printf("  outputs %s (%ju bytes)\n", same ? "identical" : "DIFFER",
                  static_cast<uintmax_t>(fs::file_size(outputs[0])));
      ok = ok && same;
    }
  }
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
