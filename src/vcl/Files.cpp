// What the two platform halves of the file layer share: files written whole
// or not at all (the halves give the file, the rename and the tests of a
// name; the steps are the same everywhere).
#include <cstdio>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "vcl/Encoding.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace vcl {

namespace {

// The name of a temporary file beside Path, never longer than Path's own
// file name in characters, and so in the bytes or units of any form the
// platform names files in (a Shift-JIS character is one UTF-16 unit and one
// to three UTF-8 bytes, each character put in here one of each): whenever
// the final name fits the file system's limits, of a name or of a whole
// path, this one does too. It is ".~", the first characters of the file
// name less ten, and eight hexadecimal digits (fewer for a name shorter
// than ten characters). Beginning with a dot it is never a device's name;
// ending in a digit it never ends in ".jww" or ".dat", so no run takes it
// for a drawing or a settings file.
std::string TemporaryName(const std::string& Path, uint32_t Random) {
  const size_t nameStart = ExtractFilePath(Path).size();
  std::vector<size_t> starts;  // byte position of each character of the file name
  for (size_t i = nameStart; i < Path.size(); i += IsCp932LeadByte(static_cast<unsigned char>(Path[i])) ? 2 : 1)
    starts.push_back(i);
  const size_t n = starts.size();
  const size_t kept = n > 10 ? n - 10 : 0;
  const int digits = n >= 10 ? 8 : n > 3 ? static_cast<int>(n) - 2 : 1;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Random));
  const size_t keptEnd = kept > 0 ? starts[kept] : nameStart;
  return Path.substr(0, nameStart) + ".~" + Path.substr(nameStart, keptEnd - nameStart) + (hex + 8 - digits);
}

// Creates a new file beside Path under TemporaryName, never through an
// existing file or link.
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
    TempName = TemporaryName(Path, static_cast<uint32_t>(random()));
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

TReplaceOutcome ReplaceFile(const std::string& Path, const std::function<bool(TFile&)>& Write, bool KeepReadOnly) {
  if (HoldsNonFile(Path)) return {TReplaceResult::Kept, "その名前はフォルダ、パイプまたは装置です"};
  if (KeepReadOnly && IsReadOnlyFile(Path)) return {TReplaceResult::Kept, "書き込みが禁止されています"};
  TTemporary temp;
  if (!CreateTemporaryBeside(Path, temp.File, temp.Name)) return {TReplaceResult::Kept, temp.File.Error()};
  const bool written = Write(temp.File);
  const bool closed = temp.File.Close();
  if (!written || !closed) return {TReplaceResult::Failed, temp.File.Error()};
  TFileResult renamed = RenameFileReplacing(temp.Name, Path);
  if (!renamed) return {TReplaceResult::Kept, std::move(renamed.Reason)};
  temp.Name.clear();
  return {TReplaceResult::Replaced, {}};
}

TReplaceOutcome ReplaceFile(const std::string& Path, const std::string& Content, bool KeepReadOnly) {
  return ReplaceFile(
      Path, [&Content](TFile& F) { return F.Write(Content.data(), Content.size()); }, KeepReadOnly);
}

}  // namespace vcl
