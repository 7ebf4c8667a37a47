/*
 * Checks the code PaperSizeOf returns for a width and height: each sheet size in both
 * orientations, each size less one unit, and fractional probes such as 317 against 316.99 wide or
 * 861 against 860.99 that place the bounds between codes.
 */
#include "separator/OutputSheet.h"

#include <gtest/gtest.h>

namespace separator {
namespace {

TEST(PaperSizeOf, SheetsAndBounds) {
  const struct {
    double w, h;
    int32_t code;
  } cases[] = {
      {1189, 841, 0},  {841, 594, 1},    {594, 420, 2},   {420, 297, 3}, {297, 210, 4},
      {210, 297, 3},   {297, 420, 2},    {420, 594, 1},   {594, 841, 0}, {841, 1189, 8},
      {1188, 840, 0},  {840, 593, 1},    {593, 419, 2},   {419, 296, 3}, {296, 209, 4},
      {209, 296, 3},   {296, 419, 2},    {419, 593, 1},   {593, 840, 0}, {840, 1188, 8},
      {317, 100, 3},   {316.99, 100, 4}, {300, 300, 4},   {100, 230, 3}, {100, 229.99, 4},
      {860.99, 10, 1}, {861, 10, 0},     {10, 860.99, 0}, {10, 861, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(PaperSizeOf(c.w, c.h), c.code) << c.w << " x " << c.h;
}

}  // namespace
}  // namespace separator
