// The JWW header: its layout for every version from 220 on, and the archive
// string that every string of the file uses.
#include <algorithm>
#include <cstdlib>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "jww/TextNumbers.h"

namespace jww {

namespace {

// A drawing that was never loaded has empty tables; the writer then writes
// zero entries rather than indexing past them.
template <class T>
const T& Entry(const std::vector<T>& Table, size_t I) {
  // Each type T has one function-local static that lives for the whole program, so the reference
  // stays valid after return.
  static const T zero{};
  return I < Table.size() ? Table[I] : zero;
}

template <class T>
void SizeTable(std::vector<T>& Table, size_t N) {
  // assign throws away earlier contents, so a second ReadHeader starts from zero entries. The
  // extended tables stay zero for files before version 420.
  Table.assign(N, T{});
}

// Raw values above -101 pass through with Flag false. Otherwise Flag is set: -450 gives 400 - 450
// = -50, -250 gives 250 - 200 = 50, and -101 or -350 give -100. The negation is done in 64 bits so
// that the smallest int32 cannot overflow.
int32_t DecodeMaxDrawWidth(int32_t Raw, bool& Flag) {
  Flag = false;
  if (Raw > -101) return Raw;
  Flag = true;
  const int64_t mag = -static_cast<int64_t>(Raw);
  if (Raw >= -500 && Raw <= -401) return static_cast<int32_t>(400 - mag);
  if (Raw >= -300 && Raw <= -201) return static_cast<int32_t>(mag - 200);
  return -100;
}

// The sizes 44, 104, 136 and 144 step up at 223, 225 and 230, the same tests under which
// ReadHeader and WriteHeader add fields to this block.
size_t SettingsBlockSize(int32_t Version) {
  if (Version >= 230) return 144;
  if (Version >= 225) return 136;
  if (Version >= 223) return 104;
  return 44;
}

int32_t ClampInt(int32_t V, int32_t Lo, int32_t Hi) { return V < Lo ? Lo : (V > Hi ? Hi : V); }

// Anything outside 0..0xFFFFFF, negatives included, is written as 0.
int32_t ValidRgb(int32_t C) { return (C >= 0 && C <= 0xFFFFFF) ? C : 0; }

// A name counts as blank when RemoveSpaces leaves nothing, so an all-space name is replaced just
// like an empty one.
bool IsBlank(std::string_view S) { return RemoveSpaces(S).empty(); }

// Extended line types 17..32 of a pattern type other than these are written
// as a plain dashed line.
bool IsKeptPatternType(int32_t T) { return T == 2 || T == 4 || T == 6 || T == 8; }

}  // namespace

// ---------------------------------------------------------------------------
// Archive strings.

std::string TJwwData::ReadCString(TBinaryReader& File) {
  // A one-byte length below 0xFF is the length itself. 0xFF means a two-byte length follows, so a
  // U16 of 300 after it reads 300 bytes.
  size_t n = File.U8();
  if (n == 0xFF) {
    n = File.U16();
    // Jw_cad's Unicode builds mark a UTF-16 string so; every text here is
    // Shift-JIS, and no such drawing can be read or written truthfully.
    if (n == kUnicodeStringMark) throw EJwwReadError(TJwwFault::UnicodeText);
  }
  // The count is given explicitly, so embedded zero bytes are kept. std::string copies the bytes,
  // so the result does not depend on the reader's buffer.
  const uint8_t* p = File.Take(n);
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Control characters are removed after reading, so the in-memory name can be shorter than its
// length in the file.
std::string TJwwData::ReadCleanString(TBinaryReader& File) {
  return RemoveControlChars(ReadCString(File));
}

// Mirrors ReadCString. A length of 254 takes one byte. A length of 255 needs the escape, since a
// lone 0xFF byte would be read as the marker. Longer texts up to 65533 use 0xFF plus a U16, and
// anything longer throws before a byte is written.
void TJwwData::WriteCString(TBinaryWriter& File, std::string_view S) {
  const size_t n = S.size();
  if (n < 0xFF) {
    File.U8(static_cast<uint8_t>(n));
  } else if (n <= kMaxArchiveStringLength) {
    File.U8(0xFF);
    File.U16(static_cast<uint16_t>(n));
  } else {
    throw EJwwWriteError(TJwwFault::TooLongText);
  }
  File.Bytes(S);
}

// ---------------------------------------------------------------------------
// Reading.

void TJwwData::SizeHeaderTables() {
  // The counts match the loops of ReadHeader and WriteHeader: 16 groups of 16 layers give 256
  // layers. ReadHeader indexes these tables directly, so sizing has to come first.
  SizeTable(LayerGroups, 16);
  SizeTable(Layers, 256);
  SizeTable(PenSettings, 10);
  SizeTable(LineTypes, 8);
  SizeTable(RandomLines, 5);
  SizeTable(DoubleLineTypes, 4);
  SizeTable(TextSizes, 10);
  SizeTable(ColorsEx, 257);
  SizeTable(LineTypesEx, 33);
}

void TJwwData::ReadHeader(TBinaryReader& File) {
  SizeHeaderTables();

  TEntJwwHeader& h = Header;
  const uint8_t* sig = File.Take(8);
  h.Signature.assign(reinterpret_cast<const char*>(sig), 8);
  h.Version = File.I32();
  const int32_t v = h.Version;
  // Below version 220 only the signature and version are read. The rest of Header is left as it
  // was, and the tables keep their freshly zeroed entries.
  if (v < kMinReadVersion) return;

  h.Memo = ReadCString(File);
  h.PaperSize = File.I32();
  h.WriteLayerGroup = File.I32();

  for (int g = 0; g < 16; ++g) {
    // 148 bytes per group: 4 + 4 + 8 + 4 = 20 for the group, plus 16 layers of 8 bytes = 128.
    TFieldCursor c = File.Fields(148);
    TEntJwwLayerGroup& lg = LayerGroups[g];
    lg.State = c.I32();
    lg.WriteLayer = c.I32();
    lg.Scale = c.F64();
    lg.Protect = c.I32();
    for (int l = 0; l < 16; ++l) {
      TEntJwwLayer& ly = Layers[g * 16 + l];
      ly.State = c.I32();
      ly.Protect = c.I32();
    }
  }
  // These 56 bytes are not kept; WriteHeader writes zeros in their place.
  File.Skip(56);

  {
    TFieldCursor c = File.Fields(28);
    for (auto& s : h.DimensionSettings) s = c.I32();
    c.Skip(4);
    h.MaxDrawWidthRaw = c.I32();
    // The raw code is kept alongside the decoded width, and WriteHeader writes the raw code back.
    h.MaxDrawWidth = DecodeMaxDrawWidth(h.MaxDrawWidthRaw, h.MaxDrawWidthFlag);
  }
  {
    // 72 bytes = three doubles (24) + two ints (8) + five doubles (40).
    TFieldCursor c = File.Fields(72);
    h.PrintOriginX = c.F64();
    h.PrintOriginY = c.F64();
    h.PrintScale = c.F64();
    h.PrintSetting = c.I32();
    h.GridMode = c.I32();
    h.GridMinDots = c.F64();
    h.GridPitchX = c.F64();
    h.GridPitchY = c.F64();
    h.GridOriginX = c.F64();
    h.GridOriginY = c.F64();
  }

  // These are variable-length strings, not fixed blocks: all 256 layer names come first, then the
  // 16 group names.
  for (auto& ly : Layers) ly.Name = ReadCleanString(File);
  for (auto& lg : LayerGroups) lg.Name = ReadCleanString(File);

  {
    const bool sky = v >= kSkyMapVersion;
    // 28 bytes = 8 + 8 + 4 + 8; the sky-map form adds two doubles for 44.
    TFieldCursor c = File.Fields(sky ? 44 : 28);
    h.ShadowLevel = c.F64();
    h.ShadowLatitude = c.F64();
    h.ShadowHours = c.I32();
    h.WallShadowLevel = c.F64();
    if (sky) {
      h.SkyMapLevel = c.F64();
      h.SkyMapRadius = c.F64();
    }
  }
  {
    TFieldCursor c = File.Fields(52);
    h.Unit25D = c.I32();
    h.ViewScale = c.F64();
    h.ViewOriginX = c.F64();
    h.ViewOriginY = c.F64();
    h.RangeScale = c.F64();
    h.RangeOriginX = c.F64();
    h.RangeOriginY = c.F64();
  }
  // 280 bytes = 8 slots of 28 (three doubles and an int) plus two extras of 28. The older 96-byte
  // form holds 4 slots of 24, and slots 4 to 7, ZoomGroups and both extras are not read.
  if (v >= kEightZoomsVersion) {
    TFieldCursor c = File.Fields(280);
    for (int s = 0; s < 8; ++s) {
      h.ZoomScales[s] = c.F64();
      h.ZoomOriginsX[s] = c.F64();
      h.ZoomOriginsY[s] = c.F64();
      h.ZoomGroups[s] = c.I32();
    }
    for (TEntJwwZoomExtra* z : {&h.ZoomExtra1, &h.ZoomExtra2}) {
      z->Value1 = c.F64();
      z->Value2 = c.F64();
      z->Value3 = c.F64();
      z->Value4 = c.I32();
    }
  } else {
    TFieldCursor c = File.Fields(96);
    for (int s = 0; s < 4; ++s) {
      h.ZoomScales[s] = c.F64();
      h.ZoomOriginsX[s] = c.F64();
      h.ZoomOriginsY[s] = c.F64();
    }
  }

  {
    TFieldCursor c = File.Fields(168);
    for (auto& s : h.ParallelSpacings) s = c.F64();
    h.ParallelEnd = c.F64();
    for (auto& p : PenSettings) {
      p.ScreenColor = c.I32();
      p.ScreenWidth = c.I32();
    }
  }
  {
    // 160 bytes = 10 pens of 4 + 4 + 8.
    TFieldCursor c = File.Fields(160);
    for (auto& p : PenSettings) {
      p.PrinterColor = c.I32();
      p.PrinterWidth = c.I32();
      p.PointRadius = c.F64();
    }
  }
  {
    TFieldCursor c = File.Fields(128);
    for (auto& t : LineTypes) {
      t.Pattern = c.I32();
      t.UnitDots = c.I32();
      t.Pitch = c.I32();
      t.PrinterPitch = c.I32();
    }
  }
  {
    // 164 bytes = 5 random lines of 20 plus 4 double-line types of 16.
    TFieldCursor c = File.Fields(164);
    for (auto& r : RandomLines) {
      r.Pattern = c.I32();
      r.Amplitude = c.I32();
      r.Pitch = c.I32();
      r.PrinterAmplitude = c.I32();
      r.PrinterPitch = c.I32();
    }
    for (auto& t : DoubleLineTypes) {
      t.Pattern = c.I32();
      t.UnitDots = c.I32();
      t.Pitch = c.I32();
      t.PrinterPitch = c.I32();
    }
  }
  {
    TFieldCursor c = File.Fields(SettingsBlockSize(v));
    for (auto& s : h.DrawPrintSwitches) s = c.I32();
    const int32_t packed = c.I32();
    // Division truncates toward zero, so 23 splits into 2 and 3, and -23 into -2 and -3.
    h.PackedSettingTens = packed / 10;
    h.PackedSettingUnits = packed % 10;
    if (v >= 223) {
      h.DrawTime = c.I32();
      for (auto& i : h.Extra223.Ints) i = c.I32();
      for (auto& d : h.Extra223.Values) d = c.F64();
    }
    if (v >= 225) {
      for (auto& d : h.Extra225) d = c.F64();
    }
    if (v >= 230) {
      for (auto& i : h.Extra230) i = c.I32();
    }
  }

  if (v >= kSxfVersion) {
    // The order is fixed: every colour's 8-byte screen pair first, then each colour's name
    // followed by its 16-byte printer fields; the line types follow the same pattern.
    for (auto& e : ColorsEx) {
      TFieldCursor c = File.Fields(8);
      e.ScreenColor = c.I32();
      e.ScreenWidth = c.I32();
    }
    for (auto& e : ColorsEx) {
      e.Name = ReadCleanString(File);
      TFieldCursor c = File.Fields(16);
      e.PrinterColor = c.I32();
      e.PrinterWidth = c.I32();
      e.PointRadius = c.F64();
    }
    for (auto& e : LineTypesEx) {
      TFieldCursor c = File.Fields(16);
      e.Pattern = c.I32();
      e.UnitDots = c.I32();
      e.Pitch = c.I32();
      e.PrinterPitch = c.I32();
    }
    for (auto& e : LineTypesEx) {
      e.Name = ReadCleanString(File);
      TFieldCursor c = File.Fields(84);
      e.PatternType = c.I32();
      for (auto& p : e.Params) p = c.F64();
    }
  }

  {
    // 280 bytes = 10 text sizes of three doubles and an int.
    TFieldCursor c = File.Fields(280);
    for (auto& t : TextSizes) {
      t.SizeX = c.F64();
      t.SizeY = c.F64();
      t.Spacing = c.F64();
      t.Color = c.I32();
    }
  }
  {
    // 100 bytes = 24 + 8 + 16 + 4 + 48, for the doubles and ints in the order read.
    TFieldCursor c = File.Fields(100);
    TEntJwwTextSettings& t = h.TextSettings;
    t.Value1 = c.F64();
    t.Value2 = c.F64();
    t.Value3 = c.F64();
    t.Value4 = c.I32();
    t.Value5 = c.I32();
    t.Value6 = c.F64();
    t.Value7 = c.F64();
    t.Value8 = c.I32();
    t.Value9 = c.F64();
    t.Value10 = c.F64();
    t.Value11 = c.F64();
    t.Value12 = c.F64();
    t.Value13 = c.F64();
    t.Value14 = c.F64();
  }
}

// ---------------------------------------------------------------------------
// Writing.

void TJwwData::WriteHeader(TBinaryWriter& File, int32_t TargetVersion) const {
  // Writes the blocks in ReadHeader's order, laid out for the target version and not for
  // Header.Version. Values out of range are clamped or replaced, so a read followed by a write can
  // differ byte for byte.
  const TEntJwwHeader& h = Header;
  const int32_t v = TargetVersion;

  char sig[8];
  FillBytes(sig, sizeof sig, 0, sizeof sig);
  CopyToChars(sig, sizeof sig, h.Signature, sizeof sig);
  File.Bytes(sig, sizeof sig);
  File.I32(v);
  WriteCString(File, h.Memo);
  File.I32(h.PaperSize);
  File.I32(h.WriteLayerGroup);

  for (int g = 0; g < 16; ++g) {
    TFieldWriter w(File.Put(148));
    const TEntJwwLayerGroup& lg = Entry(LayerGroups, g);
    w.I32(lg.State);
    w.I32(lg.WriteLayer);
    w.F64(lg.Scale);
    w.I32(lg.Protect);
    for (int l = 0; l < 16; ++l) {
      const TEntJwwLayer& ly = Entry(Layers, g * 16 + l);
      w.I32(ly.State);
      w.I32(ly.Protect);
    }
  }
  File.Zeros(56);

  {
    // The raw code is written, not the decoded width: -450 stays -450 for target 700 but becomes
    // -101 for target 420.
    TFieldWriter w(File.Put(28));
    for (int32_t s : h.DimensionSettings) w.I32(s);
    w.I32(0);
    // Versions up to 420 know no width code below -101.
    w.I32(v <= 420 && h.MaxDrawWidthRaw < -101 ? -101 : h.MaxDrawWidthRaw);
  }
  {
    TFieldWriter w(File.Put(72));
    w.F64(h.PrintOriginX);
    w.F64(h.PrintOriginY);
    w.F64(h.PrintScale);
    w.I32(h.PrintSetting);
    w.I32(h.GridMode);
    w.F64(h.GridMinDots);
    w.F64(h.GridPitchX);
    w.F64(h.GridPitchY);
    w.F64(h.GridOriginX);
    w.F64(h.GridOriginY);
  }

  // Names are written after RemoveCaretM; Entry yields empty names for a drawing whose tables were
  // never sized.
  for (int i = 0; i < 256; ++i) WriteCString(File, RemoveCaretM(Entry(Layers, i).Name));
  for (int i = 0; i < 16; ++i) WriteCString(File, RemoveCaretM(Entry(LayerGroups, i).Name));

  {
    const bool sky = v >= kSkyMapVersion;
    TFieldWriter w(File.Put(sky ? 44 : 28));
    w.F64(h.ShadowLevel);
    w.F64(h.ShadowLatitude);
    w.I32(h.ShadowHours);
    w.F64(h.WallShadowLevel);
    if (sky) {
      w.F64(h.SkyMapLevel);
      w.F64(h.SkyMapRadius);
    }
  }
  {
    TFieldWriter w(File.Put(52));
    w.I32(h.Unit25D);
    w.F64(h.ViewScale);
    w.F64(h.ViewOriginX);
    w.F64(h.ViewOriginY);
    w.F64(h.RangeScale);
    w.F64(h.RangeOriginX);
    w.F64(h.RangeOriginY);
  }
  // Targets before 300 get only the first four zoom slots; the rest are dropped.
  if (v >= kEightZoomsVersion) {
    TFieldWriter w(File.Put(280));
    for (int s = 0; s < 8; ++s) {
      w.F64(h.ZoomScales[s]);
      w.F64(h.ZoomOriginsX[s]);
      w.F64(h.ZoomOriginsY[s]);
      w.I32(h.ZoomGroups[s]);
    }
    for (const TEntJwwZoomExtra* z : {&h.ZoomExtra1, &h.ZoomExtra2}) {
      w.F64(z->Value1);
      w.F64(z->Value2);
      w.F64(z->Value3);
      w.I32(z->Value4);
    }
  } else {
    TFieldWriter w(File.Put(96));
    for (int s = 0; s < 4; ++s) {
      w.F64(h.ZoomScales[s]);
      w.F64(h.ZoomOriginsX[s]);
      w.F64(h.ZoomOriginsY[s]);
    }
  }

  {
    TFieldWriter w(File.Put(168));
    for (double s : h.ParallelSpacings) w.F64(s);
    w.F64(h.ParallelEnd);
    for (int i = 0; i < 10; ++i) {
      const TEntJwwPenSetting& p = Entry(PenSettings, i);
      // Screen widths are clamped to 1..16, so 0 becomes 1 and 40 becomes 16.
      w.I32(ValidRgb(p.ScreenColor));
      w.I32(ClampInt(p.ScreenWidth, 1, 16));
    }
  }
  {
    TFieldWriter w(File.Put(160));
    for (int i = 0; i < 10; ++i) {
      const TEntJwwPenSetting& p = Entry(PenSettings, i);
      w.I32(i == 0 ? 0xFFFFFF : ValidRgb(p.PrinterColor));  // the background prints white
      // Printer widths are clamped to 1..500 and point radii to 0.1..10. A NaN radius fails both
      // tests and is written unchanged.
      w.I32(ClampInt(p.PrinterWidth, 1, 500));
      double r = p.PointRadius;
      if (r < 0.1) r = 0.1;
      if (r > 10.0) r = 10.0;
      w.F64(r);
    }
  }
  {
    TFieldWriter w(File.Put(128));
    for (int i = 0; i < 8; ++i) {
      const TEntJwwLineType& t = Entry(LineTypes, i);
      w.I32(t.Pattern);
      w.I32(t.UnitDots);
      w.I32(t.Pitch);
      w.I32(t.PrinterPitch);
    }
  }
  {
    TFieldWriter w(File.Put(164));
    for (int i = 0; i < 5; ++i) {
      const TEntJwwRandomLine& r = Entry(RandomLines, i);
      w.I32(r.Pattern);
      w.I32(r.Amplitude);
      w.I32(r.Pitch);
      w.I32(r.PrinterAmplitude);
      w.I32(r.PrinterPitch);
    }
    for (int i = 0; i < 4; ++i) {
      const TEntJwwDoubleLineType& t = Entry(DoubleLineTypes, i);
      w.I32(t.Pattern);
      w.I32(t.UnitDots);
      w.I32(t.Pitch);
      w.I32(t.PrinterPitch);
    }
  }
  {
    TFieldWriter w(File.Put(SettingsBlockSize(v)));
    for (int32_t s : h.DrawPrintSwitches) w.I32(s);
    // Before 600 the tens digit is dropped: tens 2 and units 3 are written as 3. From 600 on, tens
    // 0 becomes 1, giving 13. The sum is formed in 64 bits and then narrowed.
    int32_t packed = h.PackedSettingUnits;
    if (v >= 600) {
      // From 600 on the tens digit is always present, at least 1.
      const int64_t tens = h.PackedSettingTens > 0 ? h.PackedSettingTens : 1;
      packed = static_cast<int32_t>(static_cast<int64_t>(h.PackedSettingUnits) + tens * 10);
    }
    w.I32(packed);
    if (v >= 223) {
      w.I32(h.DrawTime);
      for (int32_t i : h.Extra223.Ints) w.I32(i);
      for (double d : h.Extra223.Values) w.F64(d);
    }
    if (v >= 225) {
      for (double d : h.Extra225) w.F64(d);
    }
    if (v >= 230) {
      for (int32_t i : h.Extra230) w.I32(i);
    }
  }

  // Targets before 420 get none of the extended colours or line types, so these tables are
  // dropped.
  if (v >= kSxfVersion) {
    for (int i = 0; i < 257; ++i) {
      const TEntJwwColorExNo& e = Entry(ColorsEx, i);
      TFieldWriter w(File.Put(8));
      w.I32(e.ScreenColor);
      w.I32(e.ScreenWidth);
    }
    for (int i = 0; i < 257; ++i) {
      const TEntJwwColorExNo& e = Entry(ColorsEx, i);
      std::string name = RemoveCaretM(e.Name);
      // A blank name becomes "Color_" followed by the index as text.
      if (IsBlank(name)) name = "Color_" + IntToText(i);
      WriteCString(File, name);
      TFieldWriter w(File.Put(16));
      // Colours 0 to 16 write PrinterColor here; colours above 16 write ScreenColor in this slot.
      w.I32(i > 16 ? e.ScreenColor : e.PrinterColor);
      w.I32(e.PrinterWidth);
      w.F64(e.PointRadius);
    }
    for (int i = 0; i < 33; ++i) {
      const TEntJwwLineTypeExNo& e = Entry(LineTypesEx, i);
      TFieldWriter w(File.Put(16));
      if (i > 16 && !IsKeptPatternType(e.PatternType)) {
        w.I32(static_cast<int32_t>(0xC3C3C3C3u));
        w.I32(8);
        w.I32(1);
        w.I32(8);
      } else {
        // Kept entries write a Pattern of 0 as -1; any other pattern passes through.
        w.I32(e.Pattern == 0 ? -1 : e.Pattern);
        w.I32(e.UnitDots);
        w.I32(e.Pitch);
        w.I32(e.PrinterPitch);
      }
    }
    for (int i = 0; i < 33; ++i) {
      const TEntJwwLineTypeExNo& e = Entry(LineTypesEx, i);
      // The same test as the pattern loop, so an entry replaced there also loses its name and
      // parameters. It gets "LType_" plus its index and a fixed 84-byte body of 4 + 8 + 8 + 64.
      const bool replaced = i > 16 && !IsKeptPatternType(e.PatternType);
      std::string name = replaced ? std::string() : RemoveCaretM(e.Name);
      if (IsBlank(name)) name = "LType_" + IntToText(i);
      WriteCString(File, name);
      TFieldWriter w(File.Put(84));
      if (replaced) {
        w.I32(2);
        w.F64(1.0);
        w.F64(1.0);
        w.Zeros(64);
      } else {
        w.I32(e.PatternType);
        for (double p : e.Params) w.F64(p);
      }
    }
  }

  {
    // 280 bytes, the same layout of ten sizes that ReadHeader reads.
    TFieldWriter w(File.Put(280));
    for (int i = 0; i < 10; ++i) {
      const TEntJwwTextSize& t = Entry(TextSizes, i);
      w.F64(t.SizeX);
      w.F64(t.SizeY);
      w.F64(t.Spacing);
      w.I32(t.Color);
    }
  }
  {
    TFieldWriter w(File.Put(100));
    const TEntJwwTextSettings& t = h.TextSettings;
    w.F64(t.Value1);
    w.F64(t.Value2);
    w.F64(t.Value3);
    w.I32(t.Value4);
    w.I32(t.Value5);
    w.F64(t.Value6);
    w.F64(t.Value7);
    w.I32(t.Value8);
    w.F64(t.Value9);
    w.F64(t.Value10);
    w.F64(t.Value11);
    w.F64(t.Value12);
    w.F64(t.Value13);
    w.F64(t.Value14);
  }
}

}  // namespace jww
