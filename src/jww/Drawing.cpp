// The drawing's lifecycle and the file test.
#include <cstring>

#include "jww/Drawing.h"
#include "vcl/Files.h"

namespace jww {

TJwwData::TJwwData() { Reset(); }

TJwwData::~TJwwData() { Clear(); }

void TJwwData::Reset() {
  WriteOptions = 0;
  WriteShift = {};
  WriteEntries = nullptr;
  Header = TEntJwwHeader{};
  // Assigning empty vectors frees their storage, not only their contents.
  LayerGroups = {};
  Layers = {};
  PenSettings = {};
  LineTypes = {};
  RandomLines = {};
  DoubleLineTypes = {};
  ColorsEx = {};
  LineTypesEx = {};
  TextSizes = {};
  EntityOrder = {};
  Lines = {};
  Arcs = {};
  Points = {};
  Texts = {};
  Dimensions = {};
  Solids = {};
  BlockInserts = {};
  LineCount = ArcCount = PointCount = TextCount = 0;
  DimensionCount = SolidCount = BlockInsertCount = 0;
  // The tree views the definitions' names: empty it first.
  BlockTree = {};
  BlockTreeCount = 0;
  BlockDefs = {};
  BlockDefListCount = 0;
  UsedBlockDefCount = 0;
}

void TJwwData::Clear() {
  // The definitions own their arrays; dropping BlockDefs in Reset frees every
  // one of them, also any beyond BlockDefListCount.
  Reset();
}

void TJwwData::SetWriteOptions(int32_t Options) {
  WriteOptions = (Options >= 0 && Options <= 15) ? Options : 0;
}

TJwwData::TFileKind TJwwData::FileKind(const std::string& FileName) {
  vcl::TFile f;
  if (!f.Open(FileName, vcl::TFile::TMode::Read)) return TFileKind::Unreadable;
  char sig[8];
  size_t got = 0;
  while (got < sizeof sig) {
    const int64_t n = f.Read(sig + got, sizeof sig - got);
    if (n < 0) return TFileKind::Unreadable;
    if (n == 0) return TFileKind::NotADrawing;
    got += static_cast<size_t>(n);
  }
  return std::memcmp(sig, "JwwData.", 8) == 0 ? TFileKind::Drawing : TFileKind::NotADrawing;
}

}  // namespace jww
