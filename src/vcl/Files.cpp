// What the two platform halves of the file layer share: files written whole
// or not at all (the halves give the file, the rename and the tests of a
// name; the steps are the same everywhere), and a file read whole.
#include <cstdio>
#include <ctime>
#include <random>

#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// Creates a new file beside Path under a name of its own that no run takes
// for a drawing or a settings file (it does not end in ".jww" or ".dat");
// never through an existing file or link.
bool CreateTemporaryBeside(const std::string& Path, TFile& File, std::string& TempName) {
  static std::mt19937 random = [] {
    uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
    try {
      seed ^= std::random_device{}();
    } catch (...) {
    }
    return std::mt19937(seed);
  }();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".~%08x", static_cast<unsigned>(random()));
    TempName = Path + suffix;
    if (File.Open(TempName, TFile::TMode::CreateNew)) return true;
    // Only a name taken already is worth another try.
    if (!NameTaken(TempName)) break;
  }
  TempName.clear();
  return false;
}

// Removes the temporary file unless it took the name.
struct TTemporary {
  TFile File;
  std::string Name;
  ~TTemporary() {
    if (Name.empty()) return;
    File.Close();
    DeleteFile(Name);
  }
};

}  // namespace

TReplaceResult ReplaceFile(const std::string& Path, const std::function<bool(TFile&)>& Write, bool KeepReadOnly) {
  if (HoldsNonFile(Path)) {
    detail::NoteFileError(0, "その名前はフォルダ、パイプまたは装置です");
    return TReplaceResult::Kept;
  }
  if (KeepReadOnly && IsReadOnlyFile(Path)) {
    detail::NoteFileError(0, "書き込みが禁止されています");
    return TReplaceResult::Kept;
  }
  TTemporary temp;
  if (!CreateTemporaryBeside(Path, temp.File, temp.Name)) return TReplaceResult::Kept;
  const bool written = Write(temp.File);
  const bool closed = temp.File.Close();
  if (!written || !closed) return TReplaceResult::Failed;
  if (!RenameFileReplacing(temp.Name, Path)) return TReplaceResult::Kept;
  temp.Name.clear();
  return TReplaceResult::Replaced;
}

TReplaceResult ReplaceFile(const std::string& Path, const std::string& Content, bool KeepReadOnly) {
  return ReplaceFile(
      Path, [&Content](TFile& F) { return F.Write(Content.data(), Content.size()); }, KeepReadOnly);
}

bool ReadWholeFile(const std::string& Path, std::string& Content) {
  Content.clear();
  TFile f;
  if (!f.Open(Path, TFile::TMode::Read)) return false;
  char block[65536];
  for (;;) {
    const int64_t n = f.Read(block, sizeof block);
    if (n < 0) return false;
    if (n == 0) break;
    Content.append(block, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace vcl
