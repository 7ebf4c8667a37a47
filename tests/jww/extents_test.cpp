/*
 * Checks the bounding-box helpers: ExtentsStart sets both corners to one point, ExtentsAdd widens
 * the box, and ExtentsAddTransformed widens it by a point mapped through a 2x2 matrix plus an
 * offset. Coordinates beyond ±1e8 are clamped and NaN is ignored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "jww/graph_f.h"

namespace jww {
namespace {

struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The 1e-9 tolerance absorbs cos(pi/2) not being exactly zero.
void ExpectBox(const Box& b, double minX, double minY, double maxX, double maxY) {
  EXPECT_NEAR(b.minX, minX, 1e-9);
  EXPECT_NEAR(b.minY, minY, 1e-9);
  EXPECT_NEAR(b.maxX, maxX, 1e-9);
  EXPECT_NEAR(b.maxY, maxY, 1e-9);
}

TEST(Extents, StartAndAdd) {
  Box b{1, 2, 3, 4};
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 5, -1);
  ExpectBox(b, 5, -1, 5, -1);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 10, 5);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 0, 0);
  ExpectBox(b, 0, -1, 10, 5);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 3, 3);  // inside
  ExpectBox(b, 0, -1, 10, 5);
}

TEST(Extents, LimitHoldsOnlyTheOuterSide) {
  // A start beyond the limit leaves the box inverted: the limit bounds a
  // minimum only from below and a maximum only from above.
  Box b;
  // Only the maximum is clamped to 1e8, so minX keeps 2e8 and the box is inverted.
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 2e8, 0);
  EXPECT_EQ(b.minX, 2e8);
  EXPECT_EQ(b.maxX, 1e8);
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, -3e8, -5e8);
  EXPECT_EQ(b.minX, -1e8);
  EXPECT_EQ(b.maxX, -3e8);
  EXPECT_EQ(b.minY, -1e8);
  EXPECT_EQ(b.maxY, -5e8);

  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 0, 0);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, 1e300, -HUGE_VAL);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, -HUGE_VAL, 1e9);
  ExpectBox(b, -1e8, -1e8, 1e8, 1e8);
  ExtentsAdd(b.minX, b.minY, b.maxX, b.maxY, NAN, NAN);
  ExpectBox(b, -1e8, -1e8, 1e8, 1e8);
}

TEST(Extents, AddTransformed) {
  // Scale 2 along x, turned a quarter: (x, y) -> (-y + 100, 2x).
  const double a = std::numbers::pi / 2;
  // Here x' = m11·x + m12·y + ox and y' = m21·x + m22·y + oy. The point (10,0) maps to (100,20)
  // and (0,3) maps to (97,0).
  const double m11 = std::cos(a) * 2, m12 = -std::sin(a) * 1, m21 = std::sin(a) * 2, m22 = std::cos(a) * 1;
  Box b;
  ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, 100, 0);
  ExtentsAddTransformed(b.minX, b.minY, b.maxX, b.maxY, 10, 0, 100, 0, m11, m12, m21, m22);
  ExpectBox(b, 100, 0, 100, 20);
  ExtentsAddTransformed(b.minX, b.minY, b.maxX, b.maxY, 0, 3, 100, 0, m11, m12, m21, m22);
  ExpectBox(b, 97, 0, 100, 20);
  // An identity transform with offset 5e8 lands beyond the limit, so maxX stops at 1e8.
  ExtentsAddTransformed(b.minX, b.minY, b.maxX, b.maxY, 0, 0, 5e8, 0, 1, 0, 0, 1);
  ExpectBox(b, 97, 0, 1e8, 20);
}

}  // namespace
}  // namespace jww
