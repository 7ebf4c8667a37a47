// Plane geometry shared by the frame extraction and the drawing extents.
// Coordinates are drawing millimetres with y up; angles are radians,
// counter-clockwise positive.
#pragma once

namespace jww {

/// x of (X, Y) turned by Angle about (CX, CY).
double RotateX(double X, double Y, double CX, double CY, double Angle);
/// y of (X, Y) turned by Angle about (CX, CY).
double RotateY(double X, double Y, double CX, double CY, double Angle);
/// Both coordinates of (X, Y) turned by Angle about (CX, CY).
void RotatePoint(double X, double Y, double CX, double CY, double Angle, double& OutX, double& OutY);

/// The point of parameter T on the ellipse of centre (CX, CY), half axis
/// Radius along its own x axis, Flatness the ratio of the other half axis,
/// its own x axis turned by Tilt.
void EllipsePoint(double CX, double CY, double Radius, double Flatness, double Tilt, double T,
                  double& X, double& Y);

/// Meeting point of the tangents at the two ends of the arc Start .. Start +
/// Sweep of that ellipse; the centre when the tangents are parallel.
void ArcTangentApex(double CX, double CY, double Radius, double Flatness, double Tilt, double Start,
                    double Sweep, double& X, double& Y);

/// Meeting point of the lines through segment A (X1,Y1)-(X2,Y2) and segment B
/// (X3,Y3)-(X4,Y4): 0 when parallel (X, Y untouched), 1 when it lies on both
/// segments, 2 when it lies outside one of them.
int IntersectSegments(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                      double Y4, double& X, double& Y);

// Bounding box of a drawing. Each of the two routines ends by holding every
// minimum at or above -1e8 and every maximum at or below 1e8; a minimum is
// never bounded from above nor a maximum from below.

/// Starts the box at (X, Y).
void ExtentsStart(double& MinX, double& MinY, double& MaxX, double& MaxY, double X, double Y);
/// Widens the box to hold (X, Y).
void ExtentsAdd(double& MinX, double& MinY, double& MaxX, double& MaxY, double X, double Y);

}  // namespace jww
