/*
 * Tests of the exchange-file tables in TJwcData and the command list of TCommandWriter. They check
 * that InitJwcData brings every field back to its default, that both tables grow in steps of a
 * thousand entries, and that FreeJwcData empties the storage but leaves the counts. They also
 * check that StampEntityHeader copies the current state into an entity header. Each test starts
 * from the JwcTables fixture, whose writer is built on the data's FirstAttrs.
 */
#include "JwcTestSupport.h"

namespace frametool {
namespace {

using JwcTableState = JwcTables;

TEST_F(JwcTableState, DefaultFontIsFifteenShiftJisBytes) {
  // The expected name is given as raw bytes, and the size check pins its length at 15 bytes.
  EXPECT_EQ(DefaultFontName, "<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>");
  EXPECT_EQ(DefaultFontName.size(), 15u);
}

TEST_F(JwcTableState, InitJwcDataRestoresEveryDefault) {
  // A long mix of setting commands and entity lines fills the tables, counters, names and
  // attributes before the reset, so the checks below pass only if InitJwcData clears each of them.
  Parse({"file=x", "hk 3", "hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", "hzs 1 2", "hcw 1 1 1 1 1 1 1 1 1 1",
         "hch 1 1 1 1 1 1 1 1 1 1", "hcd 1 1 1 1 1 1 1 1 1 1", "hcc 7 7 7 7 7 7 7 7 7 7", "bz",
         "hn 1 1 1 1", "lg2 1", "lgnG", "ly3 1", "lynL", "hp5 1 1", "lc4", "lt5", "lw6",
         "cn0 9 9 9 9", "cn\"$F", "cc3", "hhp4", "z1", "pn7", "lc10 3", "pl", "0 0 1 1", "msg",
         "0 0 2 2", "ci 1 1 1", "ch 0 0 1 0 t"});
  // The writer also gets a reset and one line, so its list is not empty when it is replaced below.
  Out.ResetWriteState();
  Out.PutLine(0, 0, 1, 1);
  Jwc.InitJwcData();
  // Back to the defaults is a new object; the writer's are those of its reset.
  Out = TCommandWriter(Jwc.FirstAttrs);

  EXPECT_EQ(Jwc.JwcFileName, "");
  EXPECT_EQ(Jwc.HkValue, 0);
  // Every HsValues entry must come back as 1.0, even though the parsed "hs" line set each of them
  // to 2.
  for (double v : Jwc.HsValues) EXPECT_EQ(v, 1.0);
  EXPECT_EQ(Jwc.TileArea.Width, 1189);
  EXPECT_EQ(Jwc.TileArea.Height, 841);
  for (const TJwwTextKind& k : Jwc.TextKinds) {
    EXPECT_EQ(k.Width, 3);
    EXPECT_EQ(k.Height, 3);
    EXPECT_EQ(k.Gap, 0);
    EXPECT_EQ(k.Color, 2);
  }
  EXPECT_FALSE(Jwc.BzFlag);
  for (double v : Jwc.HnValues) EXPECT_EQ(v, 0);
  for (int32_t s : Jwc.LayerGroupStates) EXPECT_EQ(s, 0);
  for (int32_t s : Jwc.LayerStates) EXPECT_EQ(s, 0);
  for (const std::string& n : Jwc.LayerGroupNames) EXPECT_EQ(n, "");
  for (const std::string& n : Jwc.LayerNames) EXPECT_EQ(n, "");
  for (const THpPoint& p : Jwc.HpPoints) EXPECT_EQ(p.Present, 0);

  // The same attribute defaults must hold in all three places: the data's first attributes, its
  // current ones, and those of the rebuilt writer.
  const TJwcAttrs* attrs[] = {&Jwc.FirstAttrs, &Jwc.CurAttrs, &Out.CurAttrs};
  for (const TJwcAttrs* a : attrs) {
    EXPECT_EQ(a->LayerGroup, 0);
    EXPECT_EQ(a->Layer, 0);
    EXPECT_EQ(a->PenColor, 1);
    EXPECT_EQ(a->PenStyle, 1);
    EXPECT_EQ(a->PenWidth, 0);
    EXPECT_EQ(a->TextKind, 1);
    EXPECT_EQ(a->FreeWidth, 2);
    EXPECT_EQ(a->FreeHeight, 2);
    EXPECT_EQ(a->FreeGap, 0);
    EXPECT_EQ(a->FreeColor, 1);
  }
  EXPECT_EQ(Jwc.CurAttrs.BasePoint, 0);
  // FirstAttrs and CurAttrs differ in one field: the first keep an empty FontName, while the
  // current ones get DefaultFontName.
  EXPECT_EQ(Jwc.FirstAttrs.FontName, "");
  EXPECT_EQ(Jwc.CurAttrs.FontName, DefaultFontName);
  EXPECT_EQ(Out.CurAttrs.BasePoint, 0);
  EXPECT_EQ(Out.CurAttrs.FontName, DefaultFontName);
  // The loop runs from FirstLayerGroup to FirstTextKind inclusive, so it relies on those flag
  // indices being consecutive.
  for (int f = FirstLayerGroup; f <= FirstTextKind; ++f) EXPECT_TRUE(Jwc.FirstFlags[f]) << f;
  for (bool f : Out.FirstFlags) EXPECT_TRUE(f);
  EXPECT_TRUE(Out.OutNumbersReadable());

  EXPECT_EQ(Jwc.GroupNo, 0);
  EXPECT_EQ(Jwc.EntFlags, 0);
  EXPECT_EQ(Jwc.PolylineNo, 0);
  EXPECT_FALSE(Jwc.InPolyline);
  EXPECT_FALSE(Jwc.DimPending);
  EXPECT_EQ(Jwc.PointColor, 1);
  EXPECT_EQ(Jwc.SxfColor, 0);
  // The pending dimension line starts with group 0, layers 0/0, colour 1, style 1, width 0, flags
  // 0 and polyline 0, as the segment from (0,0) to (1,0).
  EXPECT_EQ(DescribeLine(Jwc.PendingDimLine), "line g0 0/0 c1 t1 w0 f0 pl0 0 0 1 0");

  EXPECT_EQ(Jwc.JwcOrderCount, 0);
  EXPECT_EQ(Jwc.JwcLineCount, 0);
  EXPECT_EQ(Jwc.JwcCircleCount, 0);
  EXPECT_EQ(Jwc.JwcTextCount, 0);
  EXPECT_TRUE(Jwc.JwcOrder.empty());
  EXPECT_TRUE(Jwc.JwcLines.empty());
  EXPECT_EQ(Out.OutLineCount, 0);
  EXPECT_TRUE(Out.OutLines.empty());
}

// After 1000 lines the table holds exactly 1000 entries. The 1001st line makes it 2000 entries
// long, so size() reports storage and JwcLineCount reports entries in use.
TEST_F(JwcTableState, StorageGrowsByThousandsAndKeepsItsSpareEntries) {
  for (int i = 0; i < 1000; ++i) Jwc.ParseJwcLine("0 0 1 1");
  EXPECT_EQ(Jwc.JwcLineCount, 1000);
  EXPECT_EQ(Jwc.JwcLines.size(), 1000u);
  EXPECT_EQ(Jwc.JwcOrder.size(), 1000u);
  Jwc.ParseJwcLine("0 0 1 2");
  EXPECT_EQ(Jwc.JwcLines.size(), 2000u);
  // The new line sits at index 1000, the first spare slot, and its order entry points to the same
  // index.
  EXPECT_EQ(Jwc.JwcLines[1000].EndY, 2);
  EXPECT_EQ(Jwc.JwcOrderCount, 1001);
  EXPECT_EQ(Jwc.JwcOrder[1000].Index, 1000);

  // The writer's list grows the same way: 1001 commands take OutLines from 1000 to 2000 entries.
  for (int i = 0; i < 1001; ++i) Out.PutCommand("bz");
  EXPECT_EQ(Out.OutLines.size(), 2000u);
}

TEST_F(JwcTableState, FreeJwcDataReleasesTheStorageAndKeepsTheCounts) {
  Parse({"0 0 1 1", "ci 0 0 1"});
  Out.PutCommand("bz");
  Jwc.FreeJwcData();
  Out.FreeJwcData();
  EXPECT_TRUE(Jwc.JwcLines.empty());
  EXPECT_TRUE(Jwc.JwcCircles.empty());
  EXPECT_TRUE(Jwc.JwcOrder.empty());
  EXPECT_TRUE(Out.OutLines.empty());
  // One line and one circle were read, so two order entries remain counted after the free, even
  // with their storage gone.
  EXPECT_EQ(Jwc.JwcLineCount, 1);
  EXPECT_EQ(Jwc.JwcOrderCount, 2);
  EXPECT_EQ(Out.OutLineCount, 1);
}

TEST_F(JwcTableState, StampEntityHeaderTakesTheCurrentState) {
  Jwc.GroupNo = 7;
  Jwc.CurAttrs.LayerGroup = 2;
  Jwc.CurAttrs.Layer = 3;
  Jwc.CurAttrs.PenColor = 4;
  Jwc.CurAttrs.PenStyle = 5;
  Jwc.CurAttrs.PenWidth = 6;
  Jwc.EntFlags = 9;
  TJwwEntLine line;
  // StampEntityHeader takes GroupNo and EntFlags from the data, and the layer group, layer, pen
  // colour, style and width from CurAttrs.
  Jwc.StampEntityHeader(line);
  EXPECT_EQ(DescribeHead(line), "g7 2/3 c4 t5 w6 f9");
  // AddEntityOrder appends one entry holding the kind and the table index. KindSolidSg is stored
  // as 15.
  Jwc.AddEntityOrder(KindSolidSg, 41);
  ASSERT_EQ(Jwc.JwcOrderCount, 1);
  EXPECT_EQ(Jwc.JwcOrder[0].Kind, 15);
  EXPECT_EQ(Jwc.JwcOrder[0].Index, 41);
}

}  // namespace
}  // namespace frametool
