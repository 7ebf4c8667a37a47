// Small drawings in memory for the separator's tests: each Add appends one
// record and its order entry and raises the counts as a load would.
#pragma once

#include <string_view>

#include "jww/jwwunit.h"
#include "frames/SheetFrames.h"

namespace separatortest {

using namespace jww;

template <typename T>
T& AddEntity(TJwwData& D, std::vector<T>& Array, int32_t& Count, int32_t Kind) {
  Array.emplace_back();
  D.EntityOrder.push_back({Kind, Count});
  ++Count;
  ++D.Header.EntityCount;
  return Array.back();
}

inline TEntJwwLine& AddLine(TJwwData& D, double X1, double Y1, double X2, double Y2) {
  auto& l = AddEntity(D, D.Lines, D.LineCount, kKindLine);
  l.PenStyle = 1;
  l.PenColor = 1;
  l.StartX = X1;
  l.StartY = Y1;
  l.EndX = X2;
  l.EndY = Y2;
  return l;
}

inline void AddFrameLines(TJwwData& D, double XMin, double YMin, double XMax, double YMax) {
  const double c[][4] = {{XMin, YMin, XMax, YMin},
                         {XMax, YMin, XMax, YMax},
                         {XMax, YMax, XMin, YMax},
                         {XMin, YMax, XMin, YMin}};
  for (const auto& s : c) {
    auto& l = AddLine(D, s[0], s[1], s[2], s[3]);
    l.PenColor = frames::FrameColor;
    l.PenStyle = frames::FrameLineType;
    l.PenWidth = frames::FrameLineWidth;
  }
}

inline TEntJwwText& AddText(TJwwData& D, double X, double Y, std::string_view S, int32_t Kind = 0,
                            uint16_t Color = 9) {
  auto& t = AddEntity(D, D.Texts, D.TextCount, kKindText);
  t.PenStyle = 1;
  t.PenColor = Color;
  t.TextKind = Kind;
  t.StartX = X;
  t.StartY = Y;
  t.EndX = X + 10;
  t.EndY = Y;
  t.Text = S;
  return t;
}

inline TEntJwwArc& AddArc(TJwwData& D, double CX, double CY, double R, double Start, double Sweep,
                          bool Full) {
  auto& a = AddEntity(D, D.Arcs, D.ArcCount, kKindArc);
  a.PenStyle = 1;
  a.PenColor = 1;
  a.CenterX = CX;
  a.CenterY = CY;
  a.Radius = R;
  a.Flatness = 1;
  a.StartAngle = Start;
  a.ArcAngle = Sweep;
  a.FullCircle = Full ? 1 : 0;
  return a;
}

inline TEntJwwPoint& AddPoint(TJwwData& D, double X, double Y) {
  auto& p = AddEntity(D, D.Points, D.PointCount, kKindPoint);
  p.PenStyle = 1;
  p.PenColor = 1;
  p.X = X;
  p.Y = Y;
  p.Scale = 1;
  return p;
}

inline TEntJwwSolid& AddSolid(TJwwData& D, uint8_t Style, double X1, double Y1, double X2,
                              double Y2, double X3, double Y3, double X4, double Y4) {
  auto& s = AddEntity(D, D.Solids, D.SolidCount, kKindSolid);
  s.PenStyle = Style;
  s.PenColor = 1;
  s.X1 = X1;
  s.Y1 = Y1;
  s.X2 = X2;
  s.Y2 = Y2;
  s.X3 = X3;
  s.Y3 = Y3;
  s.X4 = X4;
  s.Y4 = Y4;
  return s;
}

inline TEntJwwDimension& AddDimension(TJwwData& D, double X1, double Y1, double X2, double Y2,
                                      double TX, double TY) {
  auto& m = AddEntity(D, D.Dimensions, D.DimensionCount, kKindDimension);
  m.DimLine.StartX = X1;
  m.DimLine.StartY = Y1;
  m.DimLine.EndX = X2;
  m.DimLine.EndY = Y2;
  m.DimText.StartX = TX;
  m.DimText.StartY = TY;
  m.DimText.EndX = TX + 10;
  m.DimText.EndY = TY;
  return m;
}

inline TEntJwwBlockInsert& AddInsert(TJwwData& D, double X, double Y) {
  auto& b = AddEntity(D, D.BlockInserts, D.BlockInsertCount, kKindBlockInsert);
  b.X = X;
  b.Y = Y;
  b.ScaleX = b.ScaleY = 1;
  return b;
}

}  // namespace separatortest
