// Benchmark of the separation run: generates a drawing of N entities over F
// frames, runs the built Brenvolt on it in a scratch folder, and compares the
// run with writing the same output bytes through plain buffered writes.
//
//   brenvolt_bench [entities frames]...   (default: 200000 20 1000000 50)
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleDrawings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct TRun {
  double Seconds = 0;
  long PeakKb = 0;
  bool Ok = false;
};

// Runs Exe with one argument; its wall time and peak resident memory.
TRun RunProgram(const fs::path& Exe, const fs::path& Arg) {
  TRun r;
  std::string exe = Exe.string(), arg = Arg.string();
  char* argv[] = {exe.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const double start = Seconds();
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) return r;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.Seconds = Seconds() - start;
  r.PeakKb = usage.ru_maxrss;
  r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// Writes files of these sizes with 64 KiB buffered writes; the seconds taken.
double PlainWrites(const fs::path& Folder, const std::vector<uintmax_t>& Sizes) {
  fs::create_directories(Folder);
  std::vector<char> block(65536, 'x');
  const double start = Seconds();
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

bool Bench(int64_t Entities, int32_t Frames) {
  char tmpl[] = "/tmp/brenvoltbenchXXXXXX";
  if (!mkdtemp(tmpl)) return false;
  const fs::path dir = tmpl;
  const fs::path exe = dir / "Brenvolt";
  fs::copy_file(BRENVOLT_EXE, exe);
  const fs::path source = dir / "bench.jww";
  {
    jww::TJwwData d;
    sample::BuildBenchDrawing(d, Entities, Frames);
    if (!sample::WriteDrawing(d, source.string(), 600)) {
      std::fprintf(stderr, "cannot write %s\n", source.c_str());
      return false;
    }
  }
  const uintmax_t sourceBytes = fs::file_size(source);
  const TRun run = RunProgram(exe, source);
  std::vector<uintmax_t> sizes;
  uintmax_t written = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".jww" && e.path() != source) {
      sizes.push_back(e.file_size());
      written += e.file_size();
    }
  }
  const double plain = PlainWrites(dir / "plain", sizes);
  fs::remove_all(dir);
  if (!run.Ok || sizes.empty()) {
    std::fprintf(stderr, "the run failed\n");
    return false;
  }
  const double mb = 1024.0 * 1024.0;
  const double limitMb = 4.0 * static_cast<double>(sourceBytes) / mb + 50;
  std::printf("%lld entities, %d frames: source %.1f MB, %zu outputs of %.1f MB\n",
              static_cast<long long>(Entities), Frames, sourceBytes / mb, sizes.size(), written / mb);
  std::printf("  run %.3f s; %.1f M entities tested/s; %.1f MB written/s\n", run.Seconds,
              static_cast<double>(Entities) * static_cast<double>(sizes.size()) / run.Seconds / 1e6,
              written / mb / run.Seconds);
  std::printf("  plain buffered writes %.3f s; ratio %.2f (target at most 3)\n", plain, run.Seconds / plain);
  std::printf("  peak memory %.1f MB (target at most %.1f MB)\n", run.PeakKb / 1024.0, limitMb);
  return true;
}

}  // namespace

int RunModelBench(int argc, char** argv);  // "model": BrenvoltBench_model.cpp

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "model") return RunModelBench(argc - 1, argv + 1);
  std::vector<std::pair<int64_t, int32_t>> configs;
  for (int i = 1; i + 1 < argc; i += 2) configs.emplace_back(std::atoll(argv[i]), std::atoi(argv[i + 1]));
  if (configs.empty()) configs = {{200000, 20}, {1000000, 50}};
  bool ok = true;
  for (const auto& [entities, frames] : configs) {
    if (entities < 5LL * frames || frames < 1) {
      std::fprintf(stderr, "need at least 5 entities per frame\n");
      return 2;
    }
    ok = Bench(entities, frames) && ok;
  }
  return ok ? 0 : 1;
}
