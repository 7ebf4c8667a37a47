/*
 * Hand-assembles JWW file bytes for tests, field by field in file order, plus fixtures that give
 * every header value a distinct number. Every writer appends to the one string Out through U8,
 * whose little-endian compositions build strings, counts and doubles. Header walks the header
 * blocks in their fixed order, with some blocks present only from a given version. Object writers
 * first call ClassTag, which numbers classes and objects in the shared ClassIndexes map and
 * MapIndex counter, so the objects' order in the output fixes their indexes. Drawing chains
 * header, entity list, block definitions and images in a fresh builder, while the fixture helpers
 * build sample drawings and round-trip them through the program's own reader and writer.
 */
#include "support/JwwBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "jww/BinaryStream.h"

namespace jwwtest {

using namespace jww;

namespace {

template <class T>
const T& At(const std::vector<T>& V, size_t I) {
  static const T zero{};
  return I < V.size() ? V[I] : zero;
}

}  // namespace

// The result is the stream's state after the write, so it is false when the file could not be
// opened or the write failed.
bool TJwwBuilder::WriteTo(const std::string& Path) const {
  std::ofstream f(Path, std::ios::binary | std::ios::trunc);
  f.write(Out.data(), static_cast<std::streamsize>(Out.size()));
  return static_cast<bool>(f);
}

TJwwBuilder& TJwwBuilder::U8(uint8_t V) {
  Out.push_back(static_cast<char>(V));
  return *this;
}

// Low byte first: 0x1234 is written as 34 12.
TJwwBuilder& TJwwBuilder::U16(uint16_t V) {
  U8(static_cast<uint8_t>(V & 0xFF));
  return U8(static_cast<uint8_t>(V >> 8));
}

// Low half first, each half again low byte first, so 0x11223344 becomes 44 33 22 11.
TJwwBuilder& TJwwBuilder::U32(uint32_t V) {
  U16(static_cast<uint16_t>(V & 0xFFFF));
  return U16(static_cast<uint16_t>(V >> 16));
}

// The double's bit pattern is copied out with memcpy and written as two 32-bit halves, low half
// first, giving the eight bytes in little-endian order.
TJwwBuilder& TJwwBuilder::F64(double V) {
  uint64_t bits;
  std::memcpy(&bits, &V, 8);
  U32(static_cast<uint32_t>(bits));
  return U32(static_cast<uint32_t>(bits >> 32));
}

TJwwBuilder& TJwwBuilder::Raw(std::string_view Bytes) {
  Out.append(Bytes);
  return *this;
}

// A length of exactly 255 takes the long form, because a first byte of 0xFF marks a 16-bit length;
// 300 characters give FF 2C 01 and then the text.
TJwwBuilder& TJwwBuilder::CString(std::string_view S) {
  if (S.size() < 255) {
    U8(static_cast<uint8_t>(S.size()));
  } else {
    U8(0xFF);
    U16(static_cast<uint16_t>(S.size()));
  }
  return Raw(S);
}

// 0xFFFF itself is the marker, so it and larger counts take the long form: 70000 gives FF FF 70 11
// 01 00.
TJwwBuilder& TJwwBuilder::Count(uint32_t N) {
  if (N < 0xFFFF) return U16(static_cast<uint16_t>(N));
  U16(0xFFFF);
  return U32(N);
}

// ---------------------------------------------------------------------------
// Header, block by block.

TJwwBuilder& TJwwBuilder::Header(const TJwwData& D) {
  const TEntJwwHeader& h = D.Header;
  // The layout follows the builder's FileVersion, not h.Version, so a header can be written in
  // another version's layout than the one it names.
  const int32_t v = FileVersion;
  std::string sig = h.Signature.empty() ? std::string("JwwData.") : h.Signature;
  // Pads with NUL bytes or cuts the signature, so exactly eight bytes are written.
  sig.resize(8, '\0');
  Raw(sig);                                  // 1
  I32(v);                                    // 2
  CString(h.Memo);                           // 3
  I32(h.PaperSize);                          // 4
  I32(h.WriteLayerGroup);                    // 5
  // Each group's four values are followed by its 16 layers' State and Protect; layer g*16+l, so
  // group 1's second layer is layer 17.
  for (int g = 0; g < 16; ++g) {             // 6
    const auto& lg = At(D.LayerGroups, g);
    I32(lg.State).I32(lg.WriteLayer).F64(lg.Scale).I32(lg.Protect);
    for (int l = 0; l < 16; ++l) I32(At(D.Layers, g * 16 + l).State).I32(At(D.Layers, g * 16 + l).Protect);
  }
  Zeros(56);                                 // 7
  for (int32_t s : h.DimensionSettings) I32(s);  // 8
  I32(0).I32(h.MaxDrawWidthRaw);
  F64(h.PrintOriginX).F64(h.PrintOriginY).F64(h.PrintScale).I32(h.PrintSetting).I32(h.GridMode);  // 9
  F64(h.GridMinDots).F64(h.GridPitchX).F64(h.GridPitchY).F64(h.GridOriginX).F64(h.GridOriginY);
  for (int i = 0; i < 256; ++i) CString(At(D.Layers, i).Name);       // 10
  for (int i = 0; i < 16; ++i) CString(At(D.LayerGroups, i).Name);   // 11
  F64(h.ShadowLevel).F64(h.ShadowLatitude).I32(h.ShadowHours).F64(h.WallShadowLevel);  // 12
  // The two sky-map values exist only from version 300, matching FillDistinctHeader.
  if (v >= 300) F64(h.SkyMapLevel).F64(h.SkyMapRadius);
  I32(h.Unit25D).F64(h.ViewScale).F64(h.ViewOriginX).F64(h.ViewOriginY);  // 13
  F64(h.RangeScale).F64(h.RangeOriginX).F64(h.RangeOriginY);
  // From 300: eight zoom slots, each with a group number, then two extra records. Before 300: four
  // slots without groups.
  if (v >= 300) {                            // 14b
    for (int s = 0; s < 8; ++s) F64(h.ZoomScales[s]).F64(h.ZoomOriginsX[s]).F64(h.ZoomOriginsY[s]).I32(h.ZoomGroups[s]);
    for (const auto* z : {&h.ZoomExtra1, &h.ZoomExtra2}) F64(z->Value1).F64(z->Value2).F64(z->Value3).I32(z->Value4);
  } else {                                   // 14a
    for (int s = 0; s < 4; ++s) F64(h.ZoomScales[s]).F64(h.ZoomOriginsX[s]).F64(h.ZoomOriginsY[s]);
  }
  for (double s : h.ParallelSpacings) F64(s);  // 15
  F64(h.ParallelEnd);
  // The screen colour and width of all ten pens form one block ahead of the printer block.
  for (int i = 0; i < 10; ++i) I32(At(D.PenSettings, i).ScreenColor).I32(At(D.PenSettings, i).ScreenWidth);
  for (int i = 0; i < 10; ++i) {             // 16
    const auto& p = At(D.PenSettings, i);
    I32(p.PrinterColor).I32(p.PrinterWidth).F64(p.PointRadius);
  }
  for (int i = 0; i < 8; ++i) {              // 17
    const auto& t = At(D.LineTypes, i);
    I32(t.Pattern).I32(t.UnitDots).I32(t.Pitch).I32(t.PrinterPitch);
  }
  for (int i = 0; i < 5; ++i) {              // 18
    const auto& r = At(D.RandomLines, i);
    I32(r.Pattern).I32(r.Amplitude).I32(r.Pitch).I32(r.PrinterAmplitude).I32(r.PrinterPitch);
  }
  for (int i = 0; i < 4; ++i) {
    const auto& t = At(D.DoubleLineTypes, i);
    I32(t.Pattern).I32(t.UnitDots).I32(t.Pitch).I32(t.PrinterPitch);
  }
  for (int32_t s : h.DrawPrintSwitches) I32(s);  // 19
  // The two digits are joined into one integer: tens 3 and units 7 give 37.
  I32(h.PackedSettingTens * 10 + h.PackedSettingUnits);
  // The version-gated extras add up: a 230 file holds the 223, 225 and 230 parts in that order.
  if (v >= 223) {
    I32(h.DrawTime);
    for (int32_t i : h.Extra223.Ints) I32(i);
    for (double d : h.Extra223.Values) F64(d);
  }
  if (v >= 225)
    for (double d : h.Extra225) F64(d);
  if (v >= 230)
    for (int32_t i : h.Extra230) I32(i);
  // The 257 colours and the 33 line types are each written in two passes: numeric values first,
  // then names with the remaining values.
  if (v >= 420) {                            // 20a..20d
    for (int i = 0; i < 257; ++i) I32(At(D.ColorsEx, i).ScreenColor).I32(At(D.ColorsEx, i).ScreenWidth);
    for (int i = 0; i < 257; ++i) {
      const auto& e = At(D.ColorsEx, i);
      CString(e.Name).I32(e.PrinterColor).I32(e.PrinterWidth).F64(e.PointRadius);
    }
    for (int i = 0; i < 33; ++i) {
      const auto& e = At(D.LineTypesEx, i);
      I32(e.Pattern).I32(e.UnitDots).I32(e.Pitch).I32(e.PrinterPitch);
    }
    for (int i = 0; i < 33; ++i) {
      const auto& e = At(D.LineTypesEx, i);
      CString(e.Name).I32(e.PatternType);
      for (double p : e.Params) F64(p);
    }
  }
  for (int i = 0; i < 10; ++i) {             // 21
    const auto& t = At(D.TextSizes, i);
    F64(t.SizeX).F64(t.SizeY).F64(t.Spacing).I32(t.Color);
  }
  const auto& t = h.TextSettings;            // 22
  F64(t.Value1).F64(t.Value2).F64(t.Value3).I32(t.Value4).I32(t.Value5).F64(t.Value6).F64(t.Value7);
  I32(t.Value8).F64(t.Value9).F64(t.Value10).F64(t.Value11).F64(t.Value12).F64(t.Value13).F64(t.Value14);
  return *this;
}

// A fresh drawing's tables sized by SizeHeaderTables, so every entry is a default and every name
// empty.
TJwwBuilder& TJwwBuilder::Header() {
  TJwwData d;
  d.SizeHeaderTables();
  return Header(d);
}

// ---------------------------------------------------------------------------
// Objects.

void TJwwBuilder::ResetClasses() {
  ClassIndexes.clear();
  MapIndex = 1;
}

// The first tag of a class writes 0xFFFF, the version as schema, the name length and the name, and
// the class takes MapIndex. Later tags refer to that index: below 0x7FFF as 0x8000 plus index,
// otherwise 0x7FFF and a 32-bit value with its top bit set. Example: first line, class 1 and
// object 2; second line, tag 0x8001 and object 3; a first arc then gets class 4.
TJwwBuilder& TJwwBuilder::ClassTag(std::string_view ClassName) {
  auto it = ClassIndexes.find(ClassName);
  if (it == ClassIndexes.end()) {
    U16(0xFFFF).U16(static_cast<uint16_t>(FileVersion)).U16(static_cast<uint16_t>(ClassName.size()));
    Raw(ClassName);
    ClassIndexes.emplace(std::string(ClassName), MapIndex++);
  } else if (it->second < 0x7FFF) {
    U16(static_cast<uint16_t>(0x8000 + it->second));
  } else {
    U16(0x7FFF).U32(0x80000000u | static_cast<uint32_t>(it->second));
  }
  // Counted even when only the tag is wanted, as the header documents for ClassTag.
  ++MapIndex;  // the object
  return *this;
}

// Not entered in ClassIndexes, so each call writes a new-class record again, and only the one
// index is taken.
TJwwBuilder& TJwwBuilder::UnknownClass(std::string_view ClassName) {
  U16(0xFFFF).U16(static_cast<uint16_t>(FileVersion)).U16(static_cast<uint16_t>(ClassName.size()));
  Raw(ClassName);
  ++MapIndex;
  return *this;
}

void TJwwBuilder::BaseFields(const TEntJwwBase& B) {
  I32(B.GroupNo).U8(B.PenStyle).U16(B.PenColor);
  // The pen width is stored only from version 351.
  if (FileVersion >= 351) U16(B.PenWidth);
  U16(B.Layer).U16(B.LayerGroup).U16(B.Flags);
}

void TJwwBuilder::LineFields(const TEntJwwLine& E) {
  BaseFields(E);
  F64(E.StartX).F64(E.StartY).F64(E.EndX).F64(E.EndY);
}

// The fixed part of a text without its two strings; Dimension writes those strings itself after
// this part.
void TJwwBuilder::TextFixed(const TEntJwwText& E) {
  BaseFields(E);
  F64(E.StartX).F64(E.StartY).F64(E.EndX).F64(E.EndY).I32(E.TextKind);
  F64(E.SizeX).F64(E.SizeY).F64(E.Spacing).F64(E.Angle);
}

TJwwBuilder& TJwwBuilder::BaseRecord(const TEntJwwBase& B) {
  BaseFields(B);
  return *this;
}

TJwwBuilder& TJwwBuilder::LineRecord(const TEntJwwLine& E) {
  LineFields(E);
  return *this;
}

TJwwBuilder& TJwwBuilder::PointRecord(const TEntJwwPoint& E) {
  BaseFields(E);
  F64(E.X).F64(E.Y).I32(E.Temporary);
  // A point with PenStyle 100 carries code, angle and scale as well.
  if (E.PenStyle == 100) I32(E.Code).F64(E.Angle).F64(E.Scale);
  return *this;
}

TJwwBuilder& TJwwBuilder::TextRecord(const TEntJwwText& E) {
  TextFixed(E);
  CString(E.FontName.View()).CString(E.Text.View());
  return *this;
}

TJwwBuilder& TJwwBuilder::Line(const TEntJwwLine& E) {
  ClassTag("CDataSen");
  return LineRecord(E);
}

TJwwBuilder& TJwwBuilder::Arc(const TEntJwwArc& E) {
  ClassTag("CDataEnko");
  BaseFields(E);
  F64(E.CenterX).F64(E.CenterY).F64(E.Radius).F64(E.StartAngle).F64(E.ArcAngle).F64(E.TiltAngle);
  return F64(E.Flatness).I32(E.FullCircle);
}

TJwwBuilder& TJwwBuilder::Point(const TEntJwwPoint& E) {
  ClassTag("CDataTen");
  return PointRecord(E);
}

TJwwBuilder& TJwwBuilder::Text(const TEntJwwText& E) {
  ClassTag("CDataMoji");
  return TextRecord(E);
}

// No class tags for the inner records: the dimension's own base fields are followed by a whole
// line record and a text record, each with its own base fields.
TJwwBuilder& TJwwBuilder::Dimension(const TEntJwwDimension& E) {
  ClassTag("CDataSunpou");
  BaseFields(E);
  LineFields(E.DimLine);
  TextFixed(E.DimText);
  CString(E.DimText.FontName.View()).CString(E.DimText.Text.View());
  // From 420, the SXF mode, two line records and four point records follow; each point adds its
  // extra fields when its PenStyle is 100.
  if (FileVersion >= 420) {
    I16(E.SxfMode);
    LineFields(E.SxfLine1);
    LineFields(E.SxfLine2);
    for (const auto* p : {&E.SxfPoint1, &E.SxfPoint2, &E.SxfPoint3, &E.SxfPoint4}) PointRecord(*p);
  }
  return *this;
}

TJwwBuilder& TJwwBuilder::Solid(const TEntJwwSolid& E) {
  ClassTag("CDataSolid");
  BaseFields(E);
  F64(E.X1).F64(E.Y1).F64(E.X2).F64(E.Y2).F64(E.X3).F64(E.Y3).F64(E.X4).F64(E.Y4);
  // Pen colour 10 marks a solid that stores its own 32-bit colour.
  if (E.PenColor == 10) I32(E.Color);
  return *this;
}

TJwwBuilder& TJwwBuilder::BlockInsert(const TEntJwwBlockInsert& E) {
  ClassTag("CDataBlock");
  BaseFields(E);
  return F64(E.X).F64(E.Y).F64(E.ScaleX).F64(E.ScaleY).F64(E.Angle).I32(E.BlockNo);
}

// R must point at the record type matching Kind; other kinds write nothing.
void TJwwBuilder::Object(int32_t Kind, const void* R) {
  switch (Kind) {
    case 1: Line(*static_cast<const TEntJwwLine*>(R)); break;
    case 2: Arc(*static_cast<const TEntJwwArc*>(R)); break;
    case 3: Point(*static_cast<const TEntJwwPoint*>(R)); break;
    case 4: Text(*static_cast<const TEntJwwText*>(R)); break;
    case 5: Dimension(*static_cast<const TEntJwwDimension*>(R)); break;
    case 6: Solid(*static_cast<const TEntJwwSolid*>(R)); break;
    case 7: BlockInsert(*static_cast<const TEntJwwBlockInsert*>(R)); break;
  }
}

template <class Order, class Source>
void TJwwBuilder::Entities(const Order& EntityOrder, int32_t EntityCount, const Source& S) {
  // Counted here, not by jww::CountedLength: the builder stays apart from the
  // reader it tests.
  const size_t n = std::min(EntityOrder.size(), static_cast<size_t>(std::max(EntityCount, 0)));
  for (size_t i = 0; i < n; ++i) {
    const TEntJwwOrderItem& o = EntityOrder[i];
    const size_t k = static_cast<size_t>(o.Index);
    switch (o.Kind) {
      case 1: Object(1, &S.Lines[k]); break;
      case 2: Object(2, &S.Arcs[k]); break;
      case 3: Object(3, &S.Points[k]); break;
      case 4: Object(4, &S.Texts[k]); break;
      case 5: Object(5, &S.Dimensions[k]); break;
      case 6: Object(6, &S.Solids[k]); break;
      case 7: Object(7, &S.BlockInserts[k]); break;
      default: break;
    }
  }
}

namespace {
// Counts the same first n entries that Entities walks, keeping only kinds 1..7, so the count
// written matches the objects that follow. Kinds {1, 9, 4} with EntityCount 5 give n = 3 and a
// count of 2.
template <class Order>
uint32_t WrittenCount(const Order& EntityOrder, int32_t EntityCount) {
  const size_t n = std::min(EntityOrder.size(), static_cast<size_t>(std::max(EntityCount, 0)));
  uint32_t c = 0;
  for (size_t i = 0; i < n; ++i) c += EntityOrder[i].Kind >= 1 && EntityOrder[i].Kind <= 7;
  return c;
}
}  // namespace

TJwwBuilder& TJwwBuilder::BlockDef(const TEntJwwBlockDef& D, bool WithEntities) {
  ClassTag("CDataList");
  // The decrement and the increment after Count cancel, so the entities written below number from
  // the same index as they would after a plain ClassTag.
  --MapIndex;  // a definition takes its index after its entity count
  BaseFields(D);
  I32(D.BlockNo).I32(D.Referenced).U32(D.TimeStamp);
  // A time stamp with its top bit set carries eight further bytes, written as zeros.
  if (D.TimeStamp & 0x80000000u) Zeros(8);
  CString(D.Name);
  // Without entities the stored EntityCount is written as it is, so a fixture can declare entities
  // that never follow.
  Count(WithEntities ? WrittenCount(D.EntityOrder, D.EntityCount) : static_cast<uint32_t>(D.EntityCount));
  ++MapIndex;
  if (WithEntities) Entities(D.EntityOrder, D.EntityCount, D);
  return *this;
}

TJwwBuilder& TJwwBuilder::Images(const std::vector<TImageEntry>& Entries) {
  // The image count is a plain 32-bit value, not an archive count.
  I32(static_cast<int32_t>(Entries.size()));
  for (const auto& e : Entries) {
    CString(e.Name);
    // Size -1 stores the real byte length. Any other Size is written as given while all the bytes
    // still follow, so the declared and actual lengths can differ.
    I32(e.Size >= 0 ? e.Size : static_cast<int32_t>(e.Bytes.size()));
    Raw(e.Bytes);
  }
  return *this;
}

TJwwBuilder& TJwwBuilder::EntityList(const TJwwData& D) {
  Count(WrittenCount(D.EntityOrder, D.Header.EntityCount));
  Entities(D.EntityOrder, D.Header.EntityCount, D);
  return *this;
}

TJwwBuilder& TJwwBuilder::BlockDefList(const TJwwData& D) {
  Count(static_cast<uint32_t>(D.BlockDefs.size()));
  for (const auto& def : D.BlockDefs) BlockDef(def);
  return *this;
}

std::string TJwwBuilder::Drawing(const TJwwData& D, int32_t Version, const std::vector<TImageEntry>& Images) {
  // A new builder, so class numbering starts at 1 as in a real file.
  TJwwBuilder b(Version);
  b.Header(D).EntityList(D).BlockDefList(D);
  // The image section exists only from version 700.
  if (Version >= 700) b.Images(Images);
  return b.Bytes();
}

// ---------------------------------------------------------------------------
// Fixture helpers.

void FillDistinctHeader(TJwwData& D, int32_t V) {
  D.SizeHeaderTables();
  int32_t n = 1;
  auto I = [&] { return n++; };
  auto F = [&] { return 0.25 + n++; };
  TEntJwwHeader& h = D.Header;
  // Reset first, so fields a file of this version lacks keep their defaults.
  h = TEntJwwHeader{};
  h.Signature = "JwwData.";
  h.Version = V;
  h.Memo = "memo\r\nsecond line";
  h.PaperSize = I();
  h.WriteLayerGroup = I();
  for (int g = 0; g < 16; ++g) {
    auto& lg = D.LayerGroups[g];
    lg.State = I();
    lg.WriteLayer = I();
    lg.Scale = F();
    lg.Protect = I();
    lg.Name = "Group" + std::to_string(g);
    for (int l = 0; l < 16; ++l) {
      auto& ly = D.Layers[g * 16 + l];
      ly.State = I();
      ly.Protect = I();
      ly.Name = "Layer" + std::to_string(g * 16 + l);
    }
  }
  for (auto& s : h.DimensionSettings) s = I();
  h.MaxDrawWidthRaw = I();
  h.MaxDrawWidth = h.MaxDrawWidthRaw;
  h.PrintOriginX = F();
  h.PrintOriginY = F();
  h.PrintScale = F();
  h.PrintSetting = I();
  h.GridMode = I();
  h.GridMinDots = F();
  h.GridPitchX = F();
  h.GridPitchY = F();
  h.GridOriginX = F();
  h.GridOriginY = F();
  h.ShadowLevel = F();
  h.ShadowLatitude = F();
  h.ShadowHours = I();
  h.WallShadowLevel = F();
  if (V >= 300) {
    h.SkyMapLevel = F();
    h.SkyMapRadius = F();
  }
  h.Unit25D = I();
  h.ViewScale = F();
  h.ViewOriginX = F();
  h.ViewOriginY = F();
  h.RangeScale = F();
  h.RangeOriginX = F();
  h.RangeOriginY = F();
  // Four or eight slots, as Header writes them for this version.
  const int slots = V >= 300 ? 8 : 4;
  for (int s = 0; s < slots; ++s) {
    h.ZoomScales[s] = F();
    h.ZoomOriginsX[s] = F();
    h.ZoomOriginsY[s] = F();
    if (V >= 300) h.ZoomGroups[s] = I();
  }
  if (V >= 300) {
    for (auto* z : {&h.ZoomExtra1, &h.ZoomExtra2}) {
      z->Value1 = F();
      z->Value2 = F();
      z->Value3 = F();
      z->Value4 = I();
    }
  }
  for (auto& s : h.ParallelSpacings) s = F();
  h.ParallelEnd = F();
  for (int i = 0; i < 10; ++i) {
    auto& p = D.PenSettings[i];
    // Pen colours are multiples of a base: pen 1 gets 0x020406 on screen and 0x060402 on the
    // printer. Only pen 0's printer colour is 0xFFFFFF.
    p.ScreenColor = 0x010203 * (i + 1);
    p.ScreenWidth = 1 + i;
    p.PrinterColor = i == 0 ? 0xFFFFFF : 0x030201 * (i + 1);
    p.PrinterWidth = 10 + i;
    p.PointRadius = 0.5 + i;
  }
  for (auto& t : D.LineTypes) {
    t.Pattern = I();
    t.UnitDots = I();
    t.Pitch = I();
    t.PrinterPitch = I();
  }
  for (auto& r : D.RandomLines) {
    r.Pattern = I();
    r.Amplitude = I();
    r.Pitch = I();
    r.PrinterAmplitude = I();
    r.PrinterPitch = I();
  }
  for (auto& t : D.DoubleLineTypes) {
    t.Pattern = I();
    t.UnitDots = I();
    t.Pitch = I();
    t.PrinterPitch = I();
  }
  for (auto& s : h.DrawPrintSwitches) s = I();
  h.PackedSettingUnits = 7;
  // The packed setting reads 37 from version 600 and 7 before.
  h.PackedSettingTens = V >= 600 ? 3 : 0;
  if (V >= 223) {
    h.DrawTime = I();
    for (auto& i : h.Extra223.Ints) i = I();
    for (auto& d : h.Extra223.Values) d = F();
  }
  if (V >= 225)
    for (auto& d : h.Extra225) d = F();
  if (V >= 230)
    for (auto& i : h.Extra230) i = I();
  if (V >= 420) {
    for (int i = 0; i < 257; ++i) {
      auto& e = D.ColorsEx[i];
      e.ScreenColor = I();
      e.ScreenWidth = I();
      e.Name = "Colour" + std::to_string(i);
      // Above colour 16 the printer colour copies the screen colour and I() is not called, so the
      // counter advances one step less there.
      e.PrinterColor = i > 16 ? e.ScreenColor : I();
      e.PrinterWidth = I();
      e.PointRadius = F();
    }
    for (int i = 0; i < 33; ++i) {
      auto& e = D.LineTypesEx[i];
      e.Pattern = I();
      e.UnitDots = I();
      e.Pitch = I();
      e.PrinterPitch = I();
      e.Name = "Type" + std::to_string(i);
      // The pattern types cycle 2, 4, 6, 8.
      e.PatternType = 2 * (1 + i % 4);
      for (auto& p : e.Params) p = F();
    }
  }
  for (auto& t : D.TextSizes) {
    t.SizeX = F();
    t.SizeY = F();
    t.Spacing = F();
    t.Color = I();
  }
  auto& t = h.TextSettings;
  t.Value1 = F();
  t.Value2 = F();
  t.Value3 = F();
  t.Value4 = I();
  t.Value5 = I();
  t.Value6 = F();
  t.Value7 = F();
  t.Value8 = I();
  t.Value9 = F();
  t.Value10 = F();
  t.Value11 = F();
  t.Value12 = F();
  t.Value13 = F();
  t.Value14 = F();
}

// Builds on a reset drawing: header, one entity of each kind, a block with three entities and an
// insert of it, then the block tree.
void MakeSampleDrawing(TJwwData& D, int32_t Version) {
  D.Reset();
  FillDistinctHeader(D, Version);
  // A pen width is set only from 351, since older files carry none.
  TEntJwwLine line = MakeLine(-10, -20, 30, 40, 2, 2, Version >= 351 ? 50 : 0);
  line.GroupNo = 3;
  line.Layer = 4;
  line.LayerGroup = 5;
  line.Flags = 0x20;
  Add(D, line);

  TEntJwwArc arc;
  static_cast<TEntJwwBase&>(arc) = MakeBase(1, 3);
  arc.CenterX = 5, arc.CenterY = 6, arc.Radius = 7, arc.StartAngle = 0.5, arc.ArcAngle = 1.5;
  arc.TiltAngle = 0.25, arc.Flatness = 1, arc.FullCircle = 0;
  Add(D, arc);

  TEntJwwPoint point;
  // PenStyle 100, so the point also writes its code, angle and scale.
  static_cast<TEntJwwBase&>(point) = MakeBase(100, 4);
  point.X = 1, point.Y = 2, point.Code = 7, point.Angle = 0.5, point.Scale = 2;
  Add(D, point);

  Add(D, MakeText(8, 9, "text \x82\xA0", 5, 2));

  TEntJwwDimension dim;
  static_cast<TEntJwwBase&>(dim) = MakeBase(1, 6);
  dim.DimLine = MakeLine(0, 0, 100, 0, 6);
  dim.DimText = MakeText(50, 1, "100", 6);
  if (Version >= 420) {
    dim.SxfMode = 1;
    dim.SxfLine1 = MakeLine(0, 0, 0, -5, 6);
    dim.SxfLine2 = MakeLine(100, 0, 100, -5, 6);
    for (TEntJwwPoint* p : {&dim.SxfPoint1, &dim.SxfPoint2, &dim.SxfPoint3, &dim.SxfPoint4}) {
      static_cast<TEntJwwBase&>(*p) = MakeBase(1, 6);
      p->X = 1;
    }
  } else {
    // What a reader gives a dimension of an older file.
    for (TEntJwwLine* l : {&dim.SxfLine1, &dim.SxfLine2}) static_cast<TEntJwwBase&>(*l) = dim;
    for (TEntJwwPoint* p : {&dim.SxfPoint1, &dim.SxfPoint2, &dim.SxfPoint3, &dim.SxfPoint4}) {
      static_cast<TEntJwwBase&>(*p) = dim;
      p->PenStyle = 0;
    }
  }
  Add(D, dim);

  TEntJwwSolid solid;
  // Pen colour 10, so the solid also writes its Color.
  static_cast<TEntJwwBase&>(solid) = MakeBase(1, 10);
  solid.X1 = 0, solid.Y1 = 0, solid.X2 = 1, solid.Y2 = 0, solid.X3 = 1, solid.Y3 = 1, solid.X4 = 0, solid.Y4 = 1;
  solid.Color = 0x00408020;
  Add(D, solid);

  TEntJwwBlockDef& def = AddBlockDef(D, 0, "part");
  def.Referenced = 1;
  def.TimeStamp = 12345;
  Add(def, MakeLine(0, 0, 1, 1, 7));
  Add(def, MakeText(0, 0, "in block", 7));
  // An image text naming logo.bmp, the entry that SampleImages supplies.
  Add(def, MakeText(0, 2, "^@BM%temp%logo.bmp,100,50,0,0,1,0", 7));
  Add(D, MakeInsert(0, 200, 100));
  // Built after the insert, so the block's use is recorded.
  D.BuildBlockTree();
}

std::vector<TImageEntry> SampleImages() {
  std::string bytes(5000, '\0');
  // A byte pattern that is not all zeros: 1, 8, 15, … wrapping at 256.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  return {{"logo.bmp", bytes}};
}

// Reads through the program's own reader, unlike the builder above.
bool LoadFromBytes(TJwwData& D, std::string_view Bytes) {
  TBinaryReader r(Bytes);
  return D.LoadFromReader(r);
}

bool SaveToBytes(TJwwData& D, int32_t Version, std::string& Bytes) {
  // Cleared first, so the result holds only this save's output.
  Bytes.clear();
  try {
    TBinaryWriter w(Bytes);
    D.SaveToWriter(w, Version);
    return true;
  } catch (const EJwwWriteError&) {
    return false;
  }
}

}  // namespace jwwtest
