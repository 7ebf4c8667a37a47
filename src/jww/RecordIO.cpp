// Entity records: the entity base with its validation and SXF mapping, and
// the bodies of the seven kinds and of a block definition's fixed part.
#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "jww/TextNumbers.h"

namespace jww {

namespace {

// Byte sizes of each record's fixed part after the entity base. Readers and writers reserve
// BaseSize plus these as one span, so each must equal what its decoder or encoder takes: for
// example, a line is four 8-byte doubles, 32.
constexpr size_t kLineBody = 32;       // start and end
constexpr size_t kArcBody = 60;        // seven doubles and FullCircle
constexpr size_t kPointBody = 20;      // X, Y, Temporary
constexpr size_t kPointExtra = 20;     // Code, Angle, Scale
// Four doubles, one int32 and four more doubles: 32 + 4 + 32 = 68.
constexpr size_t kTextBody = 68;       // fixed part after the base
constexpr size_t kSolidBody = 64;      // four corners
constexpr size_t kInsertBody = 44;     // X, Y, scales, angle, number
constexpr size_t kBlockDefBody = 12;   // number, referenced count, time stamp
// A point with pen style 100 carries Code, Angle and Scale after its body; any other style has no
// tail.
constexpr uint8_t kPointWithExtras = 100;
// A solid with pen colour 10 carries an extra int32 RGB colour after its corners.
constexpr uint16_t kSolidRgbColor = 10;

// SXF line types 31..45 as plain line types, for targets below 420.
constexpr uint8_t kSxfLineTypeMap[15] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17};
// SXF colours 101..116 as pen colours, for targets below 420.
constexpr uint16_t kSxfColorMap[16] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 8, 4, 3, 6, 5, 2, 2};

// Fields are read in file order. PenWidth exists only from kPenWidthVersion and is 0 before it, so
// the cursor must have been sized with BaseSize of the same Version.
void DecodeBase(TFieldCursor& C, int32_t Version, TEntJwwBase& B) {
  B.GroupNo = C.I32();
  B.PenStyle = C.U8();
  B.PenColor = C.U16();
  B.PenWidth = Version >= kPenWidthVersion ? C.U16() : 0;
  B.Layer = C.U16();
  B.LayerGroup = C.U16();
  B.Flags = C.U16();
}

// The kind is known where each record is encoded, so each kind's checks are
// compiled on their own: this runs for every record written.
template <int32_t Kind>
void EncodeBase(TFieldWriter& W, int32_t Target, const TEntJwwBase& B, const TWriteFallbacks& F) {
  constexpr bool lineLike = Kind == kKindLine || Kind == kKindArc;
  uint8_t style = B.PenStyle;
  uint16_t colour = B.PenColor;
  // Older targets cannot hold SXF values. Line types 31..45 map through the table, for example 33
  // to kSxfLineTypeMap[2] = 3, and 46..62 take the fallback. Colours 101..116 map the same way,
  // for example 103 to 3, and 117..356 take the fallback.
  if (Target < kSxfVersion) {
    if constexpr (lineLike) {
      if (style >= 31 && style <= 45) {
        style = kSxfLineTypeMap[style - 31];
      } else if (style >= 46 && style <= 62) {
        style = F.FallbackLineType;
      }
    }
    if constexpr (Kind >= kKindLine && Kind <= kKindSolid) {
      if (colour >= 101 && colour <= 116) {
        colour = kSxfColorMap[colour - 101];
      } else if (colour >= 117 && colour <= 356) {
        colour = F.FallbackColor;
      }
    }
  }
  // A second pass runs for every target and replaces whatever the target still does not accept.
  // Points keep only style 1 or 100, so a written point's tail always agrees with its style, and
  // text keeps only styles 1..9.
  if constexpr (lineLike) {
    if (!((style >= 1 && style <= 9) || (style >= 11 && style <= 19) || (style >= 31 && style <= 62)))
      style = F.FallbackLineType;
  } else if constexpr (Kind == kKindPoint) {
    if (style != 1 && style != kPointWithExtras) style = 1;
  } else if constexpr (Kind == kKindText) {
    if (!(style >= 1 && style <= 9)) style = 1;
  }
  // Computed after mapping, so on older targets only an unmapped colour can still fall in 101..356
  // here.
  const bool sxfColour = colour >= 101 && colour <= 356;
  if constexpr (Kind >= kKindLine && Kind <= kKindDimension) {
    if (!((colour >= 1 && colour <= 9) || sxfColour)) colour = F.FallbackColor;
  } else if constexpr (Kind == kKindSolid) {
    // Solids also accept 10, the marker that an RGB colour follows.
    if (!((colour >= 1 && colour <= kSolidRgbColor) || sxfColour)) colour = F.FallbackColor;
  }
  W.I32(B.GroupNo);
  W.U8(style);
  W.U16(colour);
  // Pen width exists only from kPenWidthVersion, matching DecodeBase. Widths above 30000 and
  // layers or groups above 15 are written as 0.
  if (Target >= kPenWidthVersion) W.U16(B.PenWidth > 30000 ? 0 : B.PenWidth);
  W.U16(B.Layer > 15 ? 0 : B.Layer);
  W.U16(B.LayerGroup > 15 ? 0 : B.LayerGroup);
  W.U16(B.Flags);
}

void DecodeLineBody(TFieldCursor& C, TEntJwwLine& E) {
  E.StartX = C.F64();
  E.StartY = C.F64();
  E.EndX = C.F64();
  E.EndY = C.F64();
}

// Coordinates pass through the shift; sizes, spacing and angles in EncodeTextBody are never
// shifted.
void EncodeLineBody(TFieldWriter& W, const TEntJwwLine& E, const TWriteShift& S) {
  W.F64(S.Sx(E.StartX));
  W.F64(S.Sy(E.StartY));
  W.F64(S.Sx(E.EndX));
  W.F64(S.Sy(E.EndY));
}

void DecodeTextBody(TFieldCursor& C, TEntJwwText& E) {
  E.StartX = C.F64();
  E.StartY = C.F64();
  E.EndX = C.F64();
  E.EndY = C.F64();
  E.TextKind = C.I32();
  E.SizeX = C.F64();
  E.SizeY = C.F64();
  E.Spacing = C.F64();
  E.Angle = C.F64();
}

void EncodeTextBody(TFieldWriter& W, const TEntJwwText& E, const TWriteShift& S) {
  W.F64(S.Sx(E.StartX));
  W.F64(S.Sy(E.StartY));
  W.F64(S.Sx(E.EndX));
  W.F64(S.Sy(E.EndY));
  W.I32(E.TextKind);
  W.F64(E.SizeX);
  W.F64(E.SizeY);
  W.F64(E.Spacing);
  W.F64(E.Angle);
}

// Reads an archive string straight into a 255-byte field.
void ReadShortString(TBinaryReader& R, TShortString& Dest) {
  // A length byte of 0xFF means the real length follows in 16 bits, so strings longer than 254
  // bytes take three prefix bytes. AssignCleaned then trims the result to the field's capacity.
  size_t n = R.U8();
  if (n == 0xFF) n = R.U16();
  AssignCleaned(Dest, std::string_view(reinterpret_cast<const char*>(R.Take(n)), n));
}

void ReadTextStrings(TBinaryReader& R, TEntJwwText& E) {
  ReadShortString(R, E.FontName);
  ReadShortString(R, E.Text);
}

void ReadPointTail(TBinaryReader& R, TEntJwwPoint& E, double AbsentScale) {
  // The tail is read only for style 100. Otherwise Code and Angle are 0 and Scale is AbsentScale,
  // which the SXF points of a dimension pass as 0.0.
  if (E.PenStyle == kPointWithExtras) {
    TFieldCursor c = R.Fields(kPointExtra);
    E.Code = c.I32();
    E.Angle = c.F64();
    E.Scale = c.F64();
  } else {
    E.Code = 0;
    E.Angle = 0;
    E.Scale = AbsentScale;
  }
}

void WritePoint(TBinaryWriter& W, int32_t Target, const TEntJwwPoint& E, int32_t Temporary,
                const TWriteShift& S, const TWriteFallbacks& F) {
  const bool extras = E.PenStyle == kPointWithExtras;
  // Temporary comes as an argument. The span includes the tail only for style 100, and EncodeBase
  // keeps style 100, so a reader that tests the written style finds the tail.
  TFieldWriter w(W.Put(BaseSize(Target) + kPointBody + (extras ? kPointExtra : 0)));
  EncodeBase<kKindPoint>(w, Target, E, F);
  w.F64(S.Sx(E.X));
  w.F64(S.Sy(E.Y));
  w.I32(Temporary);
  if (extras) {
    w.I32(E.Code);
    w.F64(E.Angle);
    w.F64(E.Scale);
  }
}

}  // namespace

// Copies into a buffer of the field's capacity and drops control bytes. A lead byte and the byte
// after it are copied as a pair, so the second byte is never tested as a control byte.
void AssignCleaned(TShortString& Dest, std::string_view Raw) {
  char out[TShortString::Capacity];
  const size_t n = Raw.size();
  size_t i = 0;
  int o = 0;
  while (i < n && o < TShortString::Capacity) {
    const unsigned char b = static_cast<unsigned char>(Raw[i]);
    if (IsMbcsLeadByte(b)) {
      if (i + 1 >= n) break;  // a lone final lead byte is dropped
      out[o++] = Raw[i];
      // When the lead byte fills the last slot, its following byte is not copied and the loop
      // ends.
      if (o < TShortString::Capacity) out[o++] = Raw[i + 1];
      i += 2;
    } else {
      if (!IsControlByte(b)) out[o++] = Raw[i];
      ++i;
    }
  }
  Dest.Assign(std::string_view(out, static_cast<size_t>(o)));
}

// ---------------------------------------------------------------------------
// The entity base.

void TJwwData::ReadEntityBase(TBinaryReader& File, TEntJwwBase& Base) const {
  // Resets the whole struct to its defaults before decoding, so nothing is left over from an
  // earlier record.
  Base = TEntJwwBase{};
  TFieldCursor c = File.Fields(BaseSize(Header.Version));
  DecodeBase(c, Header.Version, Base);
}

void TJwwData::CopyEntityBase(const TEntJwwBase& Source, TEntJwwBase& Dest) { Dest = Source; }

void TJwwData::WriteEntityBase(TBinaryWriter& File, int32_t TargetVersion, const TEntJwwBase& Base,
                               int32_t KindCode, const TWriteFallbacks& Fallbacks) {
  TFieldWriter w(File.Put(BaseSize(TargetVersion)));
  // Chooses the compiled rule set for the runtime kind; any code not listed is encoded with the
  // block-definition rules.
  switch (KindCode) {
    case kKindLine: return EncodeBase<kKindLine>(w, TargetVersion, Base, Fallbacks);
    case kKindArc: return EncodeBase<kKindArc>(w, TargetVersion, Base, Fallbacks);
    case kKindPoint: return EncodeBase<kKindPoint>(w, TargetVersion, Base, Fallbacks);
    case kKindText: return EncodeBase<kKindText>(w, TargetVersion, Base, Fallbacks);
    case kKindDimension: return EncodeBase<kKindDimension>(w, TargetVersion, Base, Fallbacks);
    case kKindSolid: return EncodeBase<kKindSolid>(w, TargetVersion, Base, Fallbacks);
    case kKindBlockInsert: return EncodeBase<kKindBlockInsert>(w, TargetVersion, Base, Fallbacks);
    default: return EncodeBase<kKindBlockDef>(w, TargetVersion, Base, Fallbacks);
  }
}

// ---------------------------------------------------------------------------
// Reading records.

void ReadLineRecord(TBinaryReader& R, int32_t Version, TEntJwwLine& E) {
  // Base and body are read as one span of BaseSize + 32 bytes.
  TFieldCursor c = R.Fields(BaseSize(Version) + kLineBody);
  DecodeBase(c, Version, E);
  DecodeLineBody(c, E);
}

void ReadArcRecord(TBinaryReader& R, int32_t Version, TEntJwwArc& E) {
  TFieldCursor c = R.Fields(BaseSize(Version) + kArcBody);
  DecodeBase(c, Version, E);
  E.CenterX = c.F64();
  E.CenterY = c.F64();
  E.Radius = c.F64();
  E.StartAngle = c.F64();
  E.ArcAngle = c.F64();
  E.TiltAngle = c.F64();
  E.Flatness = c.F64();
  E.FullCircle = c.I32();
}

void ReadPointRecord(TBinaryReader& R, int32_t Version, TEntJwwPoint& E, double AbsentScale) {
  TFieldCursor c = R.Fields(BaseSize(Version) + kPointBody);
  DecodeBase(c, Version, E);
  E.X = c.F64();
  E.Y = c.F64();
  E.Temporary = c.I32();
  ReadPointTail(R, E, AbsentScale);
}

void ReadTextRecord(TBinaryReader& R, int32_t Version, TEntJwwText& E) {
  TFieldCursor c = R.Fields(BaseSize(Version) + kTextBody);
  DecodeBase(c, Version, E);
  DecodeTextBody(c, E);
  ReadTextStrings(R, E);
}

void ReadDimensionRecord(TBinaryReader& R, int32_t Version, TEntJwwDimension& E) {
  const size_t base = BaseSize(Version);
  {
    // The dimension's own base, then the base and body of its line, then the base and body of its
    // text, form one fixed span. The strings come after it because their length varies.
    TFieldCursor c = R.Fields(3 * base + kLineBody + kTextBody);
    DecodeBase(c, Version, E);
    DecodeBase(c, Version, E.DimLine);
    DecodeLineBody(c, E.DimLine);
    DecodeBase(c, Version, E.DimText);
    DecodeTextBody(c, E.DimText);
  }
  ReadTextStrings(R, E.DimText);
  TEntJwwPoint* points[4] = {&E.SxfPoint1, &E.SxfPoint2, &E.SxfPoint3, &E.SxfPoint4};
  // From kSxfVersion a 2-byte mode and two line records follow in one span of 2 + 2 × (base + 32)
  // bytes, then four point records, each of which may carry its own tail.
  if (Version >= kSxfVersion) {
    {
      TFieldCursor c = R.Fields(2 + 2 * (base + kLineBody));
      E.SxfMode = c.I16();
      DecodeBase(c, Version, E.SxfLine1);
      DecodeLineBody(c, E.SxfLine1);
      DecodeBase(c, Version, E.SxfLine2);
      DecodeLineBody(c, E.SxfLine2);
    }
    for (TEntJwwPoint* p : points) ReadPointRecord(R, Version, *p, 0.0);
  } else {
    // Older files have no SXF part: it takes the dimension's own attributes.
    E.SxfMode = 0;
    // Each SXF line and point starts from defaults plus the dimension's base. Points get style 0,
    // which EncodeBase turns into 1 when they are written.
    for (TEntJwwLine* l : {&E.SxfLine1, &E.SxfLine2}) {
      *l = TEntJwwLine{};
      TJwwData::CopyEntityBase(E, *l);
    }
    for (TEntJwwPoint* p : points) {
      *p = TEntJwwPoint{};
      TJwwData::CopyEntityBase(E, *p);
      p->PenStyle = 0;
    }
  }
}

void ReadSolidRecord(TBinaryReader& R, int32_t Version, TEntJwwSolid& E) {
  {
    TFieldCursor c = R.Fields(BaseSize(Version) + kSolidBody);
    DecodeBase(c, Version, E);
    E.X1 = c.F64();
    E.Y1 = c.F64();
    E.X2 = c.F64();
    E.Y2 = c.F64();
    E.X3 = c.F64();
    E.Y3 = c.F64();
    E.X4 = c.F64();
    E.Y4 = c.F64();
  }
  // Read outside the fixed span because it exists only for colour 10; otherwise Color is 0.
  E.Color = E.PenColor == kSolidRgbColor ? R.I32() : 0;
}

void ReadBlockInsertRecord(TBinaryReader& R, int32_t Version, TEntJwwBlockInsert& E) {
  TFieldCursor c = R.Fields(BaseSize(Version) + kInsertBody);
  DecodeBase(c, Version, E);
  E.X = c.F64();
  E.Y = c.F64();
  E.ScaleX = c.F64();
  E.ScaleY = c.F64();
  E.Angle = c.F64();
  E.BlockNo = c.I32();
}

// Reads only the fixed part: base, block number, referenced count and a 32-bit time stamp.
void ReadBlockDefFixed(TBinaryReader& R, int32_t Version, TEntJwwBlockDef& E) {
  TFieldCursor c = R.Fields(BaseSize(Version) + kBlockDefBody);
  DecodeBase(c, Version, E);
  E.BlockNo = c.I32();
  E.Referenced = c.I32();
  E.TimeStamp = c.U32();
}

// ---------------------------------------------------------------------------
// Writing records.

void WriteLineRecord(TBinaryWriter& W, int32_t Target, const TEntJwwLine& E, const TWriteShift& S,
                     const TWriteFallbacks& F) {
  // Put reserves the whole fixed span, which the field writer then fills in order.
  TFieldWriter w(W.Put(BaseSize(Target) + kLineBody));
  EncodeBase<kKindLine>(w, Target, E, F);
  EncodeLineBody(w, E, S);
}

void WriteArcRecord(TBinaryWriter& W, int32_t Target, const TEntJwwArc& E, const TWriteShift& S,
                    const TWriteFallbacks& F) {
  TFieldWriter w(W.Put(BaseSize(Target) + kArcBody));
  EncodeBase<kKindArc>(w, Target, E, F);
  w.F64(S.Sx(E.CenterX));
  w.F64(S.Sy(E.CenterY));
  w.F64(E.Radius);
  w.F64(E.StartAngle);
  w.F64(E.ArcAngle);
  w.F64(E.TiltAngle);
  w.F64(E.Flatness);
  w.I32(E.FullCircle);
}

void WritePointRecord(TBinaryWriter& W, int32_t Target, const TEntJwwPoint& E, const TWriteShift& S,
                      const TWriteFallbacks& F) {
  WritePoint(W, Target, E, E.Temporary, S, F);
}

void WriteTextRecord(TBinaryWriter& W, int32_t Target, const TEntJwwText& E, std::string_view FontName,
                     std::string_view Text, const TWriteShift& S, const TWriteFallbacks& F) {
  {
    TFieldWriter w(W.Put(BaseSize(Target) + kTextBody));
    EncodeBase<kKindText>(w, Target, E, F);
    EncodeTextBody(w, E, S);
  }
  // The strings are passed apart from E and are written after the fixed span.
  TJwwData::WriteCString(W, FontName);
  TJwwData::WriteCString(W, Text);
}

void WriteDimensionRecord(TBinaryWriter& W, int32_t Target, const TEntJwwDimension& E,
                          std::string_view FontName, std::string_view Text, bool WithSxf,
                          const TWriteShift& S, const TWriteFallbacks& F) {
  const size_t base = BaseSize(Target);
  {
    TFieldWriter w(W.Put(3 * base + kLineBody + kTextBody));
    EncodeBase<kKindDimension>(w, Target, E, F);
    EncodeBase<kKindLine>(w, Target, E.DimLine, F);
    EncodeLineBody(w, E.DimLine, S);
    EncodeBase<kKindText>(w, Target, E.DimText, F);
    EncodeTextBody(w, E.DimText, S);
  }
  TJwwData::WriteCString(W, FontName);
  TJwwData::WriteCString(W, Text);
  // The caller must set WithSxf to match what the target reads: ReadDimensionRecord expects the
  // SXF part exactly when the version is kSxfVersion or later.
  if (!WithSxf) return;
  {
    TFieldWriter w(W.Put(2 + 2 * (base + kLineBody)));
    w.I16(E.SxfMode);
    EncodeBase<kKindLine>(w, Target, E.SxfLine1, F);
    EncodeLineBody(w, E.SxfLine1, S);
    EncodeBase<kKindLine>(w, Target, E.SxfLine2, F);
    EncodeLineBody(w, E.SxfLine2, S);
  }
  for (const TEntJwwPoint* p : {&E.SxfPoint1, &E.SxfPoint2, &E.SxfPoint3, &E.SxfPoint4})
    WritePoint(W, Target, *p, p->Temporary, S, F);
}

void WriteSolidRecord(TBinaryWriter& W, int32_t Target, const TEntJwwSolid& E, const TWriteShift& S,
                      const TWriteFallbacks& F) {
  // Decided from the stored PenColor. EncodeBase keeps 10 for solids on any target, so the written
  // colour still announces the extra int32.
  const bool rgb = E.PenColor == kSolidRgbColor;
  TFieldWriter w(W.Put(BaseSize(Target) + kSolidBody + (rgb ? 4 : 0)));
  EncodeBase<kKindSolid>(w, Target, E, F);
  // A round solid keeps its radius, flatness, tilt and angles in the corners
  // 2 to 4; only its centre moves.
  const TWriteShift corners = IsRoundSolid(E) ? TWriteShift{} : S;
  w.F64(S.Sx(E.X1));
  w.F64(S.Sy(E.Y1));
  w.F64(corners.Sx(E.X2));
  w.F64(corners.Sy(E.Y2));
  w.F64(corners.Sx(E.X3));
  w.F64(corners.Sy(E.Y3));
  w.F64(corners.Sx(E.X4));
  w.F64(corners.Sy(E.Y4));
  if (rgb) w.I32(E.Color);
}

void WriteBlockInsertRecord(TBinaryWriter& W, int32_t Target, const TEntJwwBlockInsert& E, int32_t BlockNo,
                            const TWriteShift& S) {
  TFieldWriter w(W.Put(BaseSize(Target) + kInsertBody));
  // The block number written is the argument, not E.BlockNo.
  EncodeBase<kKindBlockInsert>(w, Target, E, {});
  w.F64(S.Sx(E.X));
  w.F64(S.Sy(E.Y));
  w.F64(E.ScaleX);
  w.F64(E.ScaleY);
  w.F64(E.Angle);
  w.I32(BlockNo);
}

}  // namespace jww
