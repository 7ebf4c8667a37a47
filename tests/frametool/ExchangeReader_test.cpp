/*
 * Feeds exchange-file lines to Jwc's ParseJwcLine, through the fixture's Parse or one at a time,
 * and checks the tables it fills: settings from the h lines, indicated points, layer states and
 * names, first and current attributes, and the records Entities lists in file order. Records take
 * the attributes current when they are read, and state such as a pending dimension, an open
 * polyline or z flags lasts until a record or command ends it. Parse adds to what Jwc already
 * holds, so cases that need a clean start call InitJwcData. LoadJwcTemp reads the same lines from
 * a file, and either path can hand line records to a consumer instead of the table.
 */
#include <cstdio>
#include <fstream>

#include "JwcTestSupport.h"
#include "support/ExchangeText.h"
#include "vcl/TextFiles.h"

namespace frametool {
namespace {

using ExchangeReader = JwcTables;
using ExchangeReaderFiles = JwcFiles;
using V = std::vector<std::string>;

TEST_F(ExchangeReader, SettingsLines) {
  Parse({"file=C:\\jww\\sheet 1.jww", "hk 0", "hs 1 100 50 50 60 1 1 1 1 50 50 1 50 50 50 1",
         "hzs 841 594", "hcw 2 2.5 3 4 5 6 7 8 9 10", "hch 1 1 1 1 1 1 1 1 1 11",
         "hcd 0 0 0 0 0 0 0 0 0 0.5", "hcc 1 2 3 4 5 6 7 8 9 10",
         "hn -426.361037254366 -351.966948941264 338.029167859708 283.230545449305", "bz"});
  EXPECT_EQ(Jwc.JwcFileName, "C:\\jww\\sheet 1.jww");  // the "=" keeps the blank
  EXPECT_EQ(Jwc.HkValue, 0);
  // HsValues and HnValues are filled from index 0 in line order, and hcw, hch, hcd and hcc fill
  // TextKinds[0] to [9] from their ten values.
  EXPECT_EQ(Jwc.HsValues[1], 100);
  EXPECT_EQ(Jwc.HsValues[15], 1);
  EXPECT_EQ(Jwc.TileArea.Width, 841);
  EXPECT_EQ(Jwc.TileArea.Height, 594);
  EXPECT_EQ(Jwc.TextKinds[1].Width, 2.5);
  EXPECT_EQ(Jwc.TextKinds[9].Height, 11);
  EXPECT_EQ(Jwc.TextKinds[9].Gap, 0.5);
  EXPECT_EQ(Jwc.TextKinds[9].Color, 10);
  EXPECT_EQ(Jwc.HnValues[0], -426.361037254366);
  EXPECT_EQ(Jwc.HnValues[3], 283.230545449305);
  EXPECT_TRUE(Jwc.BzFlag);
  // None of these settings lines makes an order entry.
  EXPECT_EQ(Jwc.JwcOrderCount, 0);
}

TEST_F(ExchangeReader, SettingsLinesWithTooFewValuesChangeNothing) {
  // "hk" alone, and short "hs", "hzs", "hcw", "hn" lines; the four-token ones
  // fall through to the line row.
  Parse({"hk", "hs 5 5 5", "hzs 10", "hcw 9 9 9 9 9 9 9 9 9", "hn 1 2 3", "hk0 1", "xbz"});
  // Each short settings line leaves its default in place: HsValues[0] 1, width 1189, kind width 3
  // and HnValues[0] 0; "hk0 1" is no hk line and "xbz" no bz line.
  EXPECT_EQ(Jwc.HsValues[0], 1);
  EXPECT_EQ(Jwc.TileArea.Width, 1189);
  EXPECT_EQ(Jwc.TextKinds[0].Width, 3);
  EXPECT_EQ(Jwc.HnValues[0], 0);
  EXPECT_FALSE(Jwc.BzFlag);
  // Only "hs 5 5 5" and "hn 1 2 3" have four tokens; read as lines, their keyword counts as 0.
  EXPECT_EQ(Entities(),
            V({"1:0 line g0 0/0 c1 t1 w0 f0 pl0 0 5 5 5", "1:1 line g0 0/0 c1 t1 w0 f0 pl0 0 1 2 3"}));
}

TEST_F(ExchangeReader, IndicatedPoints) {
  // The digits after hp pick the slot and the ending sets Mark: none 0, "-" 1, "ln" 2, "ci" 3,
  // "ch" 4. Two numbers give X and Y, and a third is ignored.
  Parse({"hp1 10 20", "hp3ln 10 20", "hp12 -5.5 6", "hp4- 1 2", "hp5ci 1 2", "hp6ch 1 2",
         "hp7 10",                 // one number: no point
         "hp0 1 2", "hp100 1 2",   // outside 1 to 99
         "hp8-ln 1 2",             // "ln" decides: the number text is "8-"
         "hp9ln- 3 4",             // "ln" decides: the number text is "9"
         "hpx 1 2", "hp 1 2", "hp2 7 8 9"});
  const struct {
    int slot;
    uint8_t present;
    double x, y;
    int32_t mark;
  } expected[] = {
      {0, 0, 0, 0, 0},   {1, 1, 10, 20, 0}, {2, 1, 7, 8, 0},   {3, 1, 10, 20, 2}, {4, 1, 1, 2, 1},
      {5, 1, 1, 2, 3},   {6, 1, 1, 2, 4},   {7, 0, 0, 0, 0},   {8, 0, 0, 0, 0},   {9, 1, 3, 4, 2},
      {12, 1, -5.5, 6, 0}, {99, 0, 0, 0, 0},
  };
  // Slot 0 and slot 99 were never named by a valid line, slot 7 had one number, and slot 8 had a
  // number text with a dash.
  for (const auto& e : expected) {
    const THpPoint& p = Jwc.HpPoints[e.slot];
    EXPECT_EQ(p.Present, e.present) << e.slot;
    EXPECT_EQ(p.X, e.x) << e.slot;
    EXPECT_EQ(p.Y, e.y) << e.slot;
    EXPECT_EQ(p.Mark, e.mark) << e.slot;
  }
  Parse({"hp1 30 40"});  // a later line replaces the slot
  EXPECT_EQ(Jwc.HpPoints[1].X, 30);
  // Indicated points add no order entry.
  EXPECT_EQ(Jwc.JwcOrderCount, 0);
}

TEST_F(ExchangeReader, GroupNumberGoesIntoLaterRecords) {
  const struct {
    const char* line;
    int32_t group;
  } cases[] = {{"hhp5", 5}, {"hhp12ln", 12}, {"hhp7ci3", 7}, {"hhp42ch", 42},
               {"hhpln3", 0}, {"hhp", 0}, {"hhp1x", 0}};
  // Digits after hhp set GroupNo, and an ending of ln, ci or ch may follow. With no digits, or
  // another ending such as x, GroupNo becomes 0, and in "hhp7ci3" the 3 after ci is not read.
  for (const auto& c : cases) {
    Jwc.GroupNo = -1;
    Jwc.ParseJwcLine(c.line);
    EXPECT_EQ(Jwc.GroupNo, c.group) << c.line;
  }
  // A group number set by hhp goes into each record read after it.
  Parse({"hhp3", "0 0 1 1"});
  EXPECT_EQ(Jwc.JwcLines[0].GroupNo, 3);
}

TEST_F(ExchangeReader, LayerGroupsAndLayers) {
  // lg and ly take one hex digit and an optional state, and the state table holds 16 layers per
  // group, so layer A of group 3 sits at 3 * 16 + 10 = 58; "lyn" and "lgn" name the current layer
  // and group.
  Parse({"lg3 2", "ly4 1", "lyA 2", "lynWalls", "lgnGround", "lgA", "lyF 3", "lgZ", "ly"});
  EXPECT_EQ(Jwc.LayerGroupStates[3], 2);
  EXPECT_EQ(Jwc.LayerStates[3 * 16 + 4], 1);
  EXPECT_EQ(Jwc.LayerStates[3 * 16 + 10], 2);
  EXPECT_EQ(Jwc.LayerStates[10 * 16 + 15], 3);
  EXPECT_EQ(Jwc.LayerNames[3 * 16 + 10], "Walls");
  EXPECT_EQ(Jwc.LayerGroupNames[3], "Ground");
  EXPECT_EQ(Jwc.FirstAttrs.LayerGroup, 3);  // only the first line decides
  EXPECT_EQ(Jwc.FirstAttrs.Layer, 4);
  EXPECT_EQ(Jwc.CurAttrs.LayerGroup, 0);  // "lgZ": not a digit
  EXPECT_EQ(Jwc.CurAttrs.Layer, 0);       // "ly": no digit

  const struct {
    const char* line;
    int32_t group;
  } digits[] = {{"lg0", 0}, {"lg9", 9}, {"lga", 10}, {"lgf", 15}, {"lgF", 15}, {"lgG", 0},
                {"lg-", 0}, {"lg12", 1}, {"lg\x82\x60", 0}};
  // Only the byte right after lg counts, in either case: "lg12" gives 1, while a letter past F, a
  // dash or a non-ASCII byte give 0.
  for (const auto& d : digits) {
    Jwc.ParseJwcLine(d.line);
    EXPECT_EQ(Jwc.CurAttrs.LayerGroup, d.group) << d.line;
  }
}

TEST_F(ExchangeReader, Attributes) {
  // The second number of "lc10 5" sets SxfColor and "pn5" sets PointColor, while the first of each
  // attribute line also fills FirstAttrs.
  Parse({"lc3", "lt2", "lw50", "cn3", "pn5", "lc10 5", "lt1", "lw0", "cn4"});
  EXPECT_EQ(Jwc.FirstAttrs.PenColor, 3);
  EXPECT_EQ(Jwc.FirstAttrs.PenStyle, 2);
  EXPECT_EQ(Jwc.FirstAttrs.PenWidth, 50);
  EXPECT_EQ(Jwc.FirstAttrs.TextKind, 3);
  EXPECT_EQ(Jwc.CurAttrs.PenColor, 10);
  EXPECT_EQ(Jwc.CurAttrs.PenStyle, 1);
  EXPECT_EQ(Jwc.CurAttrs.PenWidth, 0);
  EXPECT_EQ(Jwc.CurAttrs.TextKind, 4);
  EXPECT_EQ(Jwc.PointColor, 5);
  EXPECT_EQ(Jwc.SxfColor, 5);
  Parse({"lc9 7"});  // only colour 10 carries an SXF colour
  EXPECT_EQ(Jwc.CurAttrs.PenColor, 9);
  EXPECT_EQ(Jwc.SxfColor, 5);
  // FirstFlags are true for the layer group and layer, which these lines never name, and false for
  // the four attributes they set.
  for (int f = FirstLayerGroup; f <= FirstLayer; ++f) EXPECT_TRUE(Jwc.FirstFlags[f]);
  for (int f = FirstPenColor; f <= FirstTextKind; ++f) EXPECT_FALSE(Jwc.FirstFlags[f]);
}

TEST_F(ExchangeReader, BasePointIsTheByteAfterCc) {
  const struct {
    const char* line;
    int32_t code;
  } cases[] = {{"cc5", 5}, {"cc8", 8}, {"cc9", 0}, {"cc12", 1}, {"cc", 0}, {"ccx", 0}, {"cc-1", 0}};
  for (const auto& c : cases) {
    Jwc.CurAttrs.BasePoint = -1;
    Jwc.ParseJwcLine(c.line);
    EXPECT_EQ(Jwc.CurAttrs.BasePoint, c.code) << c.line;
  }
}

TEST_F(ExchangeReader, FreeTextKindAndFont) {
  // "cn0" takes width, height, gap and colour in that order; the first cn0 line and the first font
  // line also set FirstAttrs.
  Parse({"cn0 5 6 0.5 9", "cn\"$<MS ゴシック>", "cn0 7 8 1 2", "cn\"$<MS 明朝>"});
  EXPECT_EQ(Jwc.FirstAttrs.TextKind, 0);
  EXPECT_EQ(Jwc.FirstAttrs.FreeWidth, 5);
  EXPECT_EQ(Jwc.FirstAttrs.FreeHeight, 6);
  EXPECT_EQ(Jwc.FirstAttrs.FreeGap, 0.5);
  EXPECT_EQ(Jwc.FirstAttrs.FreeColor, 9);
  EXPECT_EQ(Jwc.CurAttrs.FreeWidth, 7);
  EXPECT_EQ(Jwc.CurAttrs.FreeColor, 2);
  EXPECT_EQ(Jwc.FirstAttrs.FontName, "<MS ゴシック>");
  EXPECT_EQ(Jwc.CurAttrs.FontName, "<MS 明朝>");
}

TEST_F(ExchangeReader, FreeSizeOfALaterCnLineIsNotTheFirst) {
  // Kind 3 came first, so FirstAttrs keeps free width 2 and colour 1; "cn0 1 1" still switches to
  // kind 0 but lacks the values to change width 7.
  Parse({"cn3", "cn0 7 8 1 2", "cn0 1 1"});  // the last has too few values for the sizes
  EXPECT_EQ(Jwc.FirstAttrs.TextKind, 3);
  EXPECT_EQ(Jwc.FirstAttrs.FreeWidth, 2);
  EXPECT_EQ(Jwc.FirstAttrs.FreeColor, 1);
  EXPECT_EQ(Jwc.CurAttrs.TextKind, 0);
  EXPECT_EQ(Jwc.CurAttrs.FreeWidth, 7);
}

TEST_F(ExchangeReader, AnEmptyFontLineLeavesTheFirstFontToALaterOne) {
  // An empty font name does not count as the first font, so the later name fills both.
  Parse({"cn\"$", "cn\"$<MS 明朝>"});
  EXPECT_EQ(Jwc.FirstAttrs.FontName, "<MS 明朝>");
  EXPECT_EQ(Jwc.CurAttrs.FontName, "<MS 明朝>");
}

// Each entity reads as kind number, index within its kind, name, group, layer group/layer, colour,
// type, width and z flags, then its own values. ci takes three numbers as a circle and seven as an
// arc; pt takes two as a point and five as a point with the last as i; pn colours points ahead of
// lc.
TEST_F(ExchangeReader, Entities) {
  const struct {
    std::vector<std::string_view> lines;
    V entities;
  } cases[] = {
      {{"0 0 100 0"}, {"1:0 line g0 0/0 c1 t1 w0 f0 pl0 0 0 100 0"}},
      {{"0 0 100 0 "}, {}},  // five tokens
      {{"pt 1 2 3"}, {"1:0 line g0 0/0 c1 t1 w0 f0 pl0 0 1 2 3"}},  // no "pt" row fits
      {{"ci 75.3373227219136 115.997758790544 100 180 270 1 180"},
       {"3:0 arc g0 0/0 c1 t1 w0 f0 75.3373227219136 115.997758790544 100 180 270 1 180"}},
      {{"ci 1 2 3"}, {"2:0 circle g0 0/0 c1 t1 w0 f0 1 2 3"}},
      {{"ci 1 2 3 4 5"}, {}},
      {{"lc2", "pn6", "pt 1 2", "pt 1 2 0.5 45 1"},
       {"5:0 point g0 0/0 c6 t1 w0 f0 1 2", "6:0 pointex g0 0/0 c6 t1 w0 f0 1 2 0.5 45 i1"}},
      {{"BL 10 20 Door A"}, {"8:0 block g0 0/0 c1 t1 w0 f0 10 20 [Door]"}},
      {{"BL 10 20 \"Door A"}, {"8:0 block g0 0/0 c1 t1 w0 f0 10 20 [Door A]"}},
      {{"lg2", "ly5", "lc3", "lt4", "lw7", "z1", "z3", "z3", "0 0 1 1", "0 0 2 2"},
       {"1:0 line g0 2/5 c3 t4 w7 f5 pl0 0 0 1 1", "1:1 line g0 2/5 c3 t4 w7 f0 pl0 0 0 2 2"}},
      {{"z1", "z2", "z4", "z5", "ci 1 2 3", "ci 1 2 3"},
       {"2:0 circle g0 0/0 c1 t1 w0 f27 1 2 3", "2:1 circle g0 0/0 c1 t1 w0 f0 1 2 3"}},
      {{"0 0 1 0", "ci 0 0 1", "1 1 2 2"},
       {"1:0 line g0 0/0 c1 t1 w0 f0 pl0 0 0 1 0", "2:0 circle g0 0/0 c1 t1 w0 f0 0 0 1",
        "1:1 line g0 0/0 c1 t1 w0 f0 pl0 1 1 2 2"}},
      {{"lc10 4", "sc 1 2 3 4 5 6 7 8", "se 1 2 3 4 5 6 7 -1", "so 1 2 3 4 5 6 7 8",
        "sg 8 7 6 5 4 3 2 1", "sl 0 0 5 5"},
       {"12:0 sc g0 0/0 c10 t1 w0 f0 sx4 1 2 3 4 5 6 7 i8",
        "13:0 se g0 0/0 c10 t1 w0 f0 sx4 1 2 3 4 5 6 7 i-1",
        "14:0 so g0 0/0 c10 t1 w0 f0 sx4 1 2 3 4 5 6 7 8 i0",
        "15:0 sg g0 0/0 c10 t1 w0 f0 sx4 8 7 6 5 4 3 2 1 i0",
        "9:0 solid2 g0 0/0 c10 t1 w0 f0 sx4 0 0 5 5 i0"}},
  };
  // zN sets bit N-1 for the next record only: z1 and z3 give 1 + 4 = 5, z1 z2 z4 z5 give 27, a
  // repeated z3 adds nothing, and the second record gets f0.
  for (const auto& c : cases) {
    // Each case starts from cleared tables, so kind indexes begin at 0.
    Jwc.InitJwcData();
    for (std::string_view l : c.lines) Jwc.ParseJwcLine(l);
    EXPECT_EQ(Entities(), c.entities) << c.lines.front();
  }
}

TEST_F(ExchangeReader, Texts) {
  // Kind k reads TextKinds[k-1], so kind 2 takes width 2.5 and colour 2 from the second hcw and
  // hcc values, not the lc5 colour. "cv" takes its unquoted text as one word, "c2" is subtype 9,
  // "cz" subtype 8, and "ct" with no text adds nothing.
  Parse({"hcw 2 2.5 3 4 5 6 7 8 9 10", "hcc 1 2 3 4 5 6 7 8 9 10", "lc5", "cn2", "cc4",
         "ch 10 20 1 0 \"ab cd", "cv 10 20 0 1 ab cd", "cn0 5 6 0.5 9", "cc12",
         "cn\"$<MS 明朝>", "c2 1 2 3 4 \"【名】図面", "cn11", "cz 0 0 1 0 x", "ct 0 0 1 0"});
  EXPECT_EQ(Entities(),
            V({"4:0 text g0 0/0 c2 t1 w0 f0 s0 b4 k2 size 2.5 3 0 at 10 20 dir 1 0 "
               "font[<ＭＳ ゴシック>] [ab cd]",
               "4:1 text g0 0/0 c2 t1 w0 f0 s1 b4 k2 size 2.5 3 0 at 10 20 dir 0 1 "
               "font[<ＭＳ ゴシック>] [ab]",
               "4:2 text g0 0/0 c9 t1 w0 f0 s9 b1 k0 size 5 6 0.5 at 1 2 dir 3 4 "
               "font[<MS 明朝>] [【名】図面]",
               // a kind above 10 takes the free size
               "4:3 text g0 0/0 c9 t1 w0 f0 s8 b1 k11 size 5 6 0.5 at 0 0 dir 1 0 "
               "font[<MS 明朝>] [x]"}));
}

TEST_F(ExchangeReader, TextAndFontAreCutTo255Bytes) {
  const std::string long300(300, 'x');
  Parse({"cn\"$" + long300, "ch 0 0 1 0 \"" + long300});
  ASSERT_EQ(Jwc.JwcTextCount, 1);
  EXPECT_EQ(Jwc.JwcTexts[0].Text, std::string(255, 'x'));
  EXPECT_EQ(Jwc.JwcTexts[0].FontName, std::string(255, 'x'));
  // The entity's text and font are cut to 255 bytes, while the current attribute keeps all 300.
  EXPECT_EQ(Jwc.CurAttrs.FontName.size(), 300u);
}

TEST_F(ExchangeReader, DimensionFromThreeLines) {
  // After msg, the next four-number line and the next text make one dimension; the line keeps
  // colour 3 from when it was read, and the dimension takes colour 4, current when the text closes
  // it.
  Parse({"lc3", "msg", "0 0 100 0", "lc4", "cs 50 2 1 0 \"100"});
  EXPECT_EQ(Entities(), V({"7:0 dim g0 0/0 c4 t1 w0 f0 | line g0 0/0 c3 t1 w0 f0 pl0 0 0 100 0 | "
                           "text g0 0/0 c2 t1 w0 f0 s2 b0 k1 size 3 3 0 at 50 2 dir 1 0 "
                           "font[<ＭＳ ゴシック>] [100]"}));
  EXPECT_FALSE(Jwc.DimPending);
  // Without "msg" the same lines are a line and a text.
  Parse({"0 0 100 0", "cs 50 2 1 0 \"100"});
  EXPECT_EQ(Jwc.JwcLineCount, 1);
  EXPECT_EQ(Jwc.JwcTextCount, 1);
  // A later four-number line replaces the pending one; with none the last one stays.
  Parse({"msg", "0 0 1 1", "0 0 2 2", "cs 0 0 1 0 a", "msg", "cs 0 0 1 0 b"});
  ASSERT_EQ(Jwc.JwcDimCount, 3);
  EXPECT_EQ(Jwc.JwcDims[1].DimLine.EndX, 2);
  EXPECT_EQ(Jwc.JwcDims[2].DimLine.EndX, 2);
}

TEST_F(ExchangeReader, DimensionWithoutLineTakesTheDefaultLine) {
  // The first dimension has no line before its text and gets the line shown below; "#" cancels the
  // second msg, so "b" becomes a plain text.
  Parse({"msg", "cs 0 0 1 0 a", "msg", "#", "cs 0 0 1 0 b"});
  ASSERT_EQ(Jwc.JwcDimCount, 1);
  EXPECT_EQ(DescribeLine(Jwc.JwcDims[0].DimLine), "line g0 0/0 c1 t1 w0 f0 pl0 0 0 1 0");
  EXPECT_EQ(Jwc.JwcTextCount, 1);  // "#" ended the dimension
}

TEST_F(ExchangeReader, PolylineNumbers) {
  // pl numbers the lines after it, 1 and then 2 for the next pl. lc2, # and msg end a polyline,
  // while z1 and hp1 leave it open. The table holds six lines because 0 0 7 7 went into the
  // dimension.
  Parse({"pl", "0 0 1 0", "1 0 1 1", "lc2", "1 1 0 1", "pl", "z1", "hp1 0 0", "0 0 5 5", "#",
         "0 0 6 6", "pl", "msg", "0 0 7 7", "cs 0 0 1 0 d", "0 0 8 8"});
  ASSERT_EQ(Jwc.JwcLineCount, 6);
  const int32_t polylines[] = {1, 1, 0, 2, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Jwc.JwcLines[i].Polyline, polylines[i]) << i;
  EXPECT_EQ(Jwc.JwcLines[3].Flags, 1);  // "z1" and "hp" leave the polyline open
  EXPECT_EQ(Jwc.JwcDimCount, 1);        // "msg" ended the third polyline
}

TEST_F(ExchangeReader, LinesGoToAConsumerInsteadOfTheTable) {
  // Lines among records of other kinds, in a polyline, with flags and a
  // group number, and a dimension whose line is no line record.
  const std::initializer_list<std::string_view> file = {
      "hhp4", jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine, jwwtest::FrameWidthLine, "0 0 10 0", "pl", "10 0 10 5", "z1", "10 5 0 5", "ci 1 1 1", "msg",
      "0 5 0 0", "cs 0 0 1 0 \"5", "lc2", "0 5 0 0", "ch 1 1 1 0 \"a", "pt 1 1", "#", "5 5 6 6 ", "1 2 3 4"};
  // Parsed once into the table to record the lines the consumer should get.
  Parse(file);
  V lines, others;
  for (int32_t i = 0; i < Jwc.JwcLineCount; ++i) lines.push_back(DescribeLine(Jwc.JwcLines[i]));
  for (const std::string& e : Entities())
    if (e.rfind("1:", 0) != 0) others.push_back(e);
  // Five line records: the three sides before msg, the 0 5 0 0 after lc2, and 1 2 3 4; the first 0
  // 5 0 0 belongs to the dimension, and 5 5 6 6 has a fifth token.
  ASSERT_EQ(lines.size(), 5u);

  Jwc.InitJwcData();
  V handed;
  const TJwcLineConsumer take = [&](const TJwwEntLine& L) { handed.push_back(DescribeLine(L)); };
  // With a consumer, each line record goes to it in file order and the table stays empty; the
  // dimension keeps its own line.
  for (std::string_view l : file) Jwc.ParseJwcLine(l, take);
  EXPECT_EQ(handed, lines);
  EXPECT_EQ(Jwc.JwcLineCount, 0);
  EXPECT_TRUE(Jwc.JwcLines.empty());
  // The other records as before, and no order entry for a line.
  EXPECT_EQ(Entities(), others);
}

TEST_F(ExchangeReader, SolidCorners) {
  const struct {
    const char* line;
    const char* solid;
  } cases[] = {
      {"sl 0 0 1 0 1 1", "10:0 solid3 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 i0"},
      {"sl 0 0 0 0 5 5", "9:0 solid2 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 i0"},
      {"sl 0 0 5 5 5.00000000005 5", "9:0 solid2 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 i0"},
      {"sl 0 0 5 5 5.000000001 5", "10:0 solid3 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 5.000000001 5 i0"},
      {"sl 0 0 0 0 0 0 5 5", "9:0 solid2 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 i0"},
      {"sl 0 0 5 5 5 5 5 5", "9:0 solid2 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 i0"},
      {"sl 0 0 0 0 5 5 5 5", "9:0 solid2 g0 0/0 c1 t1 w0 f0 sx0 0 0 5 5 i0"},
      {"sl 0 0 1 0 1 1 0 0", "10:0 solid3 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 i0"},
      {"sl 0 0 1 0 0 0 1 1", "10:0 solid3 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 i0"},
      {"sl 0 0 0 0 1 0 1 1", "10:0 solid3 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 i0"},
      {"sl 0 0 1 0 1 1 0 1", "11:0 solid4 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 0 1 i0"},
      {"sl 0 0 1 0 1 1 0 1 9", "11:0 solid4 g0 0/0 c1 t1 w0 f0 sx0 0 0 1 0 1 1 0 1 i0"},
  };
  // sl takes four, six or eight numbers as corners and collapses repeated ones, so two distinct
  // corners give solid2, three solid3 and four solid4. 5.00000000005 counts as equal to 5 and
  // 5.000000001 does not, and a token past the eighth number is ignored.
  for (const auto& c : cases) {
    Jwc.InitJwcData();
    Jwc.ParseJwcLine(c.line);
    EXPECT_EQ(Entities(), V({c.solid})) << c.line;
  }
  // Five or seven numbers for sl, and seven for sc, make no record.
  for (const char* none : {"sl 1 2 3 4 5", "sl 1 2 3 4 5 6 7", "sc 1 2 3 4 5 6 7"}) {
    Jwc.InitJwcData();
    Jwc.ParseJwcLine(none);
    EXPECT_EQ(Jwc.JwcOrderCount, 0) << none;
  }
}

TEST_F(ExchangeReader, EntityRecordsEndTheStateOfTheLinesBefore) {
  // An entity record such as ci closes an open polyline and clears the z flags, and BL clears a
  // pending dimension.
  Parse({"pl", "z2", "ci 0 0 1"});
  EXPECT_FALSE(Jwc.InPolyline);
  EXPECT_EQ(Jwc.EntFlags, 0);
  Parse({"msg", "BL 0 0 b"});
  EXPECT_FALSE(Jwc.DimPending);
  Parse({"pl", "z2", "0 0 1 1"});  // a line clears the flags only
  EXPECT_TRUE(Jwc.InPolyline);
  EXPECT_EQ(Jwc.EntFlags, 0);
  // Names, hk, hhp, hp and an unknown line leave the polyline open; each ender below closes it.
  Parse({"pl", "lgn x", "lyn x", "hk 1", "hhp2", "hp1 0 0", "nothing here"});
  EXPECT_TRUE(Jwc.InPolyline);
  for (const char* ender : {"lg0", "ly0", "lc1", "lt1", "lw1", "cn\"$f", "cn1", "cc1", "pn1", "msg", "#"}) {
    Parse({"pl", ender});
    EXPECT_FALSE(Jwc.InPolyline) << ender;
  }
}

TEST_F(ExchangeReaderFiles, LoadJwcTemp) {
  // A missing file returns false and leaves the defaults untouched.
  EXPECT_FALSE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Jwc.TileArea.Width, 1189);
  EXPECT_FALSE(Jwc.HpPoints[1].Present);
  EXPECT_TRUE(Jwc.FirstAttrs.FontName.empty());

  {
    std::ofstream f(Path("JWC_TEMP.TXT"), std::ios::binary);
    // Lines may end in CR LF or LF alone, and the Ctrl-Z byte ends reading, so 0 0 5 5 is never
    // read.
    f << "hq\r\nhzs 420 297\r\nlg1\nly4\r\nhp1 10 20\r\n0 0 100 0\r\n\x1A\r\n0 0 5 5\r\n";
  }
  EXPECT_TRUE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Jwc.TileArea.Width, 420);
  EXPECT_EQ(Jwc.FirstAttrs.LayerGroup, 1);
  EXPECT_EQ(Jwc.FirstAttrs.Layer, 4);
  EXPECT_TRUE(Jwc.HpPoints[1].Present);
  EXPECT_EQ(Jwc.JwcLineCount, 1);  // Ctrl-Z ends the file
  Jwc.InitJwcData();
  int handed = 0;
  // With a consumer, the one line record is handed over and the table stays empty.
  EXPECT_TRUE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT"), [&](const TJwwEntLine&) { ++handed; }));
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(Jwc.JwcLineCount, 0);

  EXPECT_FALSE(Jwc.LoadJwcTemp(Dir));  // a folder is not a file
}

TEST_F(ExchangeReaderFiles, ALineLongerThanALineMayBeIsPassedOverWhole) {
  // Five numbers are no record; cut to its first 16 KB the long line would
  // read as the four of a line, a frame side the file does not hold.
  const size_t max = vcl::TTextLineReader::MaxLineBytes;
  // One blank gives a line of five numbers; MaxLineBytes blanks make it longer than the reader
  // takes, and it must still be skipped whole rather than cut.
  for (const size_t blanks : {size_t{1}, max}) {
    Jwc.InitJwcData();
    {
      std::ofstream f(Path("JWC_TEMP.TXT"), std::ios::binary);
      f << "lc9\r\n0 0 100 0" << std::string(blanks, ' ') << "5\r\n1 2 3 4\r\n";
    }
    EXPECT_TRUE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT")));
    // Only 1 2 3 4 is a line, with colour 9 from lc9 before the long line.
    EXPECT_EQ(Entities(), V{"1:0 line g0 0/0 c9 t1 w0 f0 pl0 1 2 3 4"}) << blanks;
  }
}

}  // namespace
}  // namespace frametool
