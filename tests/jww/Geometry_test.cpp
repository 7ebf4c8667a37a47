/*
 * Checks the clipping and plane-geometry helpers against worked cases: out-codes and segment
 * clipping against the box (0, 0) to (10, 10), where two segments cross, where an arc's end
 * tangents meet, and points on a tilted ellipse or rotated about a centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jww/Clipping.h"
#include "jww/Geometry.h"

namespace jww {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(Clipping, OutCode) {
  const struct {
    double x, y;
    int code;
  } cases[] = {
      {5, 5, 0}, {0, 5, 1}, {10, 5, 2}, {5, 0, 4}, {5, 10, 8}, {0, 0, 5}, {10, 10, 10},
      {0.5e-12, 5, 1}, {2e-12, 5, 0}, {-3, 15, 9},
  };
  // The cases expect bit 1 for left, 2 for right, 4 for bottom and 8 for top, set also on the edge
  // itself: a point 0.5e-12 right of the left edge still gets bit 1, one 2e-12 right of it does
  // not.
  for (const auto& c : cases) EXPECT_EQ(OutCode(c.x, c.y, 0, 0, 10, 10), c.code) << c.x << "," << c.y;
  EXPECT_EQ(ClipPoint(5, 5, 0, 0, 10, 10), 0);
  EXPECT_EQ(ClipPoint(10, 5, 0, 0, 10, 10), 2);
}

TEST(Clipping, Segments) {
  const struct {
    double x1, y1, x2, y2;
    int result;
  } cases[] = {
      {1, 1, 9, 9, 0},    {5, 5, 15, 5, 1},      {-5, 5, 15, 5, 1}, {0, 0, 0, 10, 2},
      {-1, 0.5, 0.5, -1, 2}, {-1, 5, 5, -1, 1},  {11, 0, 11, 10, 2}, {3, 3, 3, 3, 0},
      {0, 10, 10, 10, 2}, {-5, -5, 15, 15, 1},   {5, -5, 5, 15, 1}, {-5, 10, 15, 10, 2},
  };
  for (const auto& c : cases) {
    // The cases expect 0 for a segment wholly inside, 1 when a part remains after clipping, and 2
    // when none does, which includes a segment lying along an edge such as (0, 10) to (10, 10).
    EXPECT_EQ(ClipSegment(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.result)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  double x1 = -5, y1 = 5, x2 = 15, y2 = 5;
  EXPECT_EQ(ClipSegmentInPlace(x1, y1, x2, y2, 0, 0, 10, 10), 1);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y1, 5);
}

TEST(Geometry, IntersectSegments) {
  double x = 99, y = 99;
  EXPECT_EQ(IntersectSegments(0, 0, 10, 0, 5, -5, 5, 5, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 0);
  // The lines meet at (5, 0), past the first segment's end, so the result is 2 and the point is
  // still written.
  EXPECT_EQ(IntersectSegments(0, 0, 1, 0, 5, -5, 5, 5, x, y), 2);
  EXPECT_DOUBLE_EQ(x, 5);
  x = y = 99;
  EXPECT_EQ(IntersectSegments(0, 0, 10, 0, 0, 1, 10, 1, x, y), 0);
  EXPECT_EQ(IntersectSegments(0, 0, 0, 10, 1, 0, 1, 10, x, y), 0);
  EXPECT_EQ(x, 99);
  EXPECT_EQ(y, 99);
  EXPECT_EQ(IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, x, y), 1);
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
}

TEST(Geometry, ArcTangentApex) {
  const struct {
    double cx, cy, tilt, sweep, x, y;
  } cases[] = {
      {0, 0, 0, kPi / 2, 1, 1},
      {0, 0, 0, kPi, 0, 0},
      {0, 0, kPi / 2, kPi / 2, -1, 1},
      {3, 4, 0, kPi / 2, 4, 5},
      {0, 0, 0, 2 * kPi, 0, 0},
  };
  for (const auto& c : cases) {
    double x = 0, y = 0;
    // For a quarter turn of the unit circle from (1, 0) the end tangents x = 1 and y = 1 meet at
    // (1, 1); for a half or whole turn they are parallel and the cases expect the centre.
    ArcTangentApex(c.cx, c.cy, 1, 1, c.tilt, 0, c.sweep, x, y);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
}

TEST(Geometry, EllipseAndRotation) {
  double x = 0, y = 0;
  // Radius 2 with flatness 0.5 puts the point at 90 degrees on the short half-axis, (0, 1); a
  // quarter-turn tilt moves it to (-1, 0).
  EllipsePoint(0, 0, 2, 0.5, 0, kPi / 2, x, y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EllipsePoint(0, 0, 2, 0.5, kPi / 2, kPi / 2, x, y);
  EXPECT_NEAR(x, -1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EllipsePoint(10, 20, 2, 0.5, 0, 0, x, y);
  EXPECT_NEAR(x, 12, 1e-12);
  EXPECT_NEAR(y, 20, 1e-12);
  EXPECT_NEAR(RotateX(1, 0, 0, 0, kPi / 2), 0, 1e-12);
  EXPECT_NEAR(RotateY(1, 0, 0, 0, kPi / 2), 1, 1e-12);
  RotatePoint(2, 1, 1, 1, kPi, x, y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

}  // namespace
}  // namespace jww
