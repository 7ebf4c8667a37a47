// The frame finder and the frame order against the plain forms they must
// reproduce exactly: the four nested loops over every side and the selection
// sort. The plain forms live only here; each case compares whole results, bit
// for bit and in order, on inputs built to hit the tolerance edges, coinciding
// copies, shared sides and values no drawing should hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "frames/SheetFrames.h"

namespace frames {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The plain forms, PlainFind (the four nested loops) and PlainSelectionSort,
// with what they share.

struct TSeg {
  int32_t Used = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

bool Meet(double XA, double YA, double XB, double YB) {
  return std::fabs(XA - XB) <= FrameTolerance && std::fabs(YA - YB) <= FrameTolerance;
}

bool SideMeets(const TSeg& S, double X, double Y, double& FX, double& FY) {
  if (Meet(S.X1, S.Y1, X, Y)) {
    FX = S.X2;
    FY = S.Y2;
    return true;
  }
  if (Meet(S.X2, S.Y2, X, Y)) {
    FX = S.X1;
    FY = S.Y1;
    return true;
  }
  return false;
}

bool Precedes(double KXA, double KYA, double KXB, double KYB, int32_t Direction) {
  if (Direction == 0) {
    if (std::fabs(KYA - KYB) > FrameTolerance) return KYA > KYB;
    return KXA < KXB;
  }
  if (std::fabs(KXA - KXB) > FrameTolerance) return KXA < KXB;
  return KYA > KYB;
}

void Key(const TFrameRect& F, double HW, double HH, double& KX, double& KY) {
  KX = std::trunc(((F.XMin + F.XMax) / 2) / HW) * HW;
  KY = std::trunc(((F.YMin + F.YMax) / 2) / HH) * HH;
}

void PlainSelectionSort(std::vector<TFrameRect>& Frames, int32_t Direction) {
  if (Frames.size() < 2) return;
  double minW = Frames[0].XMax - Frames[0].XMin;
  double minH = Frames[0].YMax - Frames[0].YMin;
  for (const TFrameRect& f : Frames) {
    if (f.XMax - f.XMin < minW) minW = f.XMax - f.XMin;
    if (f.YMax - f.YMin < minH) minH = f.YMax - f.YMin;
  }
  const double hw = minW / 2, hh = minH / 2;
  for (size_t i = 0; i + 1 < Frames.size(); ++i) {
    size_t best = i;
    double bx, by;
    Key(Frames[i], hw, hh, bx, by);
    for (size_t j = i + 1; j < Frames.size(); ++j) {
      double kx, ky;
      Key(Frames[j], hw, hh, kx, ky);
      if (Precedes(kx, ky, bx, by, Direction)) {
        best = j;
        bx = kx;
        by = ky;
      }
    }
    if (best != i) std::swap(Frames[i], Frames[best]);
  }
}

std::vector<TFrameRect> PlainFind(const std::vector<TFrameLine>& Lines, int32_t Direction) {
  std::vector<TSeg> hs, vs;
  for (const TFrameLine& l : Lines) {
    if (!HasFrameAttributes(l.PenColor, l.PenStyle, l.PenWidth)) continue;
    const double dx = std::fabs(l.StartX - l.EndX), dy = std::fabs(l.StartY - l.EndY);
    const TSeg s{0, l.StartX, l.StartY, l.EndX, l.EndY};
    if (dx >= FrameMinSide && dy <= FrameTolerance)
      hs.push_back(s);
    else if (dx <= FrameTolerance && dy >= FrameMinSide)
      vs.push_back(s);
  }
  std::vector<TFrameRect> frames;
  for (size_t a = 0; a < hs.size(); ++a) {
    TSeg& h1 = hs[a];
    if (h1.Used) continue;
    bool closed = false;
    for (size_t b = 0; b < vs.size() && !closed; ++b) {
      double px, py;
      if (vs[b].Used || !SideMeets(vs[b], h1.X2, h1.Y2, px, py)) continue;
      for (size_t c = 0; c < hs.size() && !closed; ++c) {
        double qx, qy;
        if (c == a || hs[c].Used || !SideMeets(hs[c], px, py, qx, qy)) continue;
        for (size_t d = 0; d < vs.size() && !closed; ++d) {
          double rx, ry;
          if (d == b || vs[d].Used || !SideMeets(vs[d], qx, qy, rx, ry)) continue;
          if (!Meet(rx, ry, h1.X1, h1.Y1)) continue;
          TSeg& v1 = vs[b];
          frames.push_back({std::min(h1.X1, h1.X2), std::min(v1.Y1, v1.Y2), std::max(h1.X1, h1.X2),
                            std::max(v1.Y1, v1.Y2)});
          h1.Used = v1.Used = hs[c].Used = vs[d].Used = static_cast<int32_t>(frames.size());
          closed = true;
        }
      }
    }
  }
  PlainSelectionSort(frames, Direction);
  return frames;
}

TFrameLine Side(double X1, double Y1, double X2, double Y2) {
  return TFrameLine{FrameColor, FrameLineType, FrameLineWidth, X1, Y1, X2, Y2};
}

std::string Show(const std::vector<TFrameRect>& Frames) {
  std::string s = std::to_string(Frames.size()) + " frames:";
  for (const TFrameRect& f : Frames) {
    char buf[160];
    std::snprintf(buf, sizeof buf, " [%.17g %.17g %.17g %.17g]", f.XMin, f.YMin, f.XMax, f.YMax);
    s += buf;
  }
  return s;
}

bool SameBits(const std::vector<TFrameRect>& A, const std::vector<TFrameRect>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const double a[] = {A[i].XMin, A[i].YMin, A[i].XMax, A[i].YMax};
    const double b[] = {B[i].XMin, B[i].YMin, B[i].XMax, B[i].YMax};
    for (int k = 0; k < 4; ++k)
      if (std::bit_cast<uint64_t>(a[k]) != std::bit_cast<uint64_t>(b[k])) return false;
  }
  return true;
}

// FindFrames and the plain loops agree on Lines in both directions.
void ExpectSameFrames(const std::vector<TFrameLine>& Lines, const std::string& What) {
  for (const int32_t direction : {0, 1}) {
    TFrameSides sides;
    sides.AddLines(Lines, Lines.size());
    std::vector<TFrameRect> found;
    FindFrames(sides, direction, found);
    const std::vector<TFrameRect> expected = PlainFind(Lines, direction);
    ASSERT_TRUE(SameBits(found, expected))
        << What << ", direction " << direction << "\n found    " << Show(found) << "\n expected " << Show(expected);
  }
}

// Offsets around the join tolerance: inside, on, just beyond and well beyond.
const double kNudges[] = {0,      0.5e-8, -0.5e-8, 1e-8, -1e-8, std::nextafter(1e-8, 1.0),
                          1.5e-8, -2e-8,  2.1e-8,  1e-6, -1e-6};

TEST(FrameSearch, RandomSidesOnASmallLattice) {
  // Sides between lattice points a few millimetres apart, each end nudged
  // around the tolerance, so that chains compete for shared and near sides.
  const double bases[] = {0, 1e6, -3e9};
  for (uint32_t seed = 0; seed < 1500; ++seed) {
    std::mt19937 rng(seed);
    const double base = bases[seed % 3];
    auto coord = [&](int Max) { return base + static_cast<double>(rng() % Max) * 1.5; };
    auto nudge = [&] { return rng() % 3 == 0 ? kNudges[rng() % std::size(kNudges)] : 0.0; };
    const int lattice = 2 + static_cast<int>(seed % 4);
    const int count = 8 + static_cast<int>(rng() % 50);
    std::vector<TFrameLine> lines;
    for (int i = 0; i < count; ++i) {
      const double x = coord(lattice), y = coord(lattice);
      double x2 = x, y2 = y;
      if (rng() % 2)
        x2 = coord(lattice);
      else
        y2 = coord(lattice);
      TFrameLine l = Side(x + nudge(), y + nudge(), x2 + nudge(), y2 + nudge());
      if (rng() % 10 == 0) l.PenWidth = 199;
      lines.push_back(l);
      if (rng() % 4 == 0) lines.push_back(lines[rng() % lines.size()]);  // a copy of an earlier side
    }
    ExpectSameFrames(lines, "seed " + std::to_string(seed));
  }
}

TEST(FrameSearch, CoincidingCopiesOfBrokenAndWholeFrames) {
  // Copies of one frame, each copy's ends jittered inside the tolerance or
  // not at all, drawn either way round, with one corner missed by 1e-6 or
  // by a hair beyond the tolerance; a few whole frames mixed in.
  for (int broken = -1; broken < 8; ++broken) {
    for (const double jitter : {0.0, 0.3e-8}) {
      for (const double miss : {1e-6, std::nextafter(1e-8, 1.0) + 1e-9}) {
        std::mt19937 rng(static_cast<uint32_t>(broken * 7 + 100));
        std::vector<TFrameLine> lines;
        for (int copy = 0; copy < 9; ++copy) {
          double c[4][2] = {{0, 0}, {30, 0}, {30, 20}, {0, 20}};
          double ends[8][2];
          for (int k = 0; k < 8; ++k) {
            ends[k][0] = c[(k + 1) / 2 % 4][0] + jitter * static_cast<double>(rng() % 3);
            ends[k][1] = c[(k + 1) / 2 % 4][1] - jitter * static_cast<double>(rng() % 3);
          }
          if (broken >= 0 && copy != 4) ends[broken][broken % 2] += miss;
          for (int s = 0; s < 4; ++s) {
            const bool reverse = (copy + s) % 3 == 0;
            const double* p = ends[2 * s];
            const double* q = ends[2 * s + 1];
            lines.push_back(reverse ? Side(q[0], q[1], p[0], p[1]) : Side(p[0], p[1], q[0], q[1]));
          }
        }
        std::shuffle(lines.begin(), lines.end(), rng);
        ExpectSameFrames(lines, "broken end " + std::to_string(broken) + ", jitter " + std::to_string(jitter) +
                                    ", miss " + std::to_string(miss));
      }
    }
  }
}

TEST(FrameSearch, GridsOfSharedAndSeparateSides) {
  // A grid of cells: every cell edge one line (shared by two cells), or one
  // long line per grid line (which closes nothing), or each cell with its
  // own four sides; in scrambled list orders. The larger grid holds more
  // sides than fit in one block of the finder's side lists.
  const struct {
    int Cols, Rows;
    uint32_t Seeds;
  } grids[] = {{4, 3, 20}, {36, 30, 2}};
  for (const auto& g : grids) {
    for (int layout = 0; layout < 3; ++layout) {
      for (uint32_t seed = 0; seed < g.Seeds; ++seed) {
        std::vector<TFrameLine> lines;
        const double w = 12, h = 7;
        if (layout == 0) {
          for (int i = 0; i <= g.Cols; ++i)
            for (int j = 0; j < g.Rows; ++j) lines.push_back(Side(i * w, j * h, i * w, (j + 1) * h));
          for (int j = 0; j <= g.Rows; ++j)
            for (int i = 0; i < g.Cols; ++i) lines.push_back(Side((i + 1) * w, j * h, i * w, j * h));
        } else if (layout == 1) {
          for (int i = 0; i <= g.Cols; ++i) lines.push_back(Side(i * w, 0, i * w, g.Rows * h));
          for (int j = 0; j <= g.Rows; ++j) lines.push_back(Side(0, j * h, g.Cols * w, j * h));
          lines.push_back(Side(0, 0, w, 0));
        } else {
          for (int i = 0; i < g.Cols; ++i)
            for (int j = 0; j < g.Rows; ++j) {
              const double x = i * w, y = j * h;
              lines.push_back(Side(x, y, x + w, y));
              lines.push_back(Side(x + w, y, x + w, y + h));
              lines.push_back(Side(x + w, y + h, x, y + h));
              lines.push_back(Side(x, y + h, x, y));
            }
        }
        std::mt19937 rng(seed);
        if (seed > 0) std::shuffle(lines.begin(), lines.end(), rng);
        ExpectSameFrames(lines, std::to_string(g.Cols) + " x " + std::to_string(g.Rows) + " layout " +
                                    std::to_string(layout) + " seed " + std::to_string(seed));
      }
    }
  }
}

TEST(FrameSearch, EndsThatMeetOnlyByTheRoundingOfTheirDifference) {
  // Each pair differs by more than the tolerance, but the difference rounds
  // down to it: x + 1e-8 (or x - 1e-8) already lies short of the other end.
  const double pairs[][2] = {{-5.9895472396116478e-09, 4.0104527603883533e-09},
                             {1.3997881656511634e-08, 3.9978816565116327e-09}};
  for (const auto& p : pairs) {
    ASSERT_LE(std::fabs(p[1] - p[0]), 1e-8);
    const std::vector<TFrameLine> cases[] = {
        {Side(10, 0, p[0], 0), Side(p[1], 0, p[1], 5), Side(p[1], 5, 10, 5), Side(10, 5, 10, 0)},
        {Side(0, p[0], 10, p[0]), Side(10, p[0], 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0, p[1])},
    };
    for (const auto& lines : cases) {
      ASSERT_EQ(PlainFind(lines, 0).size(), 1u);
      ExpectSameFrames(lines, "a corner that meets by rounding");
    }
  }
}

TEST(FrameSearch, ValuesNoDrawingShouldHold) {
  const double big = std::numeric_limits<double>::max();
  const struct {
    const char* what;
    std::vector<TFrameLine> lines;
  } cases[] = {
      {"infinite ends",
       {Side(-kInf, 0, kInf, 0), Side(kInf, 0, kInf, 5), Side(0, 0, kInf, 0), Side(kInf, 0, kInf, 9),
        Side(kInf, 9, 0, 9), Side(0, 9, 0, 0), Side(0, 0, 10, 0), Side(10, 0, 10, 9), Side(10, 9, 0, 9)}},
      {"NaN ends",
       {Side(kNaN, 0, 10, 0), Side(0, 0, 10, 0), Side(10, 0, 10, kNaN), Side(10, kNaN, 0, kNaN),
        Side(10, 0, 10, 5), Side(10, 5, 0, 5), Side(0, 5, 0, 0), Side(0, 5, kNaN, 0)}},
      {"a frame spanning the whole range",
       {Side(-big, -big, big, -big), Side(big, -big, big, big), Side(big, big, -big, big),
        Side(-big, big, -big, -big), Side(0, 0, 10, 0), Side(10, 0, 10, 10), Side(10, 10, 0, 10),
        Side(0, 10, 0, 0)}},
      {"two frames of overflowing width",
       {Side(-big, 0, big, 0), Side(big, 0, big, 5), Side(big, 5, -big, 5), Side(-big, 5, -big, 0),
        Side(-big, 10, big, 10), Side(big, 10, big, 12), Side(big, 12, -big, 12), Side(-big, 12, -big, 10)}},
      {"frames far out",
       {Side(1e300, 0, 2e300, 0), Side(2e300, 0, 2e300, 5), Side(2e300, 5, 1e300, 5), Side(1e300, 5, 1e300, 0),
        Side(0, 0, 4, 0), Side(4, 0, 4, 1e300), Side(4, 1e300, 0, 1e300), Side(0, 1e300, 0, 0),
        Side(-1e300, 0, -1e300 + 4e284, 0)}},
  };
  for (const auto& c : cases) ExpectSameFrames(c.lines, c.what);
}

TEST(OrderFrames, MatchesTheSelectionSort) {
  // Frames on a coarse grid so that many share a cell, some very large or
  // far out; the exchanges of the selection sort decide the order of equals.
  const double big = std::numeric_limits<double>::max();
  for (uint32_t seed = 0; seed < 400; ++seed) {
    std::mt19937 rng(seed);
    std::vector<TFrameRect> frames;
    const int n = 2 + static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      const double x = static_cast<double>(rng() % 9) * 3 - 12, y = static_cast<double>(rng() % 7) * 2 - 6;
      const double w = 1 + static_cast<double>(rng() % 4), h = 1 + static_cast<double>(rng() % 3);
      TFrameRect f{x, y, x + w, y + h};
      switch (seed % 5) {
        case 1:  // centres that overflow to infinity
          if (rng() % 4 == 0) f = {big * 0.75, y, big, y + h};
          break;
        case 2:  // every width overflowing: no column keys at all
          f = {-big, y, big, y + h};
          break;
        case 3:  // centres beyond what a key can hold
          f = {x * 1e306, y * 1e306, x * 1e306 + w, y * 1e306 + h};
          break;
        default: break;
      }
      frames.push_back(f);
    }
    for (const int32_t direction : {0, 1, 3}) {
      std::vector<TFrameRect> ours = frames, expected = frames;
      OrderFrames(ours, direction);
      PlainSelectionSort(expected, direction);
      ASSERT_TRUE(SameBits(ours, expected)) << "seed " << seed << " direction " << direction << "\n ours     "
                                            << Show(ours) << "\n expected " << Show(expected);
    }
  }
}

TEST(OrderFrames, ImproperFramesHandedInDirectly) {
  // Bounds FindFrames never gives, for a caller that sorts its own list:
  // NaN, reversed, zero and tiny extents, where keys need not be whole cells.
  const std::vector<std::vector<TFrameRect>> cases = {
      {{0, 0, 1, 1}, {kNaN, 0, 2, 1}, {0, 3, 1, 4}, {5, 5, 6, 6}},
      {{0, 0, 1e-12, 1}, {3e-12, 0, 4e-12, 1}, {1e-9, 0, 2e-9, 1}, {0, 2, 1e-12, 3}},
      {{3, 0, 2, 1}, {0, 0, 1, 1}, {7, 0, 6, 1}},
      {{0, 0, 0, 0}, {1, 1, 1, 1}, {-1, 0, 2, 1}},
      {{0, 0, kInf, 1}, {0, 2, 1, 3}, {-kInf, 0, 0, 1}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (const int32_t direction : {0, 1}) {
      std::vector<TFrameRect> ours = cases[i], expected = cases[i];
      OrderFrames(ours, direction);
      PlainSelectionSort(expected, direction);
      EXPECT_TRUE(SameBits(ours, expected)) << "case " << i << " direction " << direction << "\n ours     "
                                            << Show(ours) << "\n expected " << Show(expected);
    }
  }
}

}  // namespace
}  // namespace frames
