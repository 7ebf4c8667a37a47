// Tests of a point or a segment against an axis-parallel rectangle by
// outcodes. A point on an edge, or less than 1e-12 inside it, counts as outside.
#pragma once

namespace jww {

enum : int {
  kOutLeft = 1,
  kOutRight = 2,
  kOutBelow = 4,
  kOutAbove = 8,
};

/// The or of the outcode bits of (X, Y) against the rectangle.
int OutCode(double X, double Y, double XMin, double YMin, double XMax, double YMax);

/// 0 when the point is inside, 2 when it is outside.
int ClipPoint(double X, double Y, double XMin, double YMin, double XMax, double YMax);

/// 0 wholly inside, 1 partly inside, 2 outside.
int ClipSegment(double X1, double Y1, double X2, double Y2, double XMin, double YMin, double XMax,
                double YMax);

/// As ClipSegment, leaving the four coordinates at the clipped ends. One fixed
/// pass per end, so a segment lying along an edge cannot keep it busy.
int ClipSegmentInPlace(double& X1, double& Y1, double& X2, double& Y2, double XMin, double YMin,
                       double XMax, double YMax);

}  // namespace jww
