#include "JwcTestSupport.h"

namespace frametool {
namespace {

using JwcTableState = JwcTables;

TEST_F(JwcTableState, DefaultFontIsFifteenShiftJisBytes) {
  EXPECT_EQ(DefaultFontName, "<\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E>");
  EXPECT_EQ(DefaultFontName.size(), 15u);
}

TEST_F(JwcTableState, InitJwcDataRestoresEveryDefault) {
  Parse({"file=x", "hk 3", "hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", "hzs 1 2", "hcw 1 1 1 1 1 1 1 1 1 1",
         "hch 1 1 1 1 1 1 1 1 1 1", "hcd 1 1 1 1 1 1 1 1 1 1", "hcc 7 7 7 7 7 7 7 7 7 7", "bz",
         "hn 1 1 1 1", "lg2 1", "lgnG", "ly3 1", "lynL", "hp5 1 1", "lc4", "lt5", "lw6",
         "cn0 9 9 9 9", "cn\"$F", "cc3", "hhp4", "z1", "pn7", "lc10 3", "pl", "0 0 1 1", "msg",
         "0 0 2 2", "ci 1 1 1", "ch 0 0 1 0 t"});
  ResetWriteState();
  PutLine(0, 0, 1, 1);
  InitJwcData();

  EXPECT_EQ(JwcFileName, "");
  EXPECT_EQ(HkValue, 0);
  for (double v : HsValues) EXPECT_EQ(v, 1.0);
  EXPECT_EQ(TileArea.Width, 1189);
  EXPECT_EQ(TileArea.Height, 841);
  for (const TJwwTextKind& k : TextKinds) {
    EXPECT_EQ(k.Width, 3);
    EXPECT_EQ(k.Height, 3);
    EXPECT_EQ(k.Gap, 0);
    EXPECT_EQ(k.Color, 2);
  }
  EXPECT_FALSE(BzFlag);
  for (double v : HnValues) EXPECT_EQ(v, 0);
  for (int32_t s : LayerGroupStates) EXPECT_EQ(s, 0);
  for (int32_t s : LayerStates) EXPECT_EQ(s, 0);
  for (const std::string& n : LayerGroupNames) EXPECT_EQ(n, "");
  for (const std::string& n : LayerNames) EXPECT_EQ(n, "");
  for (const THpPoint& p : HpPoints) EXPECT_EQ(p.Present, 0);

  const TJwcAttrs* attrs[] = {&FirstAttrs, &CurAttrs};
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
  EXPECT_EQ(CurAttrs.BasePoint, 0);
  EXPECT_EQ(FirstAttrs.FontName, "");
  EXPECT_EQ(CurAttrs.FontName, DefaultFontName);
  for (int f = FirstLayerGroup; f <= FirstTextKind; ++f) EXPECT_TRUE(FirstFlags[f]) << f;

  EXPECT_EQ(GroupNo, 0);
  EXPECT_EQ(EntFlags, 0);
  EXPECT_EQ(PolylineNo, 0);
  EXPECT_FALSE(InPolyline);
  EXPECT_FALSE(DimPending);
  EXPECT_EQ(PointColor, 1);
  EXPECT_EQ(SxfColor, 0);
  EXPECT_EQ(DescribeLine(PendingDimLine), "line g0 0/0 c1 t1 w0 f0 pl0 0 0 1 0");

  EXPECT_EQ(JwcOrderCount, 0);
  EXPECT_EQ(JwcLineCount, 0);
  EXPECT_EQ(JwcCircleCount, 0);
  EXPECT_EQ(JwcTextCount, 0);
  EXPECT_TRUE(JwcOrder.empty());
  EXPECT_TRUE(JwcLines.empty());
  EXPECT_EQ(OutLineCount, 0);
  EXPECT_TRUE(OutLines.empty());
}

TEST_F(JwcTableState, StorageGrowsByThousandsAndKeepsItsSpareEntries) {
  for (int i = 0; i < 1000; ++i) ParseJwcLine("0 0 1 1");
  EXPECT_EQ(JwcLineCount, 1000);
  EXPECT_EQ(JwcLines.size(), 1000u);
  EXPECT_EQ(JwcOrder.size(), 1000u);
  ParseJwcLine("0 0 1 2");
  EXPECT_EQ(JwcLines.size(), 2000u);
  EXPECT_EQ(JwcLines[1000].EndY, 2);
  EXPECT_EQ(JwcOrderCount, 1001);
  EXPECT_EQ(JwcOrder[1000].Index, 1000);

  for (int i = 0; i < 1001; ++i) PutCommand("bz");
  EXPECT_EQ(OutLines.size(), 2000u);
}

TEST_F(JwcTableState, FreeJwcDataReleasesTheStorageAndKeepsTheCounts) {
  Parse({"0 0 1 1", "ci 0 0 1"});
  PutCommand("bz");
  FreeJwcData();
  EXPECT_TRUE(JwcLines.empty());
  EXPECT_TRUE(JwcCircles.empty());
  EXPECT_TRUE(JwcOrder.empty());
  EXPECT_TRUE(OutLines.empty());
  EXPECT_EQ(JwcLineCount, 1);
  EXPECT_EQ(JwcOrderCount, 2);
  EXPECT_EQ(OutLineCount, 1);
}

TEST_F(JwcTableState, StampEntityHeaderTakesTheCurrentState) {
  GroupNo = 7;
  CurAttrs.LayerGroup = 2;
  CurAttrs.Layer = 3;
  CurAttrs.PenColor = 4;
  CurAttrs.PenStyle = 5;
  CurAttrs.PenWidth = 6;
  EntFlags = 9;
  TJwwEntLine line;
  StampEntityHeader(line);
  EXPECT_EQ(DescribeHead(line), "g7 2/3 c4 t5 w6 f9");
  AddEntityOrder(KindSolidSg, 41);
  ASSERT_EQ(JwcOrderCount, 1);
  EXPECT_EQ(JwcOrder[0].Kind, 15);
  EXPECT_EQ(JwcOrder[0].Index, 41);
}

}  // namespace
}  // namespace frametool
