/*
 * Fills a TgraAttribute from a TJwwData through ExportLayerTable, LoadPens and LoadLineTypes, and
 * checks what the table then holds. The fixture sizes the drawing's header tables in SetUp, so
 * each test writes only the records it needs into Drawing and reads results back by pen number or
 * pattern index. The second argument of both loaders picks screen (1) or printer (2) settings. The
 * line-type loader also takes 0.035, the dot it uses when the header's width field is negative.
 * The last test runs the calls in a run's order on values damaged throughout.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "jww/AttributeTable.h"
#include "jww/Drawing.h"

namespace jww {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class GraAttributeFeed : public ::testing::Test {
 protected:
  // DrawingWithoutTablesLeavesTheDefaults relies on a TJwwData that skips this step.
  void SetUp() override { Drawing.SizeHeaderTables(); }

  TgraAttribute& Table() { return GraAttribute; }
  // Looks a pen up by number through PenIndex, which maps 1–9 to entries 0–8 and 101–356 to 9–264;
  // callers pass only numbers in those ranges.
  const TgraPen& Pen(int32_t PenNo) { return Table().Pens[Table().PenIndex(PenNo)]; }
  const TgraLinePattern& Pattern(int Index) { return Table().LinePatterns[Index]; }

  // Checks the count, each segment to 1e-12, and that TotalLength is the sum of absolute lengths,
  // with dashes positive and gaps negative.
  void ExpectSegments(int Index, const std::vector<double>& Expected) {
    const TgraLinePattern& p = Pattern(Index);
    ASSERT_EQ(p.SegmentCount, static_cast<int32_t>(Expected.size())) << "pattern " << Index;
    double total = 0;
    for (size_t k = 0; k < Expected.size(); ++k) {
      EXPECT_NEAR(p.Segments[k], Expected[k], 1e-12) << "pattern " << Index << " segment " << k;
      total += std::fabs(Expected[k]);
    }
    EXPECT_NEAR(p.TotalLength, total, 1e-12) << "pattern " << Index;
  }

  TgraAttribute GraAttribute;
  TJwwData Drawing;
};

TEST_F(GraAttributeFeed, LayerStatesScalesAndCaptions) {
  // Each row pairs a layer group's state and a layer's state with the state the table must hold;
  // every row with 0 on either side expects 3.
  const struct {
    int32_t group, layer, state;
  } cases[] = {
      {0, 0, 3}, {0, 1, 3}, {0, 3, 3},  {1, 0, 3}, {1, 1, 2}, {1, 3, 2},   {2, 0, 3},
      {2, 1, 2}, {2, 2, 1}, {2, 3, 1},  {3, 1, 2}, {-1, 0, 3}, {9, 7, 1},
  };
  // One case per layer group, in layer 5 of it.
  int g = 0;
  for (const auto& c : cases) {
    Drawing.LayerGroups[g].State = c.group;
    // Sixteen layers per group, so the 13 rows fill groups 0 to 12 and leave groups 13 to 15 as
    // sized.
    Drawing.Layers[g * 16 + 5].State = c.layer;
    ++g;
  }
  // Scale 50 must come out as 1/50 = 0.02 on every layer of group 0. Groups 1 to 5 hold scales
  // with no usable inverse and must come out as 1.0. Group 6's 0.5 gives 2.
  Drawing.LayerGroups[0].Scale = 50;
  Drawing.LayerGroups[0].Name = "Plan";
  Drawing.Layers[5].Name = "Walls";
  Drawing.LayerGroups[1].Scale = 0;
  Drawing.LayerGroups[2].Scale = -2;
  Drawing.LayerGroups[3].Scale = kNaN;
  Drawing.LayerGroups[4].Scale = kInf;
  Drawing.LayerGroups[5].Scale = 1e-310;  // its inverse overflows
  Drawing.LayerGroups[6].Scale = 0.5;
  // Stale contents in layer 232, which is group 14, layer 8 (14 × 16 + 8). The export must replace
  // them with captions from empty names and, since the group's state is 0, with state 3.
  Table().SetLayer(232, 1, 9, "old", "old");

  // Clears the flags first, so that the check after the export sees only faults the export itself
  // raised.
  std::feclearexcept(FE_ALL_EXCEPT);
  Drawing.ExportLayerTable(Table());
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW)) << "a damaged scale raised a floating-point fault";

  g = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Table().Layers[g * 16 + 5].State, c.state) << "group state " << c.group << ", layer state " << c.layer;
    ++g;
  }
  EXPECT_DOUBLE_EQ(Table().Layers[0].Scale, 0.02);
  EXPECT_DOUBLE_EQ(Table().Layers[15].Scale, 0.02) << "every layer of the group";
  for (int group = 1; group <= 5; ++group) EXPECT_EQ(Table().Layers[group * 16].Scale, 1.0) << group;
  EXPECT_EQ(Table().Layers[6 * 16].Scale, 2.0);
  EXPECT_EQ(Table().Layers[5].GroupCaption, "[0] Plan");
  EXPECT_EQ(Table().Layers[5].LayerCaption, "(5) Walls");
  EXPECT_EQ(Table().Layers[232].GroupCaption, "[E] ");
  EXPECT_EQ(Table().Layers[232].LayerCaption, "(8) ");
  EXPECT_EQ(Table().Layers[232].State, 3) << "group 14 has state 0";
}

TEST_F(GraAttributeFeed, DrawingWithoutTablesLeavesTheDefaults) {
  TJwwData empty;
  // Values set before the export and loads: an unsized drawing resets the layers but leaves this
  // pen and this pattern as they were.
  Table().SetLayer(3, 3, 5, "g", "l");
  Table().SetPen(1, 12345, 9, 9);
  Table().SetLinePatternCount(1, 1);
  empty.ExportLayerTable(Table());
  LoadPens(empty, Table(), 1);
  LoadLineTypes(empty, Table(), 1, 0.035);
  EXPECT_EQ(Table().Layers[3].State, 1) << "the layers are reset all the same";
  EXPECT_EQ(Table().Layers[3].GroupCaption, "[0] ");
  EXPECT_EQ(Pen(1).Color, 12345);
  EXPECT_EQ(Pattern(1).SegmentCount, 1);
}

TEST_F(GraAttributeFeed, PenDotSize) {
  // Rows give the header width field, the version, the packed setting and the expected dot. A
  // negative field gives 1/−raw, as 1/50 = 0.02 for −50, with 0.01 as the least value (−101,
  // INT_MIN). A zero or positive field gives 0.042 or 0.085 by version and setting.
  const struct {
    int32_t raw, version, tens;
    double dot;
  } cases[] = {
      {-50, 600, 2, 0.02},  {0, 600, 2, 0.042}, {0, 420, 2, 0.085},  {0, 600, 1, 0.085},
      {7, 700, 3, 0.042},   {-1, 600, 2, 1.0},  {-100, 600, 2, 0.01}, {-101, 600, 2, 0.01},
      {-1000, 420, 0, 0.01}, {INT_MIN, 600, 2, 0.01},
  };
  for (const auto& c : cases) {
    Drawing.Header.MaxDrawWidthRaw = c.raw;
    Drawing.Header.Version = c.version;
    Drawing.Header.PackedSettingTens = c.tens;
    // Pen width is the screen width times the dot, so pen 3 with width 4 must read four dots.
    Drawing.PenSettings[2].ScreenWidth = 1;
    Drawing.PenSettings[3].ScreenWidth = 4;
    LoadPens(Drawing, Table(), 1);
    EXPECT_DOUBLE_EQ(Pen(2).Width, c.dot) << "raw " << c.raw << ", version " << c.version;
    EXPECT_DOUBLE_EQ(Pen(3).Width, 4 * c.dot) << "raw " << c.raw;
  }
}

TEST_F(GraAttributeFeed, PensFromScreenOrPrinterSettings) {
  Drawing.Header.MaxDrawWidthRaw = -50;
  for (int i = 1; i <= 9; ++i) {
    // Fields are screen colour, screen width, printer colour, printer width and point radius. In
    // mode 1, pen 1 reads 101, 1 × 0.02 and 0.5; in mode 2, it reads 201 and 10 × 0.02.
    Drawing.PenSettings[i] = {100 + i, i, 200 + i, 10 * i, 0.5 * i};
  }
  for (int i = 0; i <= 256; ++i) {
    Drawing.ColorsEx[i].ScreenColor = 1000 + i;
    Drawing.ColorsEx[i].ScreenWidth = 3;
    Drawing.ColorsEx[i].PrinterColor = 2000 + i;
    Drawing.ColorsEx[i].PrinterWidth = 7;
    Drawing.ColorsEx[i].PointRadius = 0.25;
  }

  LoadPens(Drawing, Table(), 1);
  EXPECT_EQ(Pen(1).Color, 101);
  EXPECT_DOUBLE_EQ(Pen(1).Width, 0.02);
  EXPECT_EQ(Pen(1).PointRadius, 0.5);
  EXPECT_DOUBLE_EQ(Pen(8).Width, 0.16);
  EXPECT_EQ(Pen(9).PointRadius, 0.18) << "pen 9 keeps a fixed point radius";
  EXPECT_EQ(Pen(101).Color, 1001) << "entry 0 is not a pen";
  // Extended colours count widths in 0.01 steps, not in the dot of 0.02: width 3 gives 0.03, and
  // the printer width 7 below gives 0.07.
  EXPECT_DOUBLE_EQ(Pen(101).Width, 0.03);
  EXPECT_EQ(Pen(356).Color, 1256);
  EXPECT_EQ(Pen(356).PointRadius, 0.25);

  LoadPens(Drawing, Table(), 2);
  EXPECT_EQ(Pen(1).Color, 201);
  EXPECT_DOUBLE_EQ(Pen(1).Width, 0.2);
  EXPECT_EQ(Pen(9).PointRadius, 0.18);
  EXPECT_EQ(Pen(200).Color, 2100);
  EXPECT_DOUBLE_EQ(Pen(200).Width, 0.07);
}

TEST_F(GraAttributeFeed, BackgroundDetection) {
  // Rows give the screen background colour, the mode before and the mode expected. Near-black
  // turns mode 0 into 1 and near-white turns 1 into 0. Colours between, such as (20,21,20), grey
  // or (255,255,234), keep whichever mode was set, and −1 reads as white.
  const struct {
    int32_t color;
    int32_t modeBefore, modeAfter;
  } cases[] = {
      {RgbColor(10, 10, 10), 0, 1},    {RgbColor(0, 0, 0), 0, 1},       {RgbColor(240, 250, 235), 1, 0},
      {RgbColor(255, 255, 255), 1, 0}, {RgbColor(20, 21, 20), 0, 0},    {RgbColor(20, 21, 20), 1, 1},
      {RgbColor(128, 128, 128), 1, 1}, {RgbColor(255, 255, 234), 1, 1}, {-1, 0, 0},
      // Only the low three bytes count: these read as black.
      {INT_MIN, 0, 1},                 {0x7F000000 | RgbColor(5, 5, 5), 0, 1},
  };
  for (const auto& c : cases) {
    Table().SetBackgroundMode(c.modeBefore);
    Drawing.PenSettings[0].ScreenColor = c.color;
    LoadPens(Drawing, Table(), 1);
    EXPECT_EQ(Table().BackgroundMode, c.modeAfter) << std::hex << c.color;
  }
  // The printer setting decides for mode 2.
  Table().SetBackgroundMode(0);
  Drawing.PenSettings[0].ScreenColor = RgbColor(255, 255, 255);
  Drawing.PenSettings[0].PrinterColor = RgbColor(0, 0, 0);
  // With a black printer background in mode 2, the table goes to mode 1 with black background and
  // white foreground, although the screen colour is white.
  LoadPens(Drawing, Table(), 2);
  EXPECT_EQ(Table().BackgroundMode, 1);
  EXPECT_EQ(Table().BackgroundColor, 0);
  EXPECT_EQ(Table().ForegroundColor, RgbColor(255, 255, 255));
}

TEST_F(GraAttributeFeed, LinePatternsFromBitPatterns) {
  const struct {
    int32_t raw, version, tens;
    double dot;
  } dots[] = {{-50, 600, 2, 0.035}, {-1000, 600, 2, 0.035}, {0, 600, 2, 0.042}, {0, 420, 2, 0.085}};
  for (const auto& d : dots) {
    Drawing.Header.MaxDrawWidthRaw = d.raw;
    Drawing.Header.Version = d.version;
    Drawing.Header.PackedSettingTens = d.tens;
    // LineTypes[0] becomes pattern 1. Its third field, 2, makes each bit two dots long in mode 1,
    // so 0xFF00FF00 gives runs of eight bits at u = 2 × dot.
    Drawing.LineTypes[0] = {static_cast<int32_t>(0xFF00FF00u), 0, 2, 5};
    LoadLineTypes(Drawing, Table(), 1, 0.035);
    const double u = 2 * d.dot;
    ExpectSegments(1, {8 * u, -8 * u, 8 * u, -8 * u});
  }

  Drawing.Header.MaxDrawWidthRaw = 0;
  Drawing.Header.Version = 420;  // dot 0.085
  // A plain line type holds the bits, then the dots per bit for mode 1 and mode 2 in the third and
  // fourth places, as pattern 8's 0.085 and 3 × 0.085 show.
  Drawing.LineTypes[7] = {static_cast<int32_t>(0x80000000u), 0, 1, 3};
  // A random line holds the bits, then amplitude and unit for mode 1 (4 and 2 dots: 0.34 and
  // ±0.17), then for mode 2 (6 and 1: 0.51 and 0.085). RandomLines[0] is pattern 9.
  Drawing.RandomLines[0] = {static_cast<int32_t>(0xAAAAAAAAu), 4, 2, 6, 1};
  Drawing.DoubleLineTypes[3] = {-1, 0, 10, 20};
  // No bits set, so pattern 2 is one gap of 32 dots.
  Drawing.LineTypes[1] = {0, 0, 1, 1};
  LoadLineTypes(Drawing, Table(), 1, 0.035);
  ExpectSegments(8, {0.085, -31 * 0.085});
  ExpectSegments(2, {-32 * 0.085});
  EXPECT_EQ(Pattern(8).Amplitude, 0.0);
  EXPECT_EQ(Pattern(9).SegmentCount, 32);
  EXPECT_NEAR(Pattern(9).Segments[0], 0.17, 1e-12);
  EXPECT_NEAR(Pattern(9).Segments[1], -0.17, 1e-12);
  EXPECT_NEAR(Pattern(9).Amplitude, 0.34, 1e-12);
  ExpectSegments(17, {32 * 0.85});
  EXPECT_EQ(Pattern(17).Amplitude, 0.0);
  ExpectSegments(0, {});

  LoadLineTypes(Drawing, Table(), 2, 0.035);
  ExpectSegments(8, {3 * 0.085, -93 * 0.085});
  EXPECT_NEAR(Pattern(9).Segments[0], 0.085, 1e-12);
  EXPECT_NEAR(Pattern(9).Amplitude, 0.51, 1e-12);
  ExpectSegments(17, {32 * 1.7});
}

TEST_F(GraAttributeFeed, ExtendedLineTypesKeepMillimetres) {
  Drawing.Header.MaxDrawWidthRaw = -50;
  auto& ex = Drawing.LineTypesEx;
  ex[0].PatternType = 4;  // entry 0 is not a pattern
  ex[0].Params = {9, 9, 9, 9};
  ex[1].PatternType = 4;
  // LineTypesEx[i] becomes pattern 17 + i. The type counts the parameters used, each in
  // millimetres with no dot and every second one a gap: 5, 1, 0.5, 1 gives 5, −1, 0.5, −1 and a
  // length of 7.5.
  ex[1].Params = {5, 1, 0.5, 1};
  ex[2].PatternType = 12;
  ex[2].Params = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // A negative count leaves pattern 20 empty.
  ex[3].PatternType = -3;
  ex[3].Params = {1, 2};
  ex[32].PatternType = 3;
  ex[32].Params = {2, -1, 4};  // a stored sign is kept, then negated when even
  LoadLineTypes(Drawing, Table(), 1, 0.035);
  ExpectSegments(18, {5, -1, 0.5, -1});
  EXPECT_DOUBLE_EQ(Pattern(18).TotalLength, 7.5);
  ExpectSegments(19, {1, -2, 3, -4, 5, -6, 7, -8, 9, -10});
  ExpectSegments(20, {});
  ExpectSegments(49, {2, 1, 4});
  for (int i = 18; i < 50; ++i) EXPECT_EQ(Pattern(i).Amplitude, 0.0);
}

TEST_F(GraAttributeFeed, DamagedDrawingGoesThroughTheWholeRefill) {
  // The run's own sequence, on tables full of damaged values.
  Drawing.Header.MaxDrawWidthRaw = -1000;
  Drawing.Header.Version = INT_MAX;
  Drawing.Header.PackedSettingTens = INT_MIN;
  for (int g = 0; g < 16; ++g) {
    Drawing.LayerGroups[g].Scale = g % 2 == 0 ? 0.0 : -kInf;
    Drawing.LayerGroups[g].State = INT_MIN + g;
  }
  for (auto& l : Drawing.Layers) l.State = INT_MAX;
  for (auto& p : Drawing.PenSettings) p = {INT_MIN, INT_MAX, INT_MAX, INT_MIN, kNaN};
  for (auto& c : Drawing.ColorsEx) {
    c.ScreenColor = INT_MAX;
    c.ScreenWidth = INT_MIN;
    c.PointRadius = -kInf;
  }
  for (auto& t : Drawing.LineTypes) t = {INT_MIN, INT_MAX, INT_MAX, INT_MIN};
  for (auto& t : Drawing.RandomLines) t = {-1, INT_MAX, INT_MIN, INT_MIN, INT_MAX};
  // Cycled over entries 0 to 32. Entry 1 gets INT_MIN and pattern 18 stays empty. Entries 2 (11)
  // and 6 (INT_MAX) give patterns 19 and 23 ten segments, so counts above ten take the ten
  // parameters.
  const int32_t wildTypes[] = {INT_MAX, INT_MIN, 11, 33, 1000000, -1};
  for (int i = 0; i < 33; ++i) {
    Drawing.LineTypesEx[i].PatternType = wildTypes[i % 6];
    Drawing.LineTypesEx[i].Params = {kNaN, kInf, -kInf, 1e308, -1e308, 0, kNaN, 1, 2, 3};
  }

  TgraAttribute& t = Table();
  // Same order as a run: table defaults first, then pens, line types and layers from the drawing.
  t.SetDefaultColors();
  t.SetDefaultWidths();
  t.SetDefaultPointRadii();
  t.SetDefaultLinePatterns();
  LoadPens(Drawing, Table(), 1);
  LoadLineTypes(Drawing, Table(), 1, 0.035);
  Drawing.ExportLayerTable(Table());

  for (const auto& layer : t.Layers) {
    EXPECT_GE(layer.State, 1);
    EXPECT_LE(layer.State, 3);
    EXPECT_EQ(layer.Scale, 1.0);
  }
  for (const auto& p : t.LinePatterns) {
    EXPECT_GE(p.SegmentCount, 0);
    EXPECT_LE(p.SegmentCount, 32);
  }
  EXPECT_EQ(Pattern(18).SegmentCount, 0);
  EXPECT_EQ(Pattern(19).SegmentCount, 10);
  EXPECT_EQ(Pattern(23).SegmentCount, 10);
  EXPECT_DOUBLE_EQ(Pen(1).Width, 0.01 * INT_MAX);
}

}  // namespace
}  // namespace jww
