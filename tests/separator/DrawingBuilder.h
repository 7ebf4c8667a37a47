// Small drawings in memory for the separator's frame tests (FrameNames_test,
// ReferenceExtraction_test), no tests of its own: records of the shapes they
// need, each added through the shared builder as a load would add it; each
// returns the record as stored, to be changed further.
#pragma once

#include <string_view>

#include "EntityBuilder.h"
#include "jww/Drawing.h"

namespace separator {

inline jww::TEntJwwLine& AddLine(jww::TJwwData& D, double X1, double Y1, double X2, double Y2) {
  return jwwbuild::Add(D, jwwbuild::MakeLine(X1, Y1, X2, Y2));
}

inline jww::TEntJwwText& AddText(jww::TJwwData& D, double X, double Y, std::string_view S, int32_t Kind = 0,
                                 uint16_t Color = 9) {
  return jwwbuild::Add(D, jwwbuild::MakeText(X, Y, S, Color, Kind));
}

inline jww::TEntJwwArc& AddArc(jww::TJwwData& D, double CX, double CY, double R, double Start, double Sweep,
                               bool Full) {
  jww::TEntJwwArc a;
  static_cast<jww::TEntJwwBase&>(a) = jwwbuild::MakeBase(1, 1);
  a.CenterX = CX;
  a.CenterY = CY;
  a.Radius = R;
  a.Flatness = 1;
  a.StartAngle = Start;
  a.ArcAngle = Sweep;
  a.FullCircle = Full ? 1 : 0;
  return jwwbuild::Add(D, a);
}

inline jww::TEntJwwPoint& AddPoint(jww::TJwwData& D, double X, double Y) {
  jww::TEntJwwPoint p;
  static_cast<jww::TEntJwwBase&>(p) = jwwbuild::MakeBase(1, 1);
  p.X = X;
  p.Y = Y;
  p.Scale = 1;
  return jwwbuild::Add(D, p);
}

inline jww::TEntJwwSolid& AddSolid(jww::TJwwData& D, uint8_t Style, double X1, double Y1, double X2, double Y2,
                                   double X3, double Y3, double X4, double Y4) {
  jww::TEntJwwSolid s;
  static_cast<jww::TEntJwwBase&>(s) = jwwbuild::MakeBase(Style, 1);
  s.X1 = X1;
  s.Y1 = Y1;
  s.X2 = X2;
  s.Y2 = Y2;
  s.X3 = X3;
  s.Y3 = Y3;
  s.X4 = X4;
  s.Y4 = Y4;
  return jwwbuild::Add(D, s);
}

inline jww::TEntJwwDimension& AddDimension(jww::TJwwData& D, double X1, double Y1, double X2, double Y2, double TX,
                                           double TY) {
  jww::TEntJwwDimension m;
  m.DimLine.StartX = X1;
  m.DimLine.StartY = Y1;
  m.DimLine.EndX = X2;
  m.DimLine.EndY = Y2;
  m.DimText.StartX = TX;
  m.DimText.StartY = TY;
  m.DimText.EndX = TX + 10;
  m.DimText.EndY = TY;
  return jwwbuild::Add(D, m);
}

inline jww::TEntJwwBlockInsert& AddInsert(jww::TJwwData& D, double X, double Y) {
  jww::TEntJwwBlockInsert b;
  b.X = X;
  b.Y = Y;
  b.ScaleX = b.ScaleY = 1;
  return jwwbuild::Add(D, b);
}

}  // namespace separator
