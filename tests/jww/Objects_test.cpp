#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "jww/BinaryStream.h"
#include "jww/Drawing.h"
#include "jww/FileFormat.h"
#include "support/JwwBuilder.h"

namespace jww {
namespace {

using jwwtest::LoadFromBytes;
using jwwtest::MakeInsert;
using jwwtest::MakeLine;
using jwwtest::MakeText;
using jwwtest::SaveToBytes;
using jwwtest::TJwwBuilder;

// A drawing whose header the writer keeps as it is, with the records added
// by the caller.
struct TPlain {
  TJwwData D;
  explicit TPlain(int32_t V) { jwwtest::FillDistinctHeader(D, V); }
  // The file part after the header, written by the program.
  std::string Objects(int32_t Target) {
    std::string out, header;
    EXPECT_TRUE(SaveToBytes(D, Target, out));
    TBinaryWriter w(header);
    D.WriteHeader(w, Target);
    w.Flush();
    return out.substr(header.size());
  }
  std::string Saved(int32_t Target) {
    std::string out;
    EXPECT_TRUE(SaveToBytes(D, Target, out));
    return out;
  }
};

uint16_t U16At(const std::string& S, size_t At) {
  return static_cast<uint16_t>(static_cast<uint8_t>(S[At]) | static_cast<uint8_t>(S[At + 1]) << 8);
}

TEST(Objects, ClassTagsAndMapIndexNumbering) {
  TPlain p(600);
  jwwtest::Add(p.D, MakeLine(0, 0, 1, 1));
  jwwtest::Add(p.D, MakeLine(1, 1, 2, 2));
  TEntJwwArc arc;
  arc.PenStyle = 1, arc.PenColor = 1;
  jwwtest::Add(p.D, arc);
  jwwtest::Add(p.D, arc);
  const std::string obj = p.Objects(600);
  EXPECT_EQ(U16At(obj, 0), 4);  // the count
  // First line: new-class record with the schema 600 and "CDataSen".
  EXPECT_EQ(U16At(obj, 2), 0xFFFF);
  EXPECT_EQ(U16At(obj, 4), 600);
  EXPECT_EQ(obj.substr(6, 2 + 8), std::string("\x08\x00" "CDataSen", 10));
  size_t at = 2 + 6 + 8 + 47;
  EXPECT_EQ(U16At(obj, at), 0x8001);  // second line: reference to index 1
  at += 2 + 47;
  EXPECT_EQ(U16At(obj, at), 0xFFFF);  // first arc: its class record takes index 4
  at += 6 + 9 + 75;
  EXPECT_EQ(U16At(obj, at), 0x8004);
  // The same bytes as a file built by the numbering rule.
  EXPECT_TRUE(p.Saved(600) == TJwwBuilder::Drawing(p.D, 600));
}

TEST(Objects, ClassReferencesTakeTheLongFormFromIndex32767) {
  // n lines take indexes 2 .. n + 1, so the arc's class record takes n + 2.
  const struct {
    int lines;
    int32_t arcClass;
  } cases[] = {{32764, 32766}, {32765, 32767}, {40000, 40002}};
  for (const auto& c : cases) {
    TPlain p(600);
    for (int i = 0; i < c.lines; ++i) jwwtest::Add(p.D, MakeLine(i, 0, i, 1));
    TEntJwwArc arc;
    arc.PenStyle = 1, arc.PenColor = 1;
    jwwtest::Add(p.D, arc);
    jwwtest::Add(p.D, arc);
    const std::string file = p.Saved(600);
    // The file ends with the second arc's tag, its 75 bytes and the
    // definition count.
    if (c.arcClass < 32767) {
      EXPECT_EQ(U16At(file, file.size() - 2 - 75 - 2), 0x8000 + c.arcClass);
    } else {
      const std::string tag = file.substr(file.size() - 2 - 75 - 6, 6);
      EXPECT_EQ(U16At(tag, 0), 0x7FFF);
      EXPECT_EQ(U16At(tag, 2) | U16At(tag, 4) << 16, 0x80000000u | static_cast<uint32_t>(c.arcClass));
    }
    EXPECT_TRUE(file == TJwwBuilder::Drawing(p.D, 600));
    TJwwData back;
    ASSERT_TRUE(LoadFromBytes(back, file));
    EXPECT_EQ(back.LineCount, c.lines);
    EXPECT_EQ(back.ArcCount, 2);
    EXPECT_EQ(back.EntityOrder.back(), (TEntJwwOrderItem{2, 1}));
  }
}

TEST(Objects, ArchiveCountsSwitchToThirtyTwoBitsAt65535) {
  const struct {
    int32_t count;
    std::string bytes;
  } cases[] = {{0, std::string("\0\0", 2)},
               {65534, "\xFE\xFF"},
               {65535, std::string("\xFF\xFF\xFF\xFF\0\0", 6)},
               {70000, std::string("\xFF\xFF\x70\x11\x01\0", 6)}};
  for (const auto& c : cases) {
    std::string out;
    TBinaryWriter w(out);
    TJwwData::WriteCount(w, c.count);
    w.Flush();
    EXPECT_EQ(out, c.bytes) << c.count;
  }
  // A list of 65535 objects is read through its 32-bit count.
  TPlain p(600);
  for (int i = 0; i < 65535; ++i) jwwtest::Add(p.D, MakeLine(i, 0, i, 1));
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, TJwwBuilder::Drawing(p.D, 600)));
  EXPECT_EQ(back.LineCount, 65535);
  EXPECT_EQ(back.Header.EntityCount, 65535);
}

TEST(Objects, ObjectsOfNoKindAreNotReadAndUnknownClassesTakeAnIndex) {
  const auto l1 = MakeLine(1, 2, 3, 4), l2 = MakeLine(5, 6, 7, 8);
  TJwwBuilder b(600);
  b.Header().Count(2).UnknownClass("CDataFoo").Line(l1);
  b.U16(0x8000 + 60);  // refers to no class record
  b.U16(0x0005);       // below 0x8000: no class either
  b.Line(l2);          // a reference to the line class, index 2 (after CDataFoo)
  b.Count(0);
  TJwwData d;
  ASSERT_TRUE(LoadFromBytes(d, b.Bytes()));
  ASSERT_EQ(d.LineCount, 2);
  EXPECT_EQ(d.Lines[0], l1);
  EXPECT_EQ(d.Lines[1], l2);
  EXPECT_EQ(d.EntityOrder, (std::vector<TEntJwwOrderItem>{{1, 0}, {1, 1}}));
}

TEST(Objects, SxfDimensionIsSplitForOlderTargets) {
  TJwwData d;
  jwwtest::MakeSampleDrawing(d, 420);
  jwwtest::Add(d, d.Solids[0]);  // refers to a class recorded after the split
  const TEntJwwDimension dim = d.Dimensions[0];
  ASSERT_NE(dim.SxfMode, 0);

  TJwwData back;
  std::string file;
  ASSERT_TRUE(SaveToBytes(d, 351, file));
  ASSERT_TRUE(LoadFromBytes(back, file));
  EXPECT_EQ(back.Header.EntityCount, 8 + 6);
  EXPECT_EQ(back.LineCount, 3);
  EXPECT_EQ(back.PointCount, 5);
  EXPECT_EQ(back.DimensionCount, 1);
  const std::vector<int32_t> kinds = {1, 2, 3, 4, 5, 1, 1, 3, 3, 3, 3, 6, 7, 6};
  ASSERT_EQ(back.EntityOrder.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(back.EntityOrder[i].Kind, kinds[i]) << i;
  EXPECT_EQ(back.Lines[1].EndY, dim.SxfLine1.EndY);
  EXPECT_EQ(back.Lines[2].StartX, dim.SxfLine2.StartX);
  EXPECT_EQ(back.Points[1].Temporary, dim.SxfPoint1.Temporary);
  EXPECT_EQ(back.Points[2].Temporary, dim.SxfPoint2.Temporary);
  EXPECT_EQ(back.Points[3].Temporary, 1);
  EXPECT_EQ(back.Points[4].Temporary, 1);
  EXPECT_EQ(back.BlockDefListCount, 1);
  // Byte for byte as the numbering rule gives it: the six objects take their
  // indexes, so the classes after them are referred to rightly.
  {
    TJwwBuilder b(351);
    b.Header(d).Count(14).Line(d.Lines[0]).Arc(d.Arcs[0]).Point(d.Points[0]).Text(d.Texts[0]).Dimension(dim);
    b.Line(dim.SxfLine1).Line(dim.SxfLine2).Point(dim.SxfPoint1).Point(dim.SxfPoint2);
    TEntJwwPoint p3 = dim.SxfPoint3, p4 = dim.SxfPoint4;
    p3.Temporary = p4.Temporary = 1;
    b.Point(p3).Point(p4).Solid(d.Solids[0]).BlockInsert(d.BlockInserts[0]).Solid(d.Solids[1]);
    b.Count(1).BlockDef(d.BlockDefs[0]);
    EXPECT_TRUE(file == b.Bytes());
  }
  EXPECT_EQ(d.EntityOrder.size(), 8u);  // the drawing is not changed
  EXPECT_EQ(d.Dimensions[0].SxfPoint3.Temporary, 0);

  // Written for 420 the dimension keeps its SXF part.
  ASSERT_TRUE(SaveToBytes(d, 420, file));
  ASSERT_TRUE(LoadFromBytes(back, file));
  EXPECT_EQ(back.Header.EntityCount, 8);
  EXPECT_EQ(back.Dimensions[0], dim);

  // A drawing of an older version has no SXF part to split.
  d.Header.Version = 351;
  ASSERT_TRUE(SaveToBytes(d, 351, file));
  ASSERT_TRUE(LoadFromBytes(back, file));
  EXPECT_EQ(back.Header.EntityCount, 8);
}

TEST(Objects, LeftOutEntriesAreSkippedAndTheCountIsTheSumOfCounts) {
  TPlain p(600);
  jwwtest::Add(p.D, MakeLine(0, 0, 1, 1));
  jwwtest::Add(p.D, MakeText(0, 0, "out"));
  jwwtest::Add(p.D, MakeLine(2, 2, 3, 3));
  p.D.EntityOrder[1].Kind += kKindLeftOut;
  p.D.TextCount -= 1;
  p.D.EntityOrder.push_back({0, 0});  // unfilled entries are skipped too
  p.D.Header.EntityCount += 1;
  const std::string file = p.Saved(600);
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, file));
  EXPECT_EQ(back.Header.EntityCount, 2);
  EXPECT_EQ(back.TextCount, 0);
  EXPECT_EQ(back.Lines[1].StartX, 2.0);
  EXPECT_EQ(p.D.Texts.size(), 1u);  // the array keeps its record

  // An entry naming a record that does not exist fails the save.
  p.D.EntityOrder[0].Index = 5;
  std::string out;
  EXPECT_FALSE(SaveToBytes(p.D, 600, out));
}

TEST(Objects, TextsAreCutOnReadingAndPreparedOnWriting) {
  TPlain p(600);
  TEntJwwText t = MakeText(0, 0, "");
  jwwtest::Add(p.D, t);
  TJwwBuilder b(600);
  b.Header(p.D).Count(1).ClassTag("CDataMoji");
  b.Raw(TJwwBuilder(600).TextRecord(t).Bytes().substr(0, 83)).CString("font").CString(std::string(300, 'x'));
  b.Count(0);
  TJwwData d;
  ASSERT_TRUE(LoadFromBytes(d, b.Bytes()));
  EXPECT_EQ(d.Texts[0].Text.Size(), 255);
  std::string out;
  ASSERT_TRUE(SaveToBytes(d, 600, out));
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, out));
  EXPECT_EQ(back.Texts[0].Text.View(), std::string(255, 'x'));

  // On writing: "^m" pairs go from texts and font names.
  d.Texts[0].Text = "a^mb";
  d.Texts[0].FontName = "^m";
  ASSERT_TRUE(SaveToBytes(d, 600, out));
  ASSERT_TRUE(LoadFromBytes(back, out));
  EXPECT_EQ(back.Texts[0].Text.View(), "ab");
  EXPECT_EQ(back.Texts[0].FontName.View(), " ");
}

TEST(Objects, WriteOptionsRewriteImagePathsOfTextEntitiesOnly) {
  const struct {
    int32_t options;
    const char* in;
    const char* out;
  } cases[] = {
      {0, "^@BM%temp%logo.bmp,1,2", "^@BM%temp%logo.bmp,1,2"},
      {8, "^@BM%temp%logo.bmp,1,2", "^@BMlogo.bmp,1,2"},
      {1, "^@BMC:\\dir\\logo.bmp,1", "^@BMlogo.bmp,1"},
      {3, "^@BMC:\\dir\\logo.bmp,1", "^@BMC:\\dir\\logo.bmp,1"},
      {9, "^@BM%temp%d\\e.bmp,1", "^@BMe.bmp,1"},
      {1, "^@BMno comma", "^@BMno comma"},
      {1, "^@BM\x95\x5C" "a.bmp,1", "^@BM\x95\x5C" "a.bmp,1"},  // a second byte is no delimiter
      {4, "^@BM%temp%logo.bmp,1", "^@BM%temp%logo.bmp,1"},
  };
  for (const auto& c : cases) {
    TPlain p(600);
    jwwtest::Add(p.D, MakeText(0, 0, c.in));
    TEntJwwDimension dim;
    dim.PenStyle = 1, dim.PenColor = 1;
    dim.DimText = MakeText(0, 0, c.in);
    jwwtest::Add(p.D, dim);
    p.D.SetWriteOptions(c.options);
    TJwwData back;
    ASSERT_TRUE(LoadFromBytes(back, p.Saved(600)));
    EXPECT_EQ(back.Texts[0].Text.View(), c.out) << c.options << " " << c.in;
    EXPECT_EQ(back.Dimensions[0].DimText.Text.View(), c.in);
  }
}

TEST(Objects, TextSubstitutionOnlyWhenEnabled) {
  TJwwContext c;
  c.TextSubstitutions = {{"%%date", "2024"}, {"%%long", std::string(254, 'v') + "\x82\xA0"}};
  for (int32_t enabled : {0, 1}) {
    c.TextSubstitutionEnabled = enabled;
    for (const char* in : {"%%date", "%%long", "%%other", "date"}) {
      std::string t = in;
      ApplyTextSubstitution(c, t);
      std::string expected = in;
      if (enabled && expected == "%%date") expected = "2024";
      if (enabled && expected == "%%long") expected = std::string(254, 'v');  // whole characters only
      EXPECT_EQ(t, expected) << in << " " << enabled;
    }
  }

  // A save substitutes through its drawing's context, dimension texts too.
  TPlain p(600);
  jwwtest::Add(p.D, MakeText(0, 0, "%%date"));
  TEntJwwDimension dim;
  dim.PenStyle = 1, dim.PenColor = 1;
  dim.DimText = MakeText(0, 0, "%%date");
  jwwtest::Add(p.D, dim);
  p.D.Context.TextSubstitutionEnabled = 1;
  p.D.Context.TextSubstitutions = c.TextSubstitutions;
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, p.Saved(600)));
  EXPECT_EQ(back.Texts[0].Text.View(), "2024");
  EXPECT_EQ(back.Dimensions[0].DimText.Text.View(), "2024");
}

TEST(Objects, OnlyUsedDefinitionsAreWrittenAndRenumbered) {
  TPlain p(600);
  TEntJwwBlockDef& a = jwwtest::AddBlockDef(p.D, 5, "A");
  jwwtest::Add(a, MakeLine(0, 0, 1, 0));
  jwwtest::AddBlockDef(p.D, 0, "B");
  jwwtest::AddBlockDef(p.D, 5, "A again");  // the same number: never used
  jwwtest::Add(p.D, MakeInsert(5, 1, 1));
  jwwtest::Add(p.D, MakeInsert(9, 2, 2));  // no such definition
  p.D.BuildBlockTree();
  EXPECT_TRUE(p.D.BlockDefs[0].Used);
  EXPECT_FALSE(p.D.BlockDefs[1].Used);
  EXPECT_FALSE(p.D.BlockDefs[2].Used);
  EXPECT_EQ(p.D.BlockDefs[0].NewBlockNo, 0);
  EXPECT_EQ(p.D.BlockDefs[1].NewBlockNo, -1);
  EXPECT_EQ(p.D.UsedBlockDefCount, 1);
  EXPECT_EQ(p.D.MapBlockNumber(5), 0);
  EXPECT_EQ(p.D.MapBlockNumber(0), 0);  // B is not used: its own number
  EXPECT_EQ(p.D.MapBlockNumber(9), 0);  // no definition
  ASSERT_EQ(p.D.BlockTreeCount, 2);
  EXPECT_EQ(p.D.BlockTree[1].DefIndex, -1);
  EXPECT_TRUE(p.D.BlockTree[1].Name.empty());
  EXPECT_EQ(p.D.BlockTree[0].Name, "A");

  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, p.Saved(600)));
  ASSERT_EQ(back.BlockDefListCount, 1);
  EXPECT_EQ(back.BlockDefs[0].BlockNo, 0);
  EXPECT_EQ(back.BlockDefs[0].Name, "A");
  EXPECT_EQ(back.BlockDefs[0].LineCount, 1);
  EXPECT_EQ(back.BlockInserts[0].BlockNo, 0);
  EXPECT_EQ(back.BlockInserts[1].BlockNo, 0);
  EXPECT_TRUE(back.BlockDefs[0].Used);

  // Without top-level inserts nothing is used or written.
  TPlain q(600);
  jwwtest::AddBlockDef(q.D, 1, "C");
  q.D.BuildBlockTree();
  EXPECT_EQ(q.D.UsedBlockDefCount, 0);
  const std::string obj = q.Objects(600);
  EXPECT_EQ(obj, std::string("\0\0\0\0", 4));
}

TEST(Objects, TimeStampWithTopBitBecomesThePosition) {
  TPlain p(600);
  for (int i = 0; i < 3; ++i) jwwtest::AddBlockDef(p.D, i, "d" + std::to_string(i)).TimeStamp = 100 + i;
  p.D.BlockDefs[2].TimeStamp = 0x80000001u;
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, TJwwBuilder::Drawing(p.D, 600)));
  EXPECT_EQ(back.BlockDefs[0].TimeStamp, 100u);
  EXPECT_EQ(back.BlockDefs[2].TimeStamp, 3u);
  EXPECT_EQ(back.BlockDefs[2].Name, "d2");
  for (int i = 0; i < 3; ++i) jwwtest::Add(back, MakeInsert(i));
  back.BuildBlockTree();
  std::string out;
  ASSERT_TRUE(SaveToBytes(back, 600, out));
  TJwwData again;
  ASSERT_TRUE(LoadFromBytes(again, out));
  EXPECT_EQ(again.BlockDefs[2].TimeStamp, 3u);
}

TEST(Objects, BlockTreePlacesNestedInsertsAndCutsCycles) {
  TPlain p(600);
  TEntJwwBlockDef& a = jwwtest::AddBlockDef(p.D, 1, "A");
  TEntJwwBlockInsert inner = MakeInsert(2, 10, 0);
  inner.Angle = M_PI / 2;
  inner.ScaleX = inner.ScaleY = 2;
  jwwtest::Add(a, inner);
  TEntJwwBlockDef& b = jwwtest::AddBlockDef(p.D, 2, "B");
  jwwtest::Add(b, MakeInsert(2, 1, 0));  // B holds itself
  TEntJwwBlockInsert top = MakeInsert(1, 100, 100);
  top.ScaleX = 3;
  jwwtest::Add(p.D, top);
  p.D.BuildBlockTree();

  ASSERT_EQ(p.D.BlockTreeCount, 3);
  const TEntJwwBlockTree& n1 = p.D.BlockTree[1];
  EXPECT_EQ(n1.Parent, 0);
  EXPECT_EQ(n1.Depth, 1);
  EXPECT_EQ(n1.DefIndex, 1);
  EXPECT_EQ(static_cast<const TEntJwwBase&>(n1), static_cast<const TEntJwwBase&>(p.D.BlockDefs[0]));
  EXPECT_DOUBLE_EQ(n1.OriginX, 130);
  EXPECT_DOUBLE_EQ(n1.OriginY, 100);
  // A point (1, 0) of B lies at the top insert's scale of A's rotated B.
  EXPECT_NEAR(n1.M11 * 1 + n1.M12 * 0 + n1.OriginX, 130, 1e-12);
  EXPECT_NEAR(n1.M21 * 1 + n1.M22 * 0 + n1.OriginY, 102, 1e-12);
  const TEntJwwBlockTree& n2 = p.D.BlockTree[2];  // B inside B: a node, not expanded
  EXPECT_EQ(n2.Parent, 1);
  EXPECT_EQ(n2.DefIndex, 1);
  EXPECT_TRUE(p.D.BlockDefs[0].Used && p.D.BlockDefs[1].Used);
  EXPECT_EQ(p.D.UsedBlockDefCount, 2);
}

TEST(Objects, BlockTreeIsBoundedWhileUsedStaysExact) {
  // Twenty levels of ten inserts each would be 10^20 nodes.
  TPlain p(600);
  for (int level = 0; level < 20; ++level) {
    TEntJwwBlockDef& d = jwwtest::AddBlockDef(p.D, level, "L");
    for (int i = 0; i < 10; ++i) jwwtest::Add(d, MakeInsert(level + 1, i, 0));
  }
  jwwtest::AddBlockDef(p.D, 20, "last");
  jwwtest::AddBlockDef(p.D, 99, "unused");
  jwwtest::Add(p.D, MakeInsert(0));
  const std::clock_t start = std::clock();
  p.D.BuildBlockTree();
  EXPECT_LT(std::clock() - start, 5 * CLOCKS_PER_SEC);
  EXPECT_LE(static_cast<size_t>(p.D.BlockTreeCount), kMaxBlockTreeNodes);
  EXPECT_EQ(p.D.UsedBlockDefCount, 21);
  EXPECT_EQ(p.D.BlockDefs[20].NewBlockNo, 20);
  EXPECT_FALSE(p.D.BlockDefs[21].Used);

  // A long chain costs its ancestor walks, also bounded.
  TPlain q(600);
  for (int i = 0; i < 20000; ++i) jwwtest::Add(jwwtest::AddBlockDef(q.D, i, "c"), MakeInsert(i + 1));
  for (int i = 0; i < 50; ++i) jwwtest::Add(q.D, MakeInsert(0));
  const std::clock_t start2 = std::clock();
  q.D.BuildBlockTree();
  EXPECT_LT(std::clock() - start2, 5 * CLOCKS_PER_SEC);
  EXPECT_EQ(q.D.UsedBlockDefCount, 20000);
}

// Long lists whose kinds come in runs: a kind that is rare early on, one
// that turns up only late, one that stops early. Every record comes back in
// order, and no array holds more room than the file could fill.
TEST(Objects, LongListsOfShiftingKindsLoadWholeWithBoundedRoom) {
  TPlain p(600);
  int32_t k = 0;
  auto line = [&] { jwwtest::Add(p.D, MakeLine(k, k, k + 1, k + 2)), ++k; };
  auto arc = [&] {
    TEntJwwArc a;
    a.PenStyle = 1, a.PenColor = 1, a.CenterX = k, a.Radius = 1 + k % 7;
    jwwtest::Add(p.D, a), ++k;
  };
  auto point = [&] {
    TEntJwwPoint q;
    q.PenStyle = 1, q.PenColor = 1, q.X = k, q.Y = -k, q.Scale = 1;  // as read without extras
    jwwtest::Add(p.D, q), ++k;
  };
  for (int i = 0; i < 6000; ++i) i % 500 == 0 ? arc() : line();
  for (int i = 0; i < 9000; ++i) arc();
  for (int i = 0; i < 3000; ++i) i % 2 ? point() : line();
  for (int i = 0; i < 20000; ++i) point();
  const std::string file = p.Saved(600);
  TJwwData back;
  ASSERT_TRUE(LoadFromBytes(back, file));
  EXPECT_TRUE(back.EntityOrder == p.D.EntityOrder);
  EXPECT_TRUE(back.Lines == p.D.Lines);
  EXPECT_TRUE(back.Arcs == p.D.Arcs);
  EXPECT_TRUE(back.Points == p.D.Points);
  const size_t couldHold = file.size() / (2 + 45);
  for (size_t capacity : {back.Lines.capacity(), back.Arcs.capacity(), back.Points.capacity()})
    EXPECT_LE(capacity, couldHold);
  std::string again;
  ASSERT_TRUE(SaveToBytes(back, 600, again));
  EXPECT_TRUE(again == file);
}

TEST(Objects, DamagedListsFailCleanlyAndKeepWhatWasRead) {
  const auto line = MakeLine(1, 2, 3, 4);
  auto start = [&] {
    TJwwBuilder b(600);
    b.Header();
    return b;
  };
  {  // a class name longer than 2048 bytes
    TJwwBuilder b = start();
    b.Count(2).Line(line).U16(0xFFFF).U16(600).U16(2049).Raw(std::string(2049, 'C')).Count(0);
    TJwwData d;
    EXPECT_FALSE(LoadFromBytes(d, b.Bytes()));
    EXPECT_EQ(d.LineCount, 1);
    EXPECT_EQ(d.Header.EntityCount, 1);
  }
  {  // a negative 32-bit count
    TJwwBuilder b = start();
    b.U16(0xFFFF).I32(-1);
    TJwwData d;
    EXPECT_FALSE(LoadFromBytes(d, b.Bytes()));
  }
  {  // two billion objects claimed: loads what is there, in bounded memory
    TJwwBuilder b = start();
    b.Count(0x7FFFFFFF).Line(line).Line(line);
    TJwwData d;
    EXPECT_FALSE(LoadFromBytes(d, b.Bytes()));
    EXPECT_EQ(d.LineCount, 2);
    EXPECT_EQ(d.Header.EntityCount, 2);
    EXPECT_EQ(d.EntityOrder.size(), 2u);
    EXPECT_LT(d.Lines.capacity(), 100u);
  }
  {  // two billion definitions claimed, one there, cut inside its entities
    TJwwBuilder b = start();
    TEntJwwBlockDef def;
    def.BlockNo = 3;
    def.Name = "x";
    def.EntityCount = 5;
    b.Count(0).Count(0x7FFFFFFF).BlockDef(def, false).Line(line);
    TJwwData d;
    EXPECT_FALSE(LoadFromBytes(d, b.Bytes()));
    ASSERT_EQ(d.BlockDefListCount, 1);
    EXPECT_EQ(d.Header.BlockDefCount, 1);
    EXPECT_EQ(d.BlockDefs[0].LineCount, 1);
    EXPECT_EQ(d.BlockDefs[0].EntityCount, 1);
    EXPECT_EQ(d.BlockDefs[0].Name, "x");
  }
  {  // the entity list ends inside a record: that record is dropped
    TJwwBuilder b = start();
    b.Count(2).Line(line).Line(line);
    TJwwData d;
    EXPECT_FALSE(LoadFromBytes(d, b.Bytes().substr(0, b.Size() - 3)));
    EXPECT_EQ(d.LineCount, 1);
    EXPECT_EQ(d.Lines.size(), 1u);
    EXPECT_EQ(d.EntityOrder.size(), 1u);
  }
}

}  // namespace
}  // namespace jww
