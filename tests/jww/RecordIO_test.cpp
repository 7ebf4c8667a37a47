/*
 * Round-trip tests for the per-kind entity record writers and readers. Each sample record is
 * written through TBinaryWriter for a target version and its size is checked. Its bytes are
 * compared with what TJwwBuilder lays out, and the record is read back and compared. Versions 350,
 * 351, 419 and 420 sit on both sides of two boundaries: pen width is stored from 351, and the
 * dimension's SXF part from 420. WriteBase decodes the common base by hand, so the tests can check
 * how style, colour, width, layer and group are validated or mapped per kind and version, and how
 * TWriteFallbacks replace rejected values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "support/JwwBuilder.h"

namespace jww {
namespace {

using jwwtest::MakeBase;
using jwwtest::TJwwBuilder;

// Runs F against a writer on a fresh string; Flush is called before returning so the result holds
// every byte F wrote.
std::string Written(const std::function<void(TBinaryWriter&)>& F) {
  std::string out;
  TBinaryWriter w(out);
  F(w);
  w.Flush();
  return out;
}

// The builder writes an object with its class tag; the first object of a
// class has a new-class record of 6 bytes and the name.
std::string WithoutFirstTag(const std::string& Bytes, std::string_view ClassName) {
  // For example "CDataEnko" has 9 characters, so the first 15 bytes are dropped and the record
  // itself starts at offset 15.
  return Bytes.substr(6 + ClassName.size());
}

// GroupNo and Flags get non-default values, so a reader or writer that dropped them would fail the
// whole-record equality checks.
TEntJwwBase Attr(uint8_t Style, uint16_t Colour) {
  TEntJwwBase b = MakeBase(Style, Colour, 25, 3, 4);
  b.GroupNo = 77;
  b.Flags = 0x1234;
  return b;
}

TEntJwwArc SampleArc() {
  TEntJwwArc a;
  static_cast<TEntJwwBase&>(a) = Attr(2, 3);
  // Every double gets a distinct non-zero value, so swapped or skipped fields show up when read
  // back.
  a.CenterX = 1.5, a.CenterY = 2.5, a.Radius = 3.5, a.StartAngle = 0.25, a.ArcAngle = 1.25;
  a.TiltAngle = 0.5, a.Flatness = 0.75, a.FullCircle = 1;
  return a;
}

TEntJwwPoint SamplePoint(uint8_t Style) {
  TEntJwwPoint p;
  static_cast<TEntJwwBase&>(p) = Attr(Style, 4);
  p.X = 9, p.Y = -9, p.Temporary = 1;
  // Style 100 is the only style whose record carries the Code, Angle and Scale extras, 20 more
  // bytes in the first test.
  if (Style == 100) {
    p.Code = 12, p.Angle = 0.5, p.Scale = 2;
  } else {
    p.Scale = 1;  // what the top-level reader gives a point without the extras
  }
  return p;
}

TEntJwwText SampleText() {
  TEntJwwText t = jwwtest::MakeText(3, 4, "hello");
  static_cast<TEntJwwBase&>(t) = Attr(5, 6);
  t.TextKind = 200, t.Spacing = 0.5, t.Angle = 30;
  t.FontName = "ab";
  return t;
}

TEntJwwDimension SampleDimension(uint8_t Point2Style) {
  TEntJwwDimension d;
  static_cast<TEntJwwBase&>(d) = Attr(1, 7);
  d.DimLine = jwwtest::MakeLine(0, 0, 10, 0, 2);
  d.DimText = jwwtest::MakeText(1, 1, "10");
  d.DimText.FontName = "f";
  d.SxfMode = 2;
  d.SxfLine1 = jwwtest::MakeLine(0, 0, 0, 5, 3);
  d.SxfLine2 = jwwtest::MakeLine(10, 0, 10, 5, 3);
  // Each SXF point starts as a style-1 point; point 2 is then replaced so the test can switch its
  // extras on with style 100.
  for (auto* p : {&d.SxfPoint1, &d.SxfPoint2, &d.SxfPoint3, &d.SxfPoint4}) {
    *p = SamplePoint(1);
    p->Scale = 0;  // SXF points without extras read 0, 0.0, 0.0
  }
  d.SxfPoint2 = SamplePoint(Point2Style);
  // Without extras an SXF point reads Scale 0, so the sample must match that to compare equal.
  if (Point2Style != 100) d.SxfPoint2.Scale = 0;
  return d;
}

TEntJwwSolid SampleSolid(uint16_t Colour) {
  TEntJwwSolid s;
  static_cast<TEntJwwBase&>(s) = Attr(1, Colour);
  s.X1 = 1, s.Y1 = 2, s.X2 = 3, s.Y2 = 4, s.X3 = 5, s.Y3 = 6, s.X4 = 7, s.Y4 = 8;
  // Only colour 10 makes the solid carry the 4-byte Color field; with any other colour Color stays
  // unset.
  if (Colour == 10) s.Color = 0x00FF8040;
  return s;
}

TEntJwwBlockInsert SampleInsert() {
  TEntJwwBlockInsert b = jwwtest::MakeInsert(42, 5, 6);
  static_cast<TEntJwwBase&>(b) = Attr(1, 1);
  b.ScaleX = 2, b.ScaleY = 3, b.Angle = 0.5;
  return b;
}

// Each kind: the size of its record, the bytes against a record built from
// the layout, and the record read back.
TEST(RecordIO, SizesBytesAndReadBackForEachKind) {
  // 350/351 and 419/420 straddle the two version boundaries: pen width appears at 351, the
  // dimension's SXF part at 420.
  for (int32_t v : {350, 351, 419, 420}) {
    SCOPED_TRACE(v);
    // The base grows by the 2-byte pen width from 351, from 13 to 15 bytes.
    const size_t base = v >= 351 ? 15 : 13;
    TEntJwwLine line = jwwtest::MakeLine(1, 2, 3, 4, 5, 6, 7);
    static_cast<TEntJwwBase&>(line) = Attr(6, 5);
    if (v < 351) line.PenWidth = 0;  // not stored before 351
    // Applied to each sample so the expected record matches what a pre-351 read returns.
    auto strip = [v](TEntJwwBase& b) {
      if (v < 351) b.PenWidth = 0;
    };

    std::string bytes = Written([&](TBinaryWriter& w) { WriteLineRecord(w, v, line); });
    // Four doubles, 32 bytes, so 47 bytes in all from 351 on.
    EXPECT_EQ(bytes.size(), base + 32);
    // Line, point and text records are compared with the builder directly; the other kinds go
    // through WithoutFirstTag because the builder prefixes them with a class record.
    EXPECT_EQ(bytes, TJwwBuilder(v).LineRecord(line).Bytes());
    {
      TBinaryReader r(bytes);
      TEntJwwLine back;
      ReadLineRecord(r, v, back);
      EXPECT_TRUE(back == line);
    }

    TEntJwwArc arc = SampleArc();
    strip(arc);
    bytes = Written([&](TBinaryWriter& w) { WriteArcRecord(w, v, arc); });
    // 60 bytes: seven doubles leave 4 bytes for FullCircle.
    EXPECT_EQ(bytes.size(), base + 60);
    EXPECT_EQ(bytes, WithoutFirstTag(TJwwBuilder(v).Arc(arc).Bytes(), "CDataEnko"));
    {
      TBinaryReader r(bytes);
      TEntJwwArc back;
      ReadArcRecord(r, v, back);
      EXPECT_TRUE(back == arc);
    }

    for (uint8_t style : {uint8_t{1}, uint8_t{100}}) {
      TEntJwwPoint pt = SamplePoint(style);
      strip(pt);
      bytes = Written([&](TBinaryWriter& w) { WritePointRecord(w, v, pt); });
      // 20 bytes for X, Y and Temporary, plus 20 for the style-100 extras.
      EXPECT_EQ(bytes.size(), base + 20 + (style == 100 ? 20 : 0));
      EXPECT_EQ(bytes, TJwwBuilder(v).PointRecord(pt).Bytes());
      TBinaryReader r(bytes);
      TEntJwwPoint back;
      // The last argument is the Scale given to a point whose record has no extras; 1.0 matches
      // SamplePoint.
      ReadPointRecord(r, v, back, 1.0);
      EXPECT_TRUE(back == pt);
    }

    TEntJwwText text = SampleText();
    strip(text);
    bytes = Written([&](TBinaryWriter& w) { WriteTextRecord(w, v, text, "ab", "hello"); });
    // The 68 fixed bytes, plus "ab" and "hello", each costing its length plus one byte: 2+1 and
    // 5+1.
    EXPECT_EQ(bytes.size(), base + 68 + 3 + 6);
    EXPECT_EQ(bytes, TJwwBuilder(v).TextRecord(text).Bytes());
    {
      TBinaryReader r(bytes);
      TEntJwwText back;
      ReadTextRecord(r, v, back);
      EXPECT_TRUE(back == text);
    }

    for (uint8_t style : {uint8_t{1}, uint8_t{100}}) {
      TEntJwwDimension dim = SampleDimension(style);
      // Every nested line, text and point carries its own base, so each must lose PenWidth below
      // 351 like the dimension itself.
      for (TEntJwwBase* b : std::initializer_list<TEntJwwBase*>{&dim, &dim.DimLine, &dim.DimText, &dim.SxfLine1,
                                                                &dim.SxfLine2, &dim.SxfPoint1, &dim.SxfPoint2,
                                                                &dim.SxfPoint3, &dim.SxfPoint4})
        strip(*b);
      bytes = Written([&](TBinaryWriter& w) { WriteDimensionRecord(w, v, dim, "f", "10", v >= 420); });
      const size_t strings = 2 + 3;
      // Worked example: at 420 with style 100, 145 + 5 + 236 + 20 = 406 bytes; at 350, 139 + 5 =
      // 144.
      const size_t expected = (v >= 351 ? 145 : 139) + strings + (v >= 420 ? 236 + (style == 100 ? 20 : 0) : 0);
      EXPECT_EQ(bytes.size(), expected);
      EXPECT_EQ(bytes, WithoutFirstTag(TJwwBuilder(v).Dimension(dim).Bytes(), "CDataSunpou"));
      TBinaryReader r(bytes);
      TEntJwwDimension back;
      ReadDimensionRecord(r, v, back);
      // Below 420 no SXF part is stored, so only the dimension line and text round-trip and
      // SxfMode reads as 0.
      if (v >= 420) {
        EXPECT_TRUE(back == dim);
      } else {
        EXPECT_TRUE(back.DimLine == dim.DimLine);
        EXPECT_TRUE(back.DimText == dim.DimText);
        EXPECT_EQ(back.SxfMode, 0);
      }
    }

    for (uint16_t colour : {uint16_t{1}, uint16_t{10}}) {
      TEntJwwSolid solid = SampleSolid(colour);
      strip(solid);
      bytes = Written([&](TBinaryWriter& w) { WriteSolidRecord(w, v, solid); });
      // Eight corner doubles make 64 bytes; colour 10 adds the 4-byte Color.
      EXPECT_EQ(bytes.size(), base + 64 + (colour == 10 ? 4 : 0));
      EXPECT_EQ(bytes, WithoutFirstTag(TJwwBuilder(v).Solid(solid).Bytes(), "CDataSolid"));
      TBinaryReader r(bytes);
      TEntJwwSolid back;
      ReadSolidRecord(r, v, back);
      EXPECT_TRUE(back == solid);
    }

    TEntJwwBlockInsert ins = SampleInsert();
    strip(ins);
    // The block number is passed as its own argument; passing ins.BlockNo keeps the read-back
    // record comparable.
    bytes = Written([&](TBinaryWriter& w) { WriteBlockInsertRecord(w, v, ins, ins.BlockNo); });
    EXPECT_EQ(bytes.size(), base + 44);
    EXPECT_EQ(bytes, WithoutFirstTag(TJwwBuilder(v).BlockInsert(ins).Bytes(), "CDataBlock"));
    {
      TBinaryReader r(bytes);
      TEntJwwBlockInsert back;
      ReadBlockInsertRecord(r, v, back);
      EXPECT_TRUE(back == ins);
    }
  }
}

// The written base for one record of the kind code, decoded by hand.
struct TWrittenBase {
  int style, colour, width, layer, group;
};

// Writes only the common base for a kind code and decodes its little-endian fields at fixed
// offsets; the first four bytes are not decoded.
TWrittenBase WriteBase(int32_t Target, const TEntJwwBase& B, int32_t Kind, const TWriteFallbacks& F = {}) {
  const std::string s = Written([&](TBinaryWriter& w) { TJwwData::WriteEntityBase(w, Target, B, Kind, F); });
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8; };
  // From 351 the width sits at offset 7 and pushes layer and group to 9 and 11; below 351 width is
  // reported as -1 since no bytes hold it.
  if (Target >= 351) {
    EXPECT_EQ(s.size(), 15u);
    return {static_cast<uint8_t>(s[4]), u16(5), u16(7), u16(9), u16(11)};
  }
  EXPECT_EQ(s.size(), 13u);
  return {static_cast<uint8_t>(s[4]), u16(5), -1, u16(7), u16(9)};
}

// Each case writes only the base of MakeBase(style, colour) for one kind and target, then checks
// the written style and colour.
TEST(RecordIO, BaseValidationAndSxfMapping) {
  const struct {
    int32_t kind;
    uint8_t style;
    uint16_t colour;
    int32_t target;
    int style_out, colour_out;
  } cases[] = {
      // SXF line types: mapped below 420 for lines and arcs only.
      {1, 35, 1, 351, 8, 1}, {1, 35, 1, 419, 8, 1}, {1, 35, 1, 420, 35, 1}, {2, 44, 1, 351, 17, 1},
      {1, 31, 1, 351, 1, 1}, {1, 50, 1, 419, 0, 1}, {1, 50, 1, 420, 50, 1}, {2, 62, 1, 351, 0, 1},
      {1, 10, 1, 420, 0, 1}, {1, 20, 1, 600, 0, 1}, {2, 0, 1, 351, 0, 1}, {1, 19, 9, 600, 19, 9},
      // Points keep 1 and 100 only, texts 1..9.
      {3, 7, 1, 600, 1, 1}, {3, 100, 1, 600, 100, 1}, {4, 12, 1, 600, 1, 1}, {4, 9, 1, 600, 9, 1},
      // Colours: SXF colours mapped below 420 for kinds 1..6.
      {6, 1, 105, 351, 1, 4}, {6, 1, 105, 420, 1, 105}, {1, 1, 101, 350, 1, 2}, {5, 1, 116, 351, 1, 2},
      {4, 1, 200, 351, 1, 0}, {4, 1, 200, 420, 1, 200}, {1, 1, 10, 600, 1, 0}, {6, 1, 10, 600, 1, 10},
      {6, 1, 11, 600, 1, 0}, {2, 1, 357, 600, 1, 0}, {5, 77, 0, 600, 77, 0},
      // Inserts and definitions keep style and colour.
      {7, 200, 105, 351, 200, 105}, {7, 1, 500, 600, 1, 500}, {8, 0, 500, 351, 0, 500},
  };
  // Example: kind 1 with style 35 writes 8 for 351 but 35 for 420; colour 105 on kind 6 becomes 4
  // below 420.
  for (const auto& c : cases) {
    const TWrittenBase w = WriteBase(c.target, MakeBase(c.style, c.colour), c.kind);
    EXPECT_EQ(w.style, c.style_out) << "kind " << c.kind << " style " << int(c.style) << " target " << c.target;
    EXPECT_EQ(w.colour, c.colour_out) << "kind " << c.kind << " colour " << c.colour << " target " << c.target;
  }
  // Layer, group and width limits hold for every kind, inserts and
  // definitions included; PenWidth is not written before 351.
  for (int32_t kind = 1; kind <= 8; ++kind) {
    // 30000, 15 and 15 are the largest accepted width, layer and group; one more turns each into
    // 0.
    TWrittenBase w = WriteBase(600, MakeBase(1, 1, 30000, 15, 15), kind);
    EXPECT_EQ(w.width, 30000);
    EXPECT_EQ(w.layer, 15);
    EXPECT_EQ(w.group, 15);
    w = WriteBase(600, MakeBase(1, 1, 30001, 16, 16), kind);
    EXPECT_EQ(w.width, 0);
    EXPECT_EQ(w.layer, 0);
    EXPECT_EQ(w.group, 0);
    // -1 is WriteBase's marker for a base with no width bytes.
    EXPECT_EQ(WriteBase(350, MakeBase(1, 1, 200, 2, 3), kind).width, -1);
  }
  // The record itself is not changed.
  TEntJwwBase b = MakeBase(35, 105, 40000, 20, 20);
  // The result is dropped; only the input is checked afterwards, using values that would all be
  // mapped or zeroed.
  WriteBase(351, b, 1);
  EXPECT_EQ(b, MakeBase(35, 105, 40000, 20, 20));
}

TEST(RecordIO, FallbacksReplaceInvalidValues) {
  // Style 3 and colour 2 replace values the writer would otherwise turn into 0: style 50 and
  // colour 200 for 351, and style 10 and colour 10 on kind 2 for 600.
  const TWriteFallbacks f{3, 2};
  const TWrittenBase w = WriteBase(351, MakeBase(50, 200), 1, f);
  const TWrittenBase v = WriteBase(600, MakeBase(10, 10), 2, f);
  EXPECT_EQ(w.style, 3);
  EXPECT_EQ(w.colour, 2);
  EXPECT_EQ(v.style, 3);
  EXPECT_EQ(v.colour, 2);

  // A drawing's save takes them from its context, for the records of every
  // kind that has them, inside a dimension too.
  TJwwData d;
  d.SizeHeaderTables();
  d.Header.Version = 600;
  TEntJwwLine line{};
  static_cast<TEntJwwBase&>(line) = MakeBase(50, 200);
  jwwtest::Add(d, line);
  TEntJwwDimension dim{};
  static_cast<TEntJwwBase&>(dim) = MakeBase(1, 1);
  static_cast<TEntJwwBase&>(dim.DimLine) = MakeBase(50, 1);
  jwwtest::Add(d, dim);
  std::string plain, mapped;
  // The drawing is saved once without and once with fallbacks; the two files have equal size and
  // are compared byte by byte.
  ASSERT_TRUE(jwwtest::SaveToBytes(d, 351, plain));
  d.Context.Fallbacks = f;
  ASSERT_TRUE(jwwtest::SaveToBytes(d, 351, mapped));
  ASSERT_EQ(plain.size(), mapped.size());
  size_t differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == mapped[i]) continue;
    ++differing;
    // Each differing byte must be one of the two fallback values.
    EXPECT_TRUE(mapped[i] == 3 || mapped[i] == 2) << i;
  }
  // The line's type and colour, the dimension line's type, the colour 0 of
  // the dimension's text.
  EXPECT_EQ(differing, 4u);
}

TEST(RecordIO, ConditionalFieldsFollowTheWrittenRecordNotTheMappedBase) {
  // A point of style 7 loses the extras and reads back with Scale 1 at the
  // top level, 0 inside a definition.
  TEntJwwPoint p = SamplePoint(7);
  p.Code = 5, p.Angle = 1, p.Scale = 3;
  // Style 7 is written as 1, and since the written style is not 100 the extras are left out,
  // giving 15 + 20 = 35 bytes though Code, Angle and Scale are set.
  const std::string bytes = Written([&](TBinaryWriter& w) { WritePointRecord(w, 600, p); });
  EXPECT_EQ(bytes.size(), 35u);
  for (double absent : {1.0, 0.0}) {
    TBinaryReader r(bytes);
    TEntJwwPoint back;
    ReadPointRecord(r, 600, back, absent);
    EXPECT_EQ(back.PenStyle, 1);
    EXPECT_EQ(back.Code, 0);
    EXPECT_EQ(back.Angle, 0.0);
    EXPECT_EQ(back.Scale, absent);
  }
  // A solid of colour 11 is written with the fallback and without Color; one
  // of SXF colour 105 for 351 with colour 4 and without Color either.
  for (uint16_t colour : {uint16_t{11}, uint16_t{105}}) {
    TEntJwwSolid s = SampleSolid(colour);
    s.Color = 99;
    // 15 + 64 = 79 bytes: Color is left out even though it is set to 99, because the written
    // colour is not 10.
    EXPECT_EQ(Written([&](TBinaryWriter& w) { WriteSolidRecord(w, 351, s); }).size(), 79u) << colour;
  }
}

TEST(RecordIO, OldFilesGiveZeroWidthAndDimensionsACopiedSxfPart) {
  TEntJwwDimension dim = SampleDimension(1);
  // 6 + 11 strips the class record with "CDataSunpou", which has 11 characters.
  const std::string bytes = TJwwBuilder(350).Dimension(dim).Bytes().substr(6 + 11);
  TBinaryReader r(bytes);
  TEntJwwDimension back;
  ReadDimensionRecord(r, 350, back);
  // The whole 350 record must be consumed, with no SXF part read.
  EXPECT_EQ(r.Position(), bytes.size());
  EXPECT_EQ(back.PenWidth, 0);
  EXPECT_EQ(back.DimLine.PenWidth, 0);
  TEntJwwBase own = dim;
  own.PenWidth = 0;
  // SxfLine1 takes the dimension's own base while its geometry stays zero, as SxfLine2.EndX shows.
  EXPECT_EQ(static_cast<const TEntJwwBase&>(back.SxfLine1), own);
  EXPECT_EQ(back.SxfLine2.EndX, 0.0);
  TEntJwwBase pointBase = own;
  // The copied point base has PenStyle 0 and Scale 0.0, unlike the line's base.
  pointBase.PenStyle = 0;
  EXPECT_EQ(static_cast<const TEntJwwBase&>(back.SxfPoint3), pointBase);
  EXPECT_EQ(back.SxfPoint3.Scale, 0.0);

  // Written for 420 the SXF lines are lines of the dimension's attributes and
  // the points fail the point check, so they carry line type 1.
  const std::string out = Written([&](TBinaryWriter& w) { WriteDimensionRecord(w, 420, back, "f", "10", true); });
  TBinaryReader r2(out);
  TEntJwwDimension again;
  ReadDimensionRecord(r2, 420, again);
  // SxfMode stays 0 after the rewrite; point style 0 is rejected for points, so it is written as
  // 1, as style 7 is in the base table.
  EXPECT_EQ(again.SxfMode, 0);
  EXPECT_EQ(again.SxfLine1.PenColor, dim.PenColor);
  EXPECT_EQ(again.SxfPoint1.PenStyle, 1);
  EXPECT_EQ(again.SxfPoint4.PenStyle, 1);
}

TEST(RecordIO, TextsAreCleanedThenCutAt255Bytes) {
  const struct {
    std::string raw;
    std::string stored;
  } cases[] = {
      {std::string(300, 'a'), std::string(255, 'a')},
      {std::string(254, 'a') + "\x82\xA0" "b", std::string(254, 'a') + "\x82"},  // pair across the cut
      {"\t" + std::string(255, 'c'), std::string(255, 'c')},                       // cleaned first
      {"ab\x83", "ab"},                                                             // lone final lead byte
      {"\x83\x5C\x01", "\x83\x5C"},
  };
  for (const auto& c : cases) {
    TEntJwwText t = SampleText();
    const std::string bytes = TJwwBuilder(600).TextRecord(t).Bytes();
    TJwwBuilder b(600);
    // Keeps the first 83 bytes, the 15-byte base and 68 fixed bytes of a 600 text record, then
    // appends font and text strings raw so the reader sees uncleaned input.
    b.Raw(bytes.substr(0, 83)).CString("font\r").CString(c.raw);
    TBinaryReader r(b.Bytes());
    TEntJwwText back;
    ReadTextRecord(r, 600, back);
    // Cleanup runs before the cut: a removed tab lets 255 'c' bytes survive and a lone final lead
    // byte is dropped, yet a pair split by the 255-byte cut keeps its first byte.
    EXPECT_EQ(back.Text.View(), c.stored);
    // The trailing carriage return is removed from the font name.
    EXPECT_EQ(back.FontName.View(), "font");
  }
}

}  // namespace
}  // namespace jww
