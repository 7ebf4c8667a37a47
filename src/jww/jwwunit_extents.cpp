// The drawing's bounding box: every top-level entity and every block
// definition as the block tree places it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "jww/Func_.h"
#include "jww/UnitGval.h"
#include "jww/graph_f.h"
#include "jww/jwwunit.h"

namespace jww {

namespace {

constexpr double kPi = std::numbers::pi;

// Where points go: straight into the box, or first through a node's placement.
struct TExtentSink {
  const TEntJwwBlockTree* Node = nullptr;

  void Add(double X, double Y) const {
    if (Node == nullptr) {
      ExtentsAdd(ExtentMinX, ExtentMinY, ExtentMaxX, ExtentMaxY, X, Y);
    } else {
      ExtentsAddTransformed(ExtentMinX, ExtentMinY, ExtentMaxX, ExtentMaxY, X, Y, Node->OriginX,
                            Node->OriginY, Node->M11, Node->M12, Node->M21, Node->M22);
    }
  }
};

// Records of an array that can be walked: its count, never past the array.
template <class T>
size_t Walkable(const std::vector<T>& Records, int32_t Count) {
  return Count <= 0 ? 0 : std::min(Records.size(), static_cast<size_t>(Count));
}

void AddEllipsePoint(const TExtentSink& Sink, double CX, double CY, double Radius, double Flatness,
                     double Tilt, double T) {
  double x = 0.0;
  double y = 0.0;
  EllipsePoint(CX, CY, Radius, Flatness, Tilt, T, x, y);
  Sink.Add(x, y);
}

// The ends of the ellipse's two axes, at 0, 90, 180 and 270 degrees.
constexpr double kAxisDegrees[4] = {0.0, 90.0, 180.0, 270.0};
constexpr double kAxisRadians[4] = {0.0, kPi / 2, kPi, 3 * kPi / 2};

void AddAxisPoints(const TExtentSink& Sink, double CX, double CY, double Radius, double Flatness,
                   double Tilt) {
  for (double t : kAxisRadians) AddEllipsePoint(Sink, CX, CY, Radius, Flatness, Tilt, t);
}

// A whole ellipse gives its axis ends; an arc its two ends and the axis ends
// its sweep passes.
void AddArc(const TExtentSink& Sink, const TEntJwwArc& A) {
  if (A.FullCircle != 0) {
    AddAxisPoints(Sink, A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle);
    return;
  }
  AddEllipsePoint(Sink, A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle, A.StartAngle);
  AddEllipsePoint(Sink, A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle,
                  A.StartAngle + A.ArcAngle);

  double s = A.StartAngle * 180.0 / kPi;
  double d = A.ArcAngle * 180.0 / kPi;
  if (d < 0) {
    s += d;
    d = -d;
  }
  // A damaged angle has no sweep to test: its ends are all it gives.
  if (!std::isfinite(s) || !std::isfinite(d)) return;
  // A remainder, not repeated steps of 360: a huge angle must not take forever.
  s = std::fmod(s, 360.0);
  if (s < 0) s += 360.0;
  if (s >= 360.0) s -= 360.0;  // a tiny negative start rounds up to 360
  for (int k = 0; k < 4; ++k) {
    double offset = kAxisDegrees[k] - s;
    if (offset < 0) offset += 360.0;
    if (offset <= d)
      AddEllipsePoint(Sink, A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle, kAxisRadians[k]);
  }
}

void AddLine(const TExtentSink& Sink, const TEntJwwLine& L) {
  Sink.Add(L.StartX, L.StartY);
  Sink.Add(L.EndX, L.EndY);
}

// A text that places an image: "^@BM" + file name + "," + width [+ "," +
// height]; the image's far corner lies at the start plus its size.
void AddImageCorner(const TExtentSink& Sink, const TEntJwwText& T) {
  const std::string_view text = T.Text.View();
  if (text.substr(0, 4) != "^@BM") return;
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return;
  const std::string_view rest = text.substr(comma + 1);
  const size_t second = rest.find(',');
  double w = 0.0;
  double h = 0.0;
  if (second != std::string_view::npos) {
    w = StrToFloatZero(rest.substr(0, second));
    h = StrToFloatZero(rest.substr(second + 1));
  } else {
    w = h = StrToFloatZero(rest);
  }
  Sink.Add(T.StartX + w, T.StartY + h);
}

void AddText(const TExtentSink& Sink, const TEntJwwText& T, bool TopLevel) {
  Sink.Add(T.StartX, T.StartY);
  Sink.Add(T.EndX, T.EndY);
  if (TopLevel) AddImageCorner(Sink, T);
}

void AddDimension(const TExtentSink& Sink, const TEntJwwDimension& D) {
  AddLine(Sink, D.DimLine);
  Sink.Add(D.DimText.StartX, D.DimText.StartY);
  Sink.Add(D.DimText.EndX, D.DimText.EndY);
  if (D.SxfMode != 0) {
    AddLine(Sink, D.SxfLine1);
    AddLine(Sink, D.SxfLine2);
  }
}

// A round solid stores centre, radius, flatness and tilt in its corner
// fields; all four axis ends count, whatever part of it is filled.
void AddSolid(const TExtentSink& Sink, const TEntJwwSolid& S) {
  if (S.PenStyle <= 100) {
    Sink.Add(S.X1, S.Y1);
    Sink.Add(S.X2, S.Y2);
    Sink.Add(S.X3, S.Y3);
    Sink.Add(S.X4, S.Y4);
    return;
  }
  Sink.Add(S.X1, S.Y1);
  AddAxisPoints(Sink, S.X1, S.Y1, S.X2, S.Y2, S.X3);
}

// The drawing and a block definition hold their entities under the same names.
template <class TOwner>
void AddEntities(const TExtentSink& Sink, const TOwner& O, bool TopLevel) {
  for (size_t i = 0; i < Walkable(O.Lines, O.LineCount); ++i) AddLine(Sink, O.Lines[i]);
  for (size_t i = 0; i < Walkable(O.Arcs, O.ArcCount); ++i) AddArc(Sink, O.Arcs[i]);
  for (size_t i = 0; i < Walkable(O.Points, O.PointCount); ++i) Sink.Add(O.Points[i].X, O.Points[i].Y);
  for (size_t i = 0; i < Walkable(O.Texts, O.TextCount); ++i) AddText(Sink, O.Texts[i], TopLevel);
  for (size_t i = 0; i < Walkable(O.Dimensions, O.DimensionCount); ++i) AddDimension(Sink, O.Dimensions[i]);
  for (size_t i = 0; i < Walkable(O.Solids, O.SolidCount); ++i) AddSolid(Sink, O.Solids[i]);
}

void StartAt(double X, double Y) { ExtentsStart(ExtentMinX, ExtentMinY, ExtentMaxX, ExtentMaxY, X, Y); }

// The box starts at the first record of the first kind that has one, in kind
// order; with no entity at all the box keeps what it held.
void StartBox(const TJwwData& D) {
  if (Walkable(D.Lines, D.LineCount) > 0) return StartAt(D.Lines[0].StartX, D.Lines[0].StartY);
  if (Walkable(D.Arcs, D.ArcCount) > 0) return StartAt(D.Arcs[0].CenterX, D.Arcs[0].CenterY);
  if (Walkable(D.Points, D.PointCount) > 0) return StartAt(D.Points[0].X, D.Points[0].Y);
  if (Walkable(D.Texts, D.TextCount) > 0) return StartAt(D.Texts[0].StartX, D.Texts[0].StartY);
  if (Walkable(D.Dimensions, D.DimensionCount) > 0)
    return StartAt(D.Dimensions[0].DimLine.StartX, D.Dimensions[0].DimLine.StartY);
  if (Walkable(D.Solids, D.SolidCount) > 0) return StartAt(D.Solids[0].X1, D.Solids[0].Y1);
  if (Walkable(D.BlockInserts, D.BlockInsertCount) > 0)
    return StartAt(D.BlockInserts[0].X, D.BlockInserts[0].Y);
}

}  // namespace

void TJwwData::ComputeExtents() {
  StartBox(*this);
  AddEntities(TExtentSink{}, *this, true);
  // Every insert reached has a node that maps its definition straight into
  // the drawing, nested ones included; a definition's own inserts are nodes too.
  for (size_t n = 0; n < Walkable(BlockTree, BlockTreeCount); ++n) {
    const TEntJwwBlockTree& node = BlockTree[n];
    if (node.DefIndex < 0 || static_cast<size_t>(node.DefIndex) >= BlockDefs.size()) continue;
    AddEntities(TExtentSink{&node}, BlockDefs[node.DefIndex], false);
  }
  DrawingMinX = ExtentMinX;
  DrawingMinY = ExtentMinY;
  DrawingMaxX = ExtentMaxX;
  DrawingMaxY = ExtentMaxY;
}

}  // namespace jww
