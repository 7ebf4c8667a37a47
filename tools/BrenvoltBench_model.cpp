// Benchmark of the drawing model on drawings that are small on disk but ask
// much work or memory of the reader and the extents: nested block inserts
// over a large definition, many short texts, many empty image entries. Each
// drawing is separated by the built Brenvolt and, when given, by another
// build of it, side by side; the best of a few runs and the peak memory.
//
//   brenvolt_bench model [--baseline PROGRAM] [--runs N] [case...]
//   cases: blocks1000 blocks10000 blocks100000 texts images (default: all)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "SampleDrawings.h"
#include "jww/Drawing.h"


int RunModelBench(int argc, char** argv);

namespace {

namespace fs = std::filesystem;
using bench::RunProgram;
using bench::TRun;
using namespace jww;

using jwwbuild::Add;
using jwwbuild::MakeInsert;

// One insert of A, A with 450 inserts of B, B with 450 inserts of C, C with
// Lines lines.
void BuildNestedBlocks(TJwwData& D, int32_t Lines) {
  TEntJwwBlockDef c;
  c.BlockNo = 3;
  c.Name = "C";
  for (int32_t i = 0; i < Lines; ++i) {
    Add(c, jwwbuild::MakeLine(i, 0, i + 1, 1));
  }
  TEntJwwBlockDef b;
  b.BlockNo = 2;
  b.Name = "B";
  for (int i = 0; i < 450; ++i) Add(b, MakeInsert(3, 0, 10.0 * i));
  TEntJwwBlockDef a;
  a.BlockNo = 1;
  a.Name = "A";
  for (int i = 0; i < 450; ++i) Add(a, MakeInsert(2, 1000.0 * i, 0));
  D.BlockDefs = {std::move(a), std::move(b), std::move(c)};
  D.BlockDefListCount = D.Header.BlockDefCount = 3;
  Add(D, MakeInsert(1));
}

void BuildShortTexts(TJwwData& D, int32_t Count) {
  D.Texts.reserve(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    TEntJwwText t;
    static_cast<TEntJwwBase&>(t) = jwwbuild::MakeBase(1, 1);
    t.StartX = i % 1000;
    t.StartY = i / 1000;
    t.EndX = t.StartX + 3;
    t.EndY = t.StartY;
    t.TextKind = 1;
    t.SizeX = t.SizeY = 2.5;
    t.Text = std::string(1, static_cast<char>('A' + i % 26));
    Add(D, t);
  }
}

// The empty version 700 drawing with Count image entries of no name and no
// bytes in place of its empty image list.
bool WriteEmptyImageEntries(const fs::path& Path, int32_t Count) {
  TJwwData d;
  d.SizeHeaderTables();
  if (!d.SaveToFile(Path.string(), 700)) return false;
  const uintmax_t size = fs::file_size(Path);
  fs::resize_file(Path, size - 4);  // the image count 0
  std::ofstream out(Path, std::ios::binary | std::ios::app);
  auto i32 = [&](int32_t V) {
    const char b[4] = {static_cast<char>(V), static_cast<char>(V >> 8), static_cast<char>(V >> 16),
                       static_cast<char>(V >> 24)};
    out.write(b, 4);
  };
  i32(Count);
  const char entry[5] = {0, 0, 0, 0, 0};  // an empty name, size 0
  for (int32_t i = 0; i < Count; ++i) out.write(entry, sizeof entry);
  return static_cast<bool>(out);
}

bool WriteCase(const std::string& Case, const fs::path& Path) {
  if (Case == "images") return WriteEmptyImageEntries(Path, 10000000);
  TJwwData d;
  d.SizeHeaderTables();
  if (Case == "blocks1000") {
    BuildNestedBlocks(d, 1000);
  } else if (Case == "blocks10000") {
    BuildNestedBlocks(d, 10000);
  } else if (Case == "blocks100000") {
    BuildNestedBlocks(d, 100000);
  } else if (Case == "texts") {
    BuildShortTexts(d, 200000);
  } else {
    return false;
  }
  d.BuildBlockTree();
  return d.SaveToFile(Path.string(), 600);
}

// The best time and the largest peak of Runs runs of Exe (copied into a
// folder of its own, where it keeps its settings) on Drawing.
TRun Measure(const fs::path& Exe, const fs::path& Folder, const fs::path& Drawing, int Runs) {
  fs::create_directories(Folder);
  const fs::path copy = Folder / "Brenvolt";
  fs::copy_file(Exe, copy, fs::copy_options::overwrite_existing);
  TRun best;
  for (int i = 0; i < Runs; ++i) {
    const TRun r = RunProgram(copy, Drawing);
    if (!r.Ok) return r;
    if (i == 0 || r.Seconds < best.Seconds) best.Seconds = r.Seconds;
    if (r.PeakKb > best.PeakKb) best.PeakKb = r.PeakKb;
    if (r.MinorFaults > best.MinorFaults) best.MinorFaults = r.MinorFaults;
    best.Ok = true;
  }
  return best;
}

void Report(const char* Label, const TRun& R) {
  if (!R.Ok) {
    std::printf("  %-9s failed\n", Label);
    return;
  }
  std::printf("  %-9s %8.3f s  peak %7.1f MB  %8ld minor faults\n", Label, R.Seconds, R.PeakKb / 1024.0,
              R.MinorFaults);
}

}  // namespace

int RunModelBench(int argc, char** argv) {
  std::string baseline;
  int runs = 3;
  std::vector<std::string> cases;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
      baseline = argv[++i];
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      cases.emplace_back(argv[i]);
    }
  }
  if (cases.empty()) cases = {"blocks1000", "blocks10000", "blocks100000", "texts", "images"};

  char tmpl[] = "/tmp/brenvoltmodelXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  bool ok = true;
  for (const std::string& c : cases) {
    const fs::path drawing = dir / (c + ".jww");
    // Made in a child: a program started from this one inherits its peak
    // memory, which would enter every later figure.
    std::fflush(stdout);
    const pid_t maker = fork();
    if (maker < 0) return 1;
    if (maker == 0) _exit(WriteCase(c, drawing) ? 0 : 1);
    int status = 0;
    if (waitpid(maker, &status, 0) != maker || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "unknown case or unwritable drawing: %s\n", c.c_str());
      ok = false;
      continue;
    }
    const double mb = static_cast<double>(fs::file_size(drawing)) / (1024.0 * 1024.0);
    std::printf("%s: %.1f MB (memory target %.1f MB)\n", c.c_str(), mb, 4 * mb + 50);
    const TRun built = Measure(BRENVOLT_EXE, dir / "built", drawing, runs);
    Report("built", built);
    ok = ok && built.Ok;
    if (!baseline.empty()) Report("baseline", Measure(baseline, dir / "baseline", drawing, runs));
    std::fflush(stdout);
  }
  fs::remove_all(dir);
  return ok ? 0 : 1;
}
