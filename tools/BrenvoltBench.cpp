// Benchmark of the separation run: generates drawings, runs the built
// Brenvolt on each in a scratch folder, and compares the run with its floor:
// reading the source once and writing the same output bytes through plain
// buffered writes, measured in the same run. A second program (the baseline)
// can run on the same drawings, side by side, stopped at a time limit.
//
//   brenvolt_bench [--baseline EXE] [--limit SECONDS] [--repeat N] [CASE...]
//
// CASE is one of the names below (default: all of them), or ENTITIES:FRAMES
// for a generated drawing of that size. Each run and its floor are taken N
// times (default 3; once for a run over 5 s) and the fastest is shown.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "SampleDrawings.h"


namespace {

namespace fs = std::filesystem;
using bench::RunProgram;
using bench::TRun;
using bench::Seconds;

constexpr double kMb = 1024.0 * 1024.0;

// The floor: Source read once in 64 KiB blocks, then files of these sizes
// written with 64 KiB buffered writes; the seconds taken.
double Floor(const fs::path& Source, const fs::path& Folder, const std::vector<uintmax_t>& Sizes) {
  fs::create_directories(Folder);
  std::vector<char> block(65536, 'x');
  const double start = Seconds();
  if (FILE* in = std::fopen(Source.c_str(), "rb")) {
    while (std::fread(block.data(), 1, block.size(), in) == block.size()) {
    }
    std::fclose(in);
  }
  for (size_t i = 0; i < Sizes.size(); ++i) {
    FILE* f = std::fopen((Folder / ("plain" + std::to_string(i) + ".jww")).c_str(), "wb");
    if (!f) return -1;
    for (uintmax_t left = Sizes[i]; left > 0;) {
      const size_t n = left < block.size() ? static_cast<size_t>(left) : block.size();
      std::fwrite(block.data(), 1, n, f);
      left -= n;
    }
    std::fclose(f);
  }
  return Seconds() - start;
}

struct TResult {
  TRun Run;
  size_t Outputs = 0;
  uintmax_t Written = 0;
  double Floor = 0;
};

// Separates Source with a copy of Exe in a folder of its own, Repeat times
// (once when a run takes over 5 s); the fastest run and the fastest floor.
TResult Separate(const fs::path& Exe, const fs::path& Source, double Limit, int Repeat) {
  TResult best;
  for (int k = 0; k < Repeat; ++k) {
    TResult r;
    char tmpl[] = "/tmp/brenvoltbenchrunXXXXXX";
    if (!mkdtemp(tmpl)) return best;
    const fs::path dir = tmpl;
    fs::copy_file(Exe, dir / "Brenvolt");
    fs::copy_file(Source, dir / "bench.jww");
    sync();
    r.Run = RunProgram(dir / "Brenvolt", dir / "bench.jww", Limit);
    std::vector<uintmax_t> sizes;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".jww" && e.path().filename() != "bench.jww") {
        sizes.push_back(e.file_size());
        r.Written += e.file_size();
      }
    }
    r.Outputs = sizes.size();
    r.Floor = Floor(dir / "bench.jww", dir / "plain", sizes);
    fs::remove_all(dir);
    if (k == 0) {
      best = r;
    } else {
      if (r.Run.Ok && r.Run.Seconds < best.Run.Seconds) best.Run = r.Run;
      if (r.Floor > 0 && r.Floor < best.Floor) best.Floor = r.Floor;
    }
    if (!r.Run.Ok || r.Run.Seconds > 5) break;
  }
  return best;
}

// Appends an image section to a version 700 drawing written with none: the
// count, Empty entries without name or bytes, then img0.bmp to img9.bmp.
bool AppendImages(const fs::path& Path, int32_t Empty) {
  std::string bytes;
  {
    std::ifstream in(Path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (bytes.size() < 4) return false;
  bytes.resize(bytes.size() - 4);  // the section of no entries
  auto i32 = [&](int32_t V) {
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((static_cast<uint32_t>(V) >> (8 * k)) & 0xFF));
  };
  i32(Empty + 10);
  for (int32_t k = 0; k < Empty; ++k) {
    bytes.push_back('\0');
    i32(0);
  }
  for (int k = 0; k < 10; ++k) {
    const std::string name = "img" + std::to_string(k) + ".bmp";
    bytes.push_back(static_cast<char>(name.size()));
    bytes += name;
    const std::string image = "BM" + std::string(62, static_cast<char>('a' + k));
    i32(static_cast<int32_t>(image.size()));
    bytes += image;
  }
  std::ofstream(Path, std::ios::binary) << bytes;
  return true;
}

struct TCase {
  std::string Name;
  std::string Description;
  // Writes the case's drawing; false on failure.
  std::function<bool(const fs::path&)> Make;
};

// Builds a drawing in a child process: a program started from this one
// inherits its peak memory at exec, so this one stays small.
bool MakeInChild(const TCase& C, const fs::path& Path) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) _exit(C.Make(Path) ? 0 : 1);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TCase Generated(int64_t Entities, int32_t Frames) {
  return {std::to_string(Entities) + ":" + std::to_string(Frames),
          std::to_string(Entities) + " entities, " + std::to_string(Frames) + " frames",
          [=](const fs::path& P) {
            jww::TJwwData d;
            sample::BuildBenchDrawing(d, Entities, Frames);
            return sample::WriteDrawing(d, P.string(), 600);
          }};
}

std::vector<TCase> Cases() {
  return {
      Generated(200000, 20),
      Generated(200000, 400),
      Generated(1000000, 50),
      {"near-frames", "frame search: 200 coinciding near-frames (800 lines, none closes)",
       [](const fs::path& P) {
         jww::TJwwData d;
         sample::BuildNearFramesDrawing(d, 200);
         return sample::WriteDrawing(d, P.string(), 600);
       }},
      {"open-lines", "frame search: 200,000 open frame-attribute lines",
       [](const fs::path& P) {
         jww::TJwwData d;
         sample::BuildOpenFrameLinesDrawing(d, 200000);
         return sample::WriteDrawing(d, P.string(), 600);
       }},
      {"images", "10,000 image texts, 1,000,000 empty image entries, 10 frames",
       [](const fs::path& P) {
         jww::TJwwData d;
         sample::BuildImageTextDrawing(d, 10, 10000);
         return sample::WriteDrawing(d, P.string(), 700) && AppendImages(P, 1000000);
       }},
  };
}

void Report(const char* Who, const TResult& R, uintmax_t SourceBytes) {
  const double limitMb = 4.0 * static_cast<double>(SourceBytes) / kMb + 50;
  if (R.Run.TimedOut) {
    std::printf("  %-8s stopped after %.1f s (time limit)\n", Who, R.Run.Seconds);
    return;
  }
  if (!R.Run.Ok) {
    std::printf("  %-8s failed\n", Who);
    return;
  }
  std::printf("  %-8s %.3f s, %zu outputs, %.1f MB written", Who, R.Run.Seconds, R.Outputs, R.Written / kMb);
  if (R.Written > 0) std::printf(", %.4f s per MB written", R.Run.Seconds / (R.Written / kMb));
  std::printf("; floor %.3f s, ratio %.1f; peak memory %.1f MB, %.2f times the source (target at most %.1f MB), "
              "%ld minor faults\n",
              R.Floor, R.Floor > 0 ? R.Run.Seconds / R.Floor : 0.0, R.Run.PeakKb / 1024.0,
              R.Run.PeakKb / 1024.0 / (static_cast<double>(SourceBytes) / kMb), limitMb, R.Run.MinorFaults);
}

}  // namespace

int RunModelBench(int argc, char** argv);  // "model": BrenvoltBench_model.cpp

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "model") return RunModelBench(argc - 1, argv + 1);
  fs::path baseline;
  double limit = 0;
  int repeat = 3;
  std::vector<TCase> chosen;
  const std::vector<TCase> all = Cases();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--baseline" && i + 1 < argc) {
      baseline = argv[++i];
    } else if (a == "--limit" && i + 1 < argc) {
      limit = std::atof(argv[++i]);
    } else if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else {
      bool found = false;
      for (const TCase& c : all) {
        if (c.Name == a) chosen.push_back(c), found = true;
      }
      const size_t colon = a.find(':');
      if (!found && colon != std::string::npos) {
        const long long entities = std::atoll(a.c_str());
        const int frames = std::atoi(a.c_str() + colon + 1);
        if (frames < 1 || entities < 5LL * frames) {
          std::fprintf(stderr, "%s: need at least 5 entities per frame\n", a.c_str());
          return 2;
        }
        chosen.push_back(Generated(entities, frames));
        found = true;
      }
      if (!found) {
        std::fprintf(stderr, "usage: brenvolt_bench [--baseline EXE] [--limit SECONDS] [--repeat N] [CASE...]\ncases:");
        for (const TCase& c : all) std::fprintf(stderr, " %s", c.Name.c_str());
        std::fprintf(stderr, " ENTITIES:FRAMES\n");
        return 2;
      }
    }
  }
  if (chosen.empty()) chosen = all;

  bool ok = true;
  // Seconds per MB written of each generated case, for the frame-count ratio.
  std::vector<std::pair<std::string, double>> perMb;
  for (const TCase& c : chosen) {
    char tmpl[] = "/tmp/brenvoltbenchXXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const fs::path dir = tmpl;
    const fs::path source = dir / "bench.jww";
    if (!MakeInChild(c, source)) {
      std::fprintf(stderr, "cannot write the drawing of %s\n", c.Name.c_str());
      fs::remove_all(dir);
      return 1;
    }
    const uintmax_t sourceBytes = fs::file_size(source);
    std::printf("%s: source %.1f MB\n", c.Description.c_str(), sourceBytes / kMb);
    const TResult mine = Separate(BRENVOLT_EXE, source, 0, repeat);
    Report("built", mine, sourceBytes);
    ok = ok && mine.Run.Ok;
    if (mine.Run.Ok && mine.Written > 0) perMb.emplace_back(c.Name, mine.Run.Seconds / (mine.Written / kMb));
    if (!baseline.empty()) Report("baseline", Separate(baseline, source, limit, repeat), sourceBytes);
    std::fflush(stdout);
    fs::remove_all(dir);
  }
  for (const auto& [name, s] : perMb) {
    if (name == "200000:400") {
      for (const auto& [other, t] : perMb)
        if (other == "200000:20") std::printf("400 frames against 20: %.2f times the time per MB written\n", s / t);
    }
  }
  return ok ? 0 : 1;
}
