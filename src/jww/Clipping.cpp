/*
 * Classifies points and segments against an axis-parallel rectangle by outcodes, with a 1e-12 band
 * that counts points on an edge as outside. ClipPoint and both segment tests rest on OutCode, and
 * ClipSegment hands copies of its ends to ClipSegmentInPlace. That function moves each outside end
 * onto the edges along the unclipped line and reports what length remains.
 */
#include "jww/Clipping.h"

#include <cmath>

namespace jww {

namespace {

constexpr double kBand = 1e-12;

}  // namespace

int OutCode(double X, double Y, double XMin, double YMin, double XMax, double YMax) {
  int code = 0;
  // For example, X equal to XMin gives 0 < kBand, so the left bit is set.
  if (X - XMin < kBand) code |= kOutLeft;
  if (X - XMax > -kBand) code |= kOutRight;
  if (Y - YMin < kBand) code |= kOutBelow;
  if (Y - YMax > -kBand) code |= kOutAbove;
  return code;
}

int ClipPoint(double X, double Y, double XMin, double YMin, double XMax, double YMax) {
  return OutCode(X, Y, XMin, YMin, XMax, YMax) == 0 ? 0 : 2;
}

int ClipSegment(double X1, double Y1, double X2, double Y2, double XMin, double YMin, double XMax,
                double YMax) {
  return ClipSegmentInPlace(X1, Y1, X2, Y2, XMin, YMin, XMax, YMax);
}

int ClipSegmentInPlace(double& X1, double& Y1, double& X2, double& Y2, double XMin, double YMin,
                       double XMax, double YMax) {
  const int c1 = OutCode(X1, Y1, XMin, YMin, XMax, YMax);
  const int c2 = OutCode(X2, Y2, XMin, YMin, XMax, YMax);
  if (c1 == 0 && c2 == 0) return 0;
  // Both ends lie beyond one shared side, so no part of the segment can be inside.
  if ((c1 & c2) != 0) return 2;

  // Every new end lies on the unclipped line.
  const double xs = X1;
  const double ys = Y1;
  const double dx = X2 - X1;
  const double dy = Y2 - Y1;
  // A nearly vertical segment skips the x edges, and a nearly horizontal one skips the y edges, so
  // dx or dy near zero never divides.
  const bool useDx = std::fabs(dx) > kBand;
  const bool useDy = std::fabs(dy) > kBand;
  auto yAt = [&](double x) { return ys + (x - xs) * dy / dx; };
  auto xAt = [&](double y) { return xs + (y - ys) * dx / dy; };

  auto clipEnd = [&](double& x, double& y, int c) {
    if ((c & kOutLeft) && useDx) {
      x = XMin;
      y = yAt(x);
      c = OutCode(x, y, XMin, YMin, XMax, YMax);
    }
    if ((c & kOutRight) && useDx) {
      x = XMax;
      y = yAt(x);
      c = OutCode(x, y, XMin, YMin, XMax, YMax);
    }
    if ((c & kOutBelow) && useDy) {
      y = YMin;
      x = xAt(y);
      c = OutCode(x, y, XMin, YMin, XMax, YMax);
    }
    if ((c & kOutAbove) && useDy) {
      y = YMax;
      x = xAt(y);
    }
  };
  clipEnd(X1, Y1, c1);
  clipEnd(X2, Y2, c2);

  // Ends that clipped to within the band of each other leave no length and count as outside.
  if (std::fabs(X1 - X2) >= kBand || std::fabs(Y1 - Y2) >= kBand) return 1;
  return 2;
}

}  // namespace jww
