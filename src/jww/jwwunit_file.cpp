// Loading a drawing from a file and saving it. The reader and writer raise
// on the first failure; these two drivers catch it and report a Boolean.
#include <new>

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
  bool ok = false;
  // Memory that runs out also in the reader's buffer or in the block usage
  // of what was read fails the load like a damaged drawing.
  try {
    TBinaryReader reader(f);
    ok = LoadFromReader(reader);
  } catch (const std::bad_alloc&) {
  }
  f.Close();
  return ok;
}

void TJwwData::SaveToWriter(TBinaryWriter& Writer, int32_t Version) {
  Header.Signature = "JwwData.";
  WriteHeader(Writer, Version);
  WriteObjects(Writer, Version);
  Writer.Flush();
}

bool TJwwData::SaveToFile(const std::string& FileName, int32_t Version) {
  Header.Signature = "JwwData.";
  // Written under a new name and renamed over FileName only when complete,
  // so that a run ended while saving never leaves a partial drawing under
  // the name, and a failed save leaves an earlier file of that name as it
  // was.
  const vcl::TReplaceResult r = vcl::ReplaceFile(FileName, [&](vcl::TFile& f) {
    try {
      TBinaryWriter writer(f);
      SaveToWriter(writer, Version);
      return true;
    } catch (const EJwwWriteError&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
  });
  return r == vcl::TReplaceResult::Replaced;
}

}  // namespace jww
