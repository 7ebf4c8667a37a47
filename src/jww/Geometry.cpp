/*
 * Supplies the plane geometry of the drawing: turning points about a centre, points and end
 * tangents of a tilted ellipse, the meeting point of two lines, and a bounding box kept within
 * ±1e8. The ellipse routines work in the ellipse's own frame centred at the origin, then turn the
 * result by Tilt and add the centre. ArcTangentApex uses IntersectSegments only for its meeting
 * point, so a point outside both segments still counts. Both extents routines end with the same
 * clamp, and ExtentsStart must come before any ExtentsAdd on a box.
 */
#include "jww/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace jww {

namespace {

// Shared tolerance: CountsAsZero divides by it, and WithinBounds widens each segment's range by it
// on both sides.
constexpr double kBand = 1e-12;

// A difference counts as zero when Int(d / 1e-12 + 0.5) is 0, Int truncating
// toward zero: that is -1.5e-12 < d < 0.5e-12. The asymmetry is intended.
bool CountsAsZero(double d) { return std::trunc(d / kBand + 0.5) == 0.0; }

// True when v lies between a and b in either order, so a meeting point that lands on a segment end
// with rounding error still counts as on the segment.
bool WithinBounds(double v, double a, double b) {
  return std::min(a, b) - kBand <= v && v <= std::max(a, b) + kBand;
}

constexpr double kExtentLimit = 1e8;

// Only pushes limits back toward the middle: a MinX of -2e8 becomes -1e8, while a MinX of 5e8 is
// left as it is.
void LimitExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) {
  if (MinX < -kExtentLimit) MinX = -kExtentLimit;
  if (MinY < -kExtentLimit) MinY = -kExtentLimit;
  if (MaxX > kExtentLimit) MaxX = kExtentLimit;
  if (MaxY > kExtentLimit) MaxY = kExtentLimit;
}

}  // namespace

// Turns (X - CX, Y - CY) by Angle and adds the centre back; for example (1, 0) about the origin by
// pi/2 gives x = cos(pi/2), about 6e-17.
double RotateX(double X, double Y, double CX, double CY, double Angle) {
  return CX + std::cos(Angle) * (X - CX) - std::sin(Angle) * (Y - CY);
}

double RotateY(double X, double Y, double CX, double CY, double Angle) {
  return CY + std::sin(Angle) * (X - CX) + std::cos(Angle) * (Y - CY);
}

void RotatePoint(double X, double Y, double CX, double CY, double Angle, double& OutX, double& OutY) {
  OutX = RotateX(X, Y, CX, CY, Angle);
  OutY = RotateY(X, Y, CX, CY, Angle);
}

// With Radius 2, Flatness 0.5, Tilt 0 and T = pi/2, the point before turning is (about 0, 1), so
// the result is (CX, CY + 1).
void EllipsePoint(double CX, double CY, double Radius, double Flatness, double Tilt, double T,
                  double& X, double& Y) {
  double rx = 0.0;
  double ry = 0.0;
  RotatePoint(Radius * std::cos(T), Radius * Flatness * std::sin(T), 0.0, 0.0, Tilt, rx, ry);
  X = rx + CX;
  Y = ry + CY;
}

void ArcTangentApex(double CX, double CY, double Radius, double Flatness, double Tilt, double Start,
                    double Sweep, double& X, double& Y) {
  constexpr double halfPi = std::numbers::pi / 2.0;
  const double end = Start + Sweep;
  const double ax = Radius * std::cos(Start);
  const double ay = Radius * Flatness * std::sin(Start);
  const double bx = Radius * std::cos(end);
  const double by = Radius * Flatness * std::sin(end);
  // Each tangent line gets a second point 10 units along it: the start direction is at Start +
  // pi/2 and the end direction at end - pi/2. Only the line matters, so the length 10 and the end
  // tangent's reversed direction change nothing. For the unit circle with Start 0 and Sweep pi/2,
  // the tangents are x = 1 and y = 1, and the apex is (1, 1).
  const double ax2 = ax + 10.0 * std::cos(Start + halfPi);
  const double ay2 = ay + 10.0 * Flatness * std::sin(Start + halfPi);
  const double bx2 = bx + 10.0 * std::cos(end - halfPi);
  const double by2 = by + 10.0 * Flatness * std::sin(end - halfPi);
  double px = 0.0;
  double py = 0.0;
  if (IntersectSegments(ax, ay, ax2, ay2, bx, by, bx2, by2, px, py) == 0) {
    px = 0.0;
    py = 0.0;
  }
  X = RotateX(px, py, 0.0, 0.0, Tilt) + CX;
  Y = RotateY(px, py, 0.0, 0.0, Tilt) + CY;
}

int IntersectSegments(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                      double Y4, double& X, double& Y) {
  // X1 - X2 = -1e-12 counts as vertical, but +1e-12 does not. Two vertical lines are parallel and
  // give 0.
  const bool aVertical = CountsAsZero(X1 - X2);
  const bool bVertical = CountsAsZero(X3 - X4);
  if (aVertical && bVertical) return 0;
  double px = 0.0;
  double py = 0.0;
  if (aVertical) {
    const double m2 = (Y4 - Y3) / (X4 - X3);
    px = X1;
    py = Y3 + (X1 - X3) * m2;
  } else if (bVertical) {
    const double m1 = (Y2 - Y1) / (X2 - X1);
    px = X3;
    py = Y1 + (X3 - X1) * m1;
  } else {
    const double m1 = (Y2 - Y1) / (X2 - X1);
    const double m2 = (Y4 - Y3) / (X4 - X3);
    // Slopes within the same asymmetric band count as parallel, so nearly parallel lines give 0
    // rather than a far-off point.
    if (CountsAsZero(m1 - m2)) return 0;
    const double b1 = Y1 - m1 * X1;
    const double b2 = Y3 - m2 * X3;
    px = (b2 - b1) / (m1 - m2);
    py = m1 * px + b1;
  }
  // X and Y are set before the segment test, so a result of 2 still returns the meeting point of
  // the two lines.
  X = px;
  Y = py;
  const bool onA = WithinBounds(px, X1, X2) && WithinBounds(py, Y1, Y2);
  const bool onB = WithinBounds(px, X3, X4) && WithinBounds(py, Y3, Y4);
  return onA && onB ? 1 : 2;
}

// The box starts as the single point (X, Y) and is then clamped.
void ExtentsStart(double& MinX, double& MinY, double& MaxX, double& MaxY, double X, double Y) {
  MinX = X;
  MaxX = X;
  MinY = Y;
  MaxY = Y;
  LimitExtents(MinX, MinY, MaxX, MaxY);
}

// Each coordinate widens its own limit independently of the others. The clamp then caps a point
// past 1e8 at 1e8.
void ExtentsAdd(double& MinX, double& MinY, double& MaxX, double& MaxY, double X, double Y) {
  if (X < MinX) MinX = X;
  if (Y < MinY) MinY = Y;
  if (X > MaxX) MaxX = X;
  if (Y > MaxY) MaxY = Y;
  LimitExtents(MinX, MinY, MaxX, MaxY);
}

}  // namespace jww
