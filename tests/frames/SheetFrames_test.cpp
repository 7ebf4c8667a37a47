#include "frames/SheetFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frames {
namespace {

TFrameLine Side(double X1, double Y1, double X2, double Y2) {
  return TFrameLine{FrameColor, FrameLineType, FrameLineWidth, X1, Y1, X2, Y2};
}

// The four sides of a rectangle, counter-clockwise from its bottom edge, the
// way the frame tool draws them.
void AddRect(std::vector<TFrameLine>& Lines, double XMin, double YMin, double XMax, double YMax) {
  Lines.push_back(Side(XMin, YMin, XMax, YMin));
  Lines.push_back(Side(XMax, YMin, XMax, YMax));
  Lines.push_back(Side(XMax, YMax, XMin, YMax));
  Lines.push_back(Side(XMin, YMax, XMin, YMin));
}

void AddCentred(std::vector<TFrameLine>& Lines, double CX, double CY, double W, double H) {
  AddRect(Lines, CX - W / 2, CY - H / 2, CX + W / 2, CY + H / 2);
}

std::vector<TFrameRect> Find(const std::vector<TFrameLine>& Lines, int32_t Direction = 0) {
  TFrameSides sides;
  sides.AddLines(Lines, Lines.size());
  std::vector<TFrameRect> frames{{1, 2, 3, 4}};  // must be replaced
  FindFrames(sides, Direction, frames);
  return frames;
}

std::vector<double> CentresX(const std::vector<TFrameRect>& Frames) {
  std::vector<double> xs;
  for (const auto& f : Frames) xs.push_back((f.XMin + f.XMax) / 2);
  return xs;
}

TEST(FindFrames, SideAndCornerTolerances) {
  const struct {
    const char* what;
    std::vector<TFrameLine> lines;
    size_t frames;
  } cases[] = {
      {"plain", {Side(0, 0, 1, 0), Side(1, 0, 1, 1), Side(1, 1, 0, 1), Side(0, 1, 0, 0)}, 1},
      {"side 0.999 long",
       {Side(0, 0, 0.999, 0), Side(0.999, 0, 0.999, 5), Side(0.999, 5, 0, 5), Side(0, 5, 0, 0)},
       0},
      {"side 0.5e-8 off its axis",
       {Side(0, 0, 10, 0.5e-8), Side(10, 0.5e-8, 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0, 0)},
       1},
      {"side 2e-8 off its axis",
       {Side(0, 0, 10, 2e-8), Side(10, 2e-8, 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0, 0)},
       0},
      {"corners 0.5e-8 apart in x and y",
       {Side(0, 0, 10, 0), Side(10 + 0.5e-8, 0.5e-8, 10 + 0.5e-8, 5), Side(10, 5, 0, 5),
        Side(0, 5, 0, 0)},
       1},
      {"one corner 2e-8 apart in x",
       {Side(0, 0, 10, 0), Side(10 + 2e-8, 0, 10 + 2e-8, 5), Side(10, 5, 0, 5), Side(0, 5, 0, 0)},
       0},
      {"closing corner 2e-8 apart in y",
       {Side(0, 0, 10, 0), Side(10, 0, 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0, 2e-8)},
       0},
      {"sides running either way",
       {Side(10, 5, 0, 5), Side(0, 0, 0, 5), Side(10, 0, 0, 0), Side(10, 5, 10, 0)},
       1},
      {"three sides", {Side(0, 0, 10, 0), Side(10, 0, 10, 5), Side(10, 5, 0, 5)}, 0},
      {"a diagonal fourth side",
       {Side(0, 0, 10, 0), Side(10, 0, 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0.001, 0)},
       0},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.lines).size(), c.frames) << c.what;
}

TEST(FindFrames, OnlyLinesOfTheFrameAttributes) {
  for (int which = 0; which < 3; ++which) {
    std::vector<TFrameLine> lines;
    AddRect(lines, 0, 0, 420, 297);
    int32_t* field[] = {&lines[2].PenColor, &lines[2].PenStyle, &lines[2].PenWidth};
    *field[which] += 1;
    EXPECT_TRUE(Find(lines).empty()) << which;
  }
  EXPECT_TRUE(Find({}).empty());
}

TEST(FindFrames, BoundsComeOutOrdered) {
  std::vector<TFrameLine> lines{Side(420, 297, 0, 297), Side(0, 297, 0, 0), Side(0, 0, 420, 0),
                                Side(420, 0, 420, 297)};
  const auto frames = Find(lines);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].XMin, 0);
  EXPECT_EQ(frames[0].XMax, 420);
  EXPECT_EQ(frames[0].YMin, 0);
  EXPECT_EQ(frames[0].YMax, 297);
}

TEST(FindFrames, SharedSideServesTheFirstFrameOnly) {
  // Two rectangles side by side on one middle line.
  std::vector<TFrameLine> lines{Side(0, 0, 10, 0),   Side(10, 0, 10, 10), Side(10, 10, 0, 10),
                                Side(0, 10, 0, 0),   Side(10, 0, 20, 0),  Side(20, 0, 20, 10),
                                Side(20, 10, 10, 10)};
  const auto frames = Find(lines);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].XMin, 0);
  EXPECT_EQ(frames[0].XMax, 10);
}

TEST(FindFrames, GridOrderInBothDirections) {
  // 2 x 2 A3 frames 1 mm apart, found bottom-right first.
  std::vector<TFrameLine> lines;
  AddRect(lines, 421, 0, 841, 297);    // bottom right
  AddRect(lines, 0, 298, 420, 595);    // top left
  AddRect(lines, 0, 0, 420, 297);      // bottom left
  AddRect(lines, 421, 298, 841, 595);  // top right
  const struct {
    int32_t direction;
    std::vector<std::pair<double, double>> corners;  // XMin, YMin in order
  } cases[] = {
      {0, {{0, 298}, {421, 298}, {0, 0}, {421, 0}}},
      {1, {{0, 298}, {0, 0}, {421, 298}, {421, 0}}},
      {-7, {{0, 298}, {0, 0}, {421, 298}, {421, 0}}},
  };
  for (const auto& c : cases) {
    const auto frames = Find(lines, c.direction);
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(frames[i].XMin, c.corners[i].first) << c.direction << " #" << i;
      EXPECT_EQ(frames[i].YMin, c.corners[i].second) << c.direction << " #" << i;
    }
  }
}

TEST(FindFrames, GridCellAroundZeroIsDoubleWidth) {
  // 40 x 40 frames, hw = hh = 20; the second frame of each pair lies higher.
  const struct {
    double x1, x2;
    std::vector<double> order;  // x centres in column order
  } cases[] = {
      {-19, 19, {19, -19}},  // both kx = 0: one column, the higher one first
      {21, 59, {21, 59}},    // kx 20 and 40: two columns
      {-21, 19, {-21, 19}},  // kx -20 and 0
  };
  for (const auto& c : cases) {
    std::vector<TFrameLine> lines;
    AddCentred(lines, c.x1, 0, 40, 40);
    AddCentred(lines, c.x2, 100, 40, 40);
    EXPECT_EQ(CentresX(Find(lines, 1)), c.order) << c.x1 << " " << c.x2;
  }
}

TEST(OrderFrames, SelectionSortIsNotStable) {
  // A and B share their grid cell (10 x 10 frames, hw = hh = 5: both kx 10,
  // ky 0); C lies a row higher. The exchange of A with C carries A behind B.
  std::vector<TFrameRect> frames{{7, -5, 17, 5}, {9, -4, 19, 6}, {0, 20, 10, 30}};
  OrderFrames(frames, 0);
  EXPECT_EQ(CentresX(frames), (std::vector<double>{5, 14, 12}));

  std::vector<TFrameLine> lines;
  for (const auto& f : std::vector<TFrameRect>{{7, -5, 17, 5}, {9, -4, 19, 6}, {0, 20, 10, 30}})
    AddRect(lines, f.XMin, f.YMin, f.XMax, f.YMax);
  EXPECT_EQ(CentresX(Find(lines, 0)), (std::vector<double>{5, 14, 12}));
}

}  // namespace
}  // namespace frames
