/*
 * Checks TgraAttribute on its own: the defaults a new table holds, the background modes with their
 * colour presets, the setters' range rules, and DecodeLinePattern, which turns 32 bits into
 * alternating dash and gap lengths. Pens are addressed by number through PenIndex, layers as group
 * × 16 + layer, and patterns by index 0 to 49. Bad indices must change nothing, while bad states,
 * scales and counts are replaced or bounded, and the tests check stored values and neighbours
 * alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "jww/AttributeTable.h"

namespace jww {
namespace {

// Count, each segment to 1e-12, and TotalLength as the sum of absolute lengths.
void ExpectSegments(const TgraLinePattern& p, const std::vector<double>& expected) {
  ASSERT_EQ(p.SegmentCount, static_cast<int32_t>(expected.size()));
  double total = 0;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(p.Segments[k], expected[k], 1e-12) << "segment " << k;
    total += std::fabs(expected[k]);
  }
  EXPECT_NEAR(p.TotalLength, total, 1e-12);
}

TEST(GraAttribute, NewTableHoldsDefaults) {
  TgraAttribute a;
  // 256 layers are 16 groups of 16; 265 pens are 9 plus the 256 numbered 101 to 356.
  EXPECT_EQ(a.LayerCount, 256);
  EXPECT_EQ(a.PenCount, 265);
  EXPECT_EQ(a.LinePatternCount, 50);
  ASSERT_EQ(a.Layers.size(), 256u);
  ASSERT_EQ(a.Pens.size(), 265u);
  ASSERT_EQ(a.LinePatterns.size(), 50u);
  EXPECT_EQ(a.IndexA, -1);
  EXPECT_EQ(a.IndexC, -1);
  EXPECT_EQ(a.BackgroundMode, 0);
  EXPECT_EQ(a.BackgroundColor, RgbColor(255, 255, 255));
  EXPECT_EQ(a.ForegroundColor, 0);
  EXPECT_EQ(a.GrayColor, RgbColor(128, 128, 128));
  EXPECT_FALSE(a.OptionB);

  // Captions start with the group or layer as one hex digit: layer 0xAB is group A, layer B.
  EXPECT_EQ(a.Layers[0].GroupCaption, "[0] ");
  EXPECT_EQ(a.Layers[0].LayerCaption, "(0) ");
  EXPECT_EQ(a.Layers[0xAB].GroupCaption, "[A] ");
  EXPECT_EQ(a.Layers[0xAB].LayerCaption, "(B) ");
  EXPECT_EQ(a.Layers[255].State, 1);
  EXPECT_EQ(a.Layers[255].Scale, 1.0);

  // White background presets; pens past 116 keep the foreground colour.
  EXPECT_EQ(a.Pens[a.PenIndex(1)].Color, RgbColor(0, 192, 192));
  EXPECT_EQ(a.Pens[a.PenIndex(8)].Color, RgbColor(255, 0, 128));
  EXPECT_EQ(a.Pens[a.PenIndex(110)].Color, RgbColor(192, 128, 64));
  EXPECT_EQ(a.Pens[a.PenIndex(116)].Color, RgbColor(128, 128, 128));
  EXPECT_EQ(a.Pens[a.PenIndex(117)].Color, 0);
  EXPECT_EQ(a.Pens[a.PenIndex(356)].Color, 0);

  // Raw entries: entry 8 is pen 9 and entry 264 is pen 356.
  EXPECT_EQ(a.Pens[0].Width, 0.1);
  EXPECT_EQ(a.Pens[8].Width, 0.01);
  EXPECT_EQ(a.Pens[9].Width, 0.18);
  EXPECT_EQ(a.Pens[1].PointRadius, 0.3);
  EXPECT_EQ(a.Pens[8].PointRadius, 0.2);
  EXPECT_EQ(a.Pens[264].PointRadius, 0.2);
}

TEST(GraAttribute, BackgroundModeAndPresets) {
  // The separator's start-up sequence.
  TgraAttribute a;
  a.SetOptionA(0);
  // Mode 1 swaps background and foreground at once, but pen colours change only with
  // SetDefaultColors.
  a.SetBackgroundMode(1);
  EXPECT_EQ(a.Pens[a.PenIndex(2)].Color, 0) << "changing the mode leaves the pens";
  a.SetDefaultColors();
  a.SetOptionB(1);
  a.SetOptionC(0);
  EXPECT_EQ(a.BackgroundColor, 0);
  EXPECT_EQ(a.ForegroundColor, RgbColor(255, 255, 255));
  EXPECT_EQ(a.Pens[a.PenIndex(2)].Color, RgbColor(255, 255, 255));
  EXPECT_EQ(a.Pens[a.PenIndex(8)].Color, RgbColor(160, 0, 0));
  EXPECT_EQ(a.Pens[a.PenIndex(200)].Color, RgbColor(255, 255, 255));
  EXPECT_TRUE(a.OptionB);
  EXPECT_FALSE(a.OptionC);

  // After these two calls the mode must still be 1.
  a.SetBackgroundMode(2);
  a.SetBackgroundMode(-1);
  EXPECT_EQ(a.BackgroundMode, 1);

  // A mode that no setter gives sets no presets.
  a.BackgroundMode = 7;
  a.SetDefaultColors();
  // Pen 1 keeps the white it got from the mode 1 presets.
  EXPECT_EQ(a.Pens[a.PenIndex(1)].Color, RgbColor(255, 255, 255));

  // Reset keeps the two Boolean options.
  a.Reset();
  // Reset returns to mode 0 and its presets, but OptionB stays true.
  EXPECT_EQ(a.BackgroundMode, 0);
  EXPECT_TRUE(a.OptionB);
  EXPECT_EQ(a.Pens[a.PenIndex(1)].Color, RgbColor(0, 192, 192));
}

TEST(GraAttribute, PenIndex) {
  TgraAttribute a;
  const struct {
    int32_t pen, entry;
  } cases[] = {{1, 0},    {9, 8},     {10, -1}, {100, -1},   {101, 9}, {356, 264},
               {357, -1}, {0, -1},    {-1, -1}, {-2147483647 - 1, -1}, {2147483647, -1}};
  for (const auto& c : cases) EXPECT_EQ(a.PenIndex(c.pen), c.entry) << c.pen;

  a.SetPen(356, 7, 1.5, 2.5);
  EXPECT_EQ(a.Pens[264].Color, 7);
  EXPECT_EQ(a.Pens[264].Width, 1.5);
  EXPECT_EQ(a.Pens[264].PointRadius, 2.5);
  const auto before = a.Pens;
  // Numbers without an entry must change no pen.
  for (int32_t pen : {0, 10, 100, 357, -5}) a.SetPen(pen, 1, 1, 1);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(a.Pens[i].Color, before[i].Color) << i;
}

TEST(GraAttribute, SetLayer) {
  TgraAttribute a;
  // For layer 255, group F and layer F come before the names.
  a.SetLayer(255, 3, 0.5, "Group", "Layer");
  EXPECT_EQ(a.Layers[255].State, 3);
  EXPECT_EQ(a.Layers[255].Scale, 0.5);
  EXPECT_EQ(a.Layers[255].GroupCaption, "[F] Group");
  EXPECT_EQ(a.Layers[255].LayerCaption, "(F) Layer");
  a.SetLayer(17, 2, 1, "", "");
  EXPECT_EQ(a.Layers[17].GroupCaption, "[1] ");
  EXPECT_EQ(a.Layers[17].LayerCaption, "(1) ");

  // Rows give the state and scale passed, then those stored. A state outside 1 to 3 becomes 1. A
  // zero, negative, NaN or infinite scale becomes 1.0, while 0.25 is kept.
  const struct {
    int32_t state;
    double scale;
    int32_t storedState;
    double storedScale;
  } cases[] = {
      {0, 0.0, 1, 1.0},
      {4, -2.0, 1, 1.0},
      {-1, std::numeric_limits<double>::quiet_NaN(), 1, 1.0},
      {2, -std::numeric_limits<double>::infinity(), 2, 1.0},
      {1, 0.25, 1, 0.25},
  };
  for (const auto& c : cases) {
    a.SetLayer(3, c.state, c.scale, "g", "l");
    EXPECT_EQ(a.Layers[3].State, c.storedState) << c.state;
    EXPECT_EQ(a.Layers[3].Scale, c.storedScale) << c.scale;
  }

  // Indices outside 0 to 255 are ignored, so layer 0 keeps its defaults.
  a.SetLayer(256, 2, 2, "x", "y");
  a.SetLayer(-1, 2, 2, "x", "y");
  EXPECT_EQ(a.Layers[0].GroupCaption, "[0] ");
  EXPECT_EQ(a.Layers[0].State, 1);

  a.ResetLayers();
  EXPECT_EQ(a.Layers[255].GroupCaption, "[F] ");
  EXPECT_EQ(a.Layers[255].State, 1);
}

TEST(GraAttribute, DefaultLinePatterns) {
  TgraAttribute a;
  const auto& p = a.LinePatterns;
  ExpectSegments(p[0], {});
  ExpectSegments(p[1], {0.36, -0.72, 0.36});
  ExpectSegments(p[4], {1.8, -0.72, 0.72, -0.72, 1.8});
  ExpectSegments(p[8], {0.18, -1.08, 0.18});
  ExpectSegments(p[14], {8.4, -1.2, 1.6, -1.2, 8.4});
  ExpectSegments(p[17], {22, -3, 22});
  ExpectSegments(p[18], {});
  ExpectSegments(p[24], {0.25, -1.5});
  ExpectSegments(p[32], {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
  // Patterns 0, 18 and 33 to 49 are empty by default.
  for (int i = 33; i < 50; ++i) ExpectSegments(p[i], {});
  for (int i = 0; i < 50; ++i) {
    if (i < 9 || i > 13) {
      EXPECT_EQ(p[i].Amplitude, 0.0) << i;
    }
  }

  // Random line 11: pitch 1.8 from the digit string "2200 2200 ...".
  EXPECT_EQ(p[11].SegmentCount, 32);
  EXPECT_EQ(p[11].Amplitude, 0.6);
  // 32 segments of one pitch each give 32 × 1.8 = 57.6.
  EXPECT_NEAR(p[11].TotalLength, 32 * 1.8, 1e-9);
  const std::vector<double> head = {1.8, 1.8, -1.8, -1.8, 1.8, 1.8, -1.8, -1.8, 1.8, -1.8};
  for (size_t k = 0; k < head.size(); ++k) EXPECT_NEAR(p[11].Segments[k], head[k], 1e-12) << k;
  EXPECT_NEAR(p[11].Segments[31], -1.8, 1e-12);
  EXPECT_EQ(p[9].Amplitude, 0.3);
  EXPECT_NEAR(p[13].Segments[0], 3.0, 1e-12);

  // Refilling restores patterns a drawing overwrote.
  a.SetLinePatternCount(1, 1);
  a.SetLinePatternSegment(1, 0, 99);
  // Pattern 40 gets two segments it lacks by default; the refill must empty it again.
  a.SetLinePatternCount(40, 2);
  a.SetDefaultLinePatterns();
  ExpectSegments(a.LinePatterns[1], {0.36, -0.72, 0.36});
  ExpectSegments(a.LinePatterns[40], {});
}

TEST(GraAttribute, LinePatternOperationsStayInsideTheTable) {
  TgraAttribute a;
  a.SetLinePatternCount(20, 3);
  a.SetLinePatternSegment(20, 0, 5);
  a.SetLinePatternSegment(20, 1, -1);
  a.SetLinePatternSegment(20, 2, 0.5);
  a.SetLinePatternSegment(20, 3, 100);  // beyond the count
  // A negative segment index is ignored too.
  a.SetLinePatternSegment(20, -1, 100);
  a.SetLinePatternAmplitude(20, 0.7);
  // Sums the three absolute lengths to 6.5; the amplitude set before is kept.
  a.UpdateLinePatternLength(20);
  ExpectSegments(a.LinePatterns[20], {5, -1, 0.5});
  EXPECT_EQ(a.LinePatterns[20].Amplitude, 0.7);

  // These indices lie outside 0 to 49; each call must simply return.
  for (int32_t index : {-1, 50, 1000}) {
    a.SetLinePatternCount(index, 5);
    a.SetLinePatternAmplitude(index, 5);
    a.SetLinePatternSegment(index, 0, 5);
    a.UpdateLinePatternLength(index);
  }

  // Counts are bounded to 0 to 32: 1000 gives 32 and −7 gives 0. Segment 32 lies past the last
  // slot, 31.
  a.SetLinePatternCount(21, 1000);
  EXPECT_EQ(a.LinePatterns[21].SegmentCount, 32);
  a.SetLinePatternSegment(21, 31, 2);
  a.SetLinePatternSegment(21, 32, 2);
  a.SetLinePatternCount(22, -7);
  EXPECT_EQ(a.LinePatterns[22].SegmentCount, 0);

  a.LinePatterns[23].SegmentCount = 1 << 30;  // written directly, past the table
  // Must stay finite even with a count past the 32 slots.
  a.UpdateLinePatternLength(23);
  EXPECT_TRUE(std::isfinite(a.LinePatterns[23].TotalLength));
}

TEST(GraAttribute, DecodeLinePatternExamples) {
  // Rows give the bits and the runs expected at unit 1, read from the top bit down: set bits give
  // dashes, clear bits give gaps. 0xC3C3C3C3 starts 11 0000 11, and the 11 ending each byte joins
  // the 11 starting the next into a dash of 4.
  const struct {
    uint32_t bits;
    std::vector<double> segments;
  } cases[] = {
      {0xFFFFFFFFu, {32}},
      {0x00000000u, {-32}},
      {0x80000000u, {1, -31}},
      {0x00000001u, {-31, 1}},
      {0xF0F0F0F0u, {4, -4, 4, -4, 4, -4, 4, -4}},
      {0xC3C3C3C3u, {2, -4, 4, -4, 4, -4, 4, -4, 2}},
  };
  for (const auto& c : cases) {
    double seg[32] = {};
    ASSERT_EQ(DecodeLinePattern(c.bits, 1.0, seg), static_cast<int32_t>(c.segments.size())) << std::hex << c.bits;
    for (size_t k = 0; k < c.segments.size(); ++k) EXPECT_EQ(seg[k], c.segments[k]) << std::hex << c.bits;
  }
  double seg[32] = {};
  // Alternating bits give 32 runs of one bit, each half a unit long.
  ASSERT_EQ(DecodeLinePattern(0xAAAAAAAAu, 0.5, seg), 32);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(seg[k], k % 2 == 0 ? 0.5 : -0.5) << k;
}

TEST(GraAttribute, DecodedSegmentsAlternateAndFillThirtyTwoUnits) {
  // A fixed seed keeps the 5000 trials the same on every run.
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<uint32_t> any;
  for (int trial = 0; trial < 5000; ++trial) {
    // Mix dense random patterns with long runs, which plain random bits rarely give.
    uint32_t bits = any(rng);
    // ANDing three draws leaves few set bits and long gaps; ORing three leaves long dashes.
    if (trial % 3 == 1) bits &= any(rng) & any(rng);
    if (trial % 3 == 2) bits |= any(rng) | any(rng);
    // 0.25 is exact in binary, so the total can be compared with == to 32 × 0.25 = 8.
    const double unit = 0.25;
    double seg[32] = {};
    const int32_t n = DecodeLinePattern(bits, unit, seg);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 32);
    // The first run is a dash exactly when the top bit is set.
    EXPECT_EQ(seg[0] > 0, (bits >> 31) != 0) << std::hex << bits;
    double total = 0;
    for (int32_t k = 0; k < n; ++k) {
      ASSERT_NE(seg[k], 0.0);
      if (k > 0) {
        EXPECT_NE(seg[k] > 0, seg[k - 1] > 0) << std::hex << bits << " at " << k;
      }
      total += std::fabs(seg[k]);
    }
    EXPECT_EQ(total, 32 * unit) << std::hex << bits;
    // Rebuilding the bits from the runs gives the pattern back.
    uint32_t rebuilt = 0;
    for (int32_t k = 0; k < n; ++k) {
      // Rounds each run back to a bit count. Shifting each bit in at the bottom rebuilds the 32
      // bits from the top down.
      const int run = static_cast<int>(std::fabs(seg[k]) / unit + 0.5);
      for (int r = 0; r < run; ++r) rebuilt = (rebuilt << 1) | (seg[k] > 0 ? 1u : 0u);
    }
    EXPECT_EQ(rebuilt, bits);
  }
}

}  // namespace
}  // namespace jww
