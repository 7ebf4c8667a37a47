// Loading a drawing from a file and saving it. The reader and writer raise
// on the first failure; these two drivers catch it and report a Boolean.
#include <cstdio>
#include <ctime>
#include <new>
#include <random>

#include "jww/BinaryStream.h"
#include "jww/jwwformat.h"
#include "jww/jwwunit.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace jww {

bool TJwwData::LoadFromReader(TBinaryReader& Reader) {
  Reset();
  bool ok = false;
  try {
    ReadHeader(Reader);
    if (Header.Version < kMinReadVersion) return false;
    ReadObjects(Reader);
    ok = true;
  } catch (const EJwwReadError&) {
  } catch (const std::bad_alloc&) {
  }
  // Also after a failure: the block usage of what was read.
  BuildBlockTree();
  return ok;
}

bool TJwwData::LoadFromFile(const std::string& FileName) {
  Reset();
  vcl::TFile f;
  if (!f.Open(FileName, vcl::TFile::TMode::Read)) return false;
  TBinaryReader reader(f);
  const bool ok = LoadFromReader(reader);
  f.Close();
  return ok;
}

void TJwwData::SaveToWriter(TBinaryWriter& Writer, int32_t Version) {
  Header.Signature = "JwwData.";
  WriteHeader(Writer, Version);
  WriteObjects(Writer, Version);
  Writer.Flush();
}

namespace {

// Creates a new file beside FileName, under a name of its own that no run
// takes for a drawing (it does not end in ".jww"); never through an existing
// file or link.
bool CreateTemporaryBeside(const std::string& FileName, vcl::TFile& File, std::string& TempName) {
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
    TempName = FileName + suffix;
    if (File.Open(TempName, vcl::TFile::TMode::CreateNew)) return true;
    // Only a name taken already is worth another try.
    if (!vcl::FileExists(TempName) && !vcl::DirectoryExists(TempName)) break;
  }
  TempName.clear();
  return false;
}

}  // namespace

bool TJwwData::SaveToFile(const std::string& FileName, int32_t Version) {
  Header.Signature = "JwwData.";
  // Written under a new name and renamed over FileName only when complete,
  // so that a run ended while saving never leaves a partial drawing under
  // the name, and a failed save leaves an earlier file of that name as it
  // was.
  vcl::TFile f;
  std::string temp;
  if (!CreateTemporaryBeside(FileName, f, temp)) return false;
  bool ok = false;
  try {
    TBinaryWriter writer(f);
    SaveToWriter(writer, Version);
    ok = true;
  } catch (const EJwwWriteError&) {
  } catch (const std::bad_alloc&) {
  } catch (...) {
    f.Close();
    vcl::DeleteFile(temp);
    throw;
  }
  if (!f.Close()) ok = false;
  if (ok) ok = vcl::RenameFileReplacing(temp, FileName);
  if (!ok) vcl::DeleteFile(temp);
  return ok;
}

}  // namespace jww
