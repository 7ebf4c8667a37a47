// The rule whether an entity of a drawing reaches a frame and so belongs to
// its output: what stands apart from every frame (left out of every output at
// once, or in every one), the layer filter of a name, and each kind's test
// figure with the inside test on it. The one-pass assignment boxes the same
// figures, and the tests' plain extraction, which the pass must equal, takes
// the same standing and verdict for every entity of every output, so it is
// kept inline, in this header of the separator's own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "frames/SheetFrames.h"
#include "jww/Clipping.h"
#include "jww/Drawing.h"
#include "jww/Geometry.h"
#include "jww/NameRules.h"
#include "separator/FrameNames.h"

namespace separator::reach {

using frames::TFrameRect;
using jww::TEntJwwOrderItem;
using jww::TJwwData;

// The doubles nearest to pi/2, pi and 3 pi/2.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
constexpr double kThreeHalfPi = 4.71238898038468985769;

// Two solid corners this close count as one.
constexpr double kCornerTolerance = 1e-14;

struct TPt {
  double X, Y;
};

inline bool PointInside(const TFrameRect& R, double X, double Y) {
  return jww::ClipPoint(X, Y, R.XMin, R.YMin, R.XMax, R.YMax) == 0;
}

inline bool SegmentReaches(const TFrameRect& R, const TPt& A, const TPt& B) {
  const int c = jww::ClipSegment(A.X, A.Y, B.X, B.Y, R.XMin, R.YMin, R.XMax, R.YMax);
  return c == 0 || c == 1;
}

// The segments P0-P1, P1-P2, ... and, when Closed, the last point back to P0.
inline bool ChainReaches(const TFrameRect& R, const TPt* Pts, int Count, bool Closed) {
  for (int i = 0; i + 1 < Count; ++i) {
    if (SegmentReaches(R, Pts[i], Pts[i + 1])) return true;
  }
  return Closed && Count > 2 && SegmentReaches(R, Pts[Count - 1], Pts[0]);
}

inline TPt OnEllipse(double CX, double CY, double Radius, double Flatness, double Tilt, double T) {
  TPt p;
  jww::EllipsePoint(CX, CY, Radius, Flatness, Tilt, T, p.X, p.Y);
  return p;
}

// The test figure of an entity: the points the inside test tries, a lone
// point by itself, else the segments between them in order, with the one
// back to the first when closed. Every segment it tries lies in the box of
// its points.
struct TFigure {
  enum TShape : uint8_t { Point, Open, Closed };
  TShape Shape = Point;
  int Count = 0;
  TPt P[5];
};

inline bool FigureReaches(const TFrameRect& R, const TFigure& F) {
  if (F.Shape == TFigure::Point) return PointInside(R, F.P[0].X, F.P[0].Y);
  return ChainReaches(R, F.P, F.Count, F.Shape == TFigure::Closed);
}

inline TFigure SegmentFigure(double X1, double Y1, double X2, double Y2) {
  return TFigure{TFigure::Open, 2, {{X1, Y1}, {X2, Y2}}};
}

inline TFigure PointFigure(double X, double Y) { return TFigure{TFigure::Point, 1, {{X, Y}}}; }

// Four points of the ellipse a quarter turn apart, or three of the arc from
// Start over Sweep (start, middle, end), closed into a triangle.
inline TFigure EllipseFigure(double CX, double CY, double Radius, double Flatness, double Tilt) {
  auto at = [&](double t) { return OnEllipse(CX, CY, Radius, Flatness, Tilt, t); };
  return TFigure{TFigure::Closed, 4, {at(0), at(kHalfPi), at(kPi), at(kThreeHalfPi)}};
}

inline TFigure ArcFigure(double CX, double CY, double Radius, double Flatness, double Tilt, double Start,
                         double Sweep) {
  auto at = [&](double t) { return OnEllipse(CX, CY, Radius, Flatness, Tilt, t); };
  return TFigure{TFigure::Closed, 3, {at(Start), at(Start + Sweep / 2), at(Start + Sweep)}};
}

inline TFigure FigureOf(const jww::TEntJwwLine& L) { return SegmentFigure(L.StartX, L.StartY, L.EndX, L.EndY); }

inline TFigure FigureOf(const jww::TEntJwwArc& A) {
  if (A.FullCircle == 1) return EllipseFigure(A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle);
  return ArcFigure(A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle, A.StartAngle, A.ArcAngle);
}

inline TFigure FigureOf(const jww::TEntJwwPoint& P) { return PointFigure(P.X, P.Y); }

inline TFigure FigureOf(const jww::TEntJwwText& T) { return SegmentFigure(T.StartX, T.StartY, T.EndX, T.EndY); }

// A dimension by its line alone.
inline TFigure FigureOf(const jww::TEntJwwDimension& M) { return FigureOf(M.DimLine); }

inline TFigure FigureOf(const jww::TEntJwwBlockInsert& B) { return PointFigure(B.X, B.Y); }

inline TFigure RoundSolidFigure(const jww::TEntJwwSolid& S) {
  // Centre, radius, flatness, tilt, start angle, sweep and kind number.
  const double start = S.Y3;
  const double sweep = S.X4;
  const double n = std::trunc(S.Y4);
  if (S.PenStyle == 111) {
    return n != 0 ? EllipseFigure(S.X1, S.Y1, S.X2, S.Y2, S.X3) : ArcFigure(S.X1, S.Y1, S.X2, S.Y2, S.X3, start, sweep);
  }
  if (S.PenStyle == 101) {
    if (n == 100) return EllipseFigure(S.X1, S.Y1, S.X2, S.Y2, S.X3);
    TFigure f = ArcFigure(S.X1, S.Y1, S.X2, S.Y2, S.X3, start, sweep);
    if (n == 5) return f;
    // A sector closes through the centre, any other kind through the apex of
    // the tangents at the arc's ends.
    f.P[3] = {S.X1, S.Y1};
    if (n != 0) jww::ArcTangentApex(S.X1, S.Y1, S.X2, S.Y2, S.X3, start, sweep, f.P[3].X, f.P[3].Y);
    f.Count = 4;
    return f;
  }
  auto at = [&](double t) { return OnEllipse(S.X1, S.Y1, S.X2, S.Y2, S.X3, t); };
  return TFigure{TFigure::Open, 5,
                 {at(start), at(start + sweep / 4), at(start + sweep / 2), at(start + 3 * sweep / 4),
                  at(start + sweep)}};
}

inline TFigure FigureOf(const jww::TEntJwwSolid& S) {
  if (jww::IsRoundSolid(S)) return RoundSolidFigure(S);
  const TPt p[] = {{S.X1, S.Y1}, {S.X2, S.Y2}, {S.X3, S.Y3}, {S.X4, S.Y4}};
  auto same = [](const TPt& A, const TPt& B) {
    return std::fabs(A.X - B.X) < kCornerTolerance && std::fabs(A.Y - B.Y) < kCornerTolerance;
  };
  // Corner 3 on corner 2: a segment; corner 4 on corner 3: a triangle.
  if (same(p[1], p[2])) return TFigure{TFigure::Open, 2, {p[0], p[1]}};
  if (same(p[3], p[2])) return TFigure{TFigure::Closed, 3, {p[0], p[1], p[2]}};
  return TFigure{TFigure::Closed, 4, {p[0], p[1], p[2], p[3]}};
}

// The layer filter of one name: the name text's layer group and the layer
// digits listed after its layer mark.
struct TLayerFilter {
  bool Applies = false;
  int32_t Group = -1;
  std::string Layers;

  bool Passes(const jww::TEntJwwBase& B) const {
    if (B.LayerGroup != Group) return false;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(B.Layer));
    return jww::MbcsPos(hex, Layers) > 0;
  }
  // Whether the filter leaves a record out: by its own layer, a dimension
  // only when neither its line's nor its text's passes.
  bool LeavesOut(const jww::TEntJwwBase& B) const { return Applies && !Passes(B); }
  bool LeavesOut(const jww::TEntJwwDimension& M) const {
    return Applies && !Passes(M.DimLine) && !Passes(M.DimText);
  }
};

inline TLayerFilter FilterOf(const TZumenWakuField& Frame, int32_t NameIndex) {
  TLayerFilter filter;
  if (NameIndex >= 0 && NameIndex < TZumenWakuField::MaxNames) {
    filter.Group = Frame.NameGroups[NameIndex];
    filter.Layers = Frame.NameLayers[NameIndex];
    filter.Applies = !filter.Layers.empty() && filter.Group != -1;
  }
  return filter;
}

inline size_t OrderLength(const TJwwData& D) {
  return jww::CountedLength(D.Header.EntityCount, D.EntityOrder.size());
}

// What an order entry is before any frame is looked at: naming no record
// (neither moved nor counted), left out of every output (a line of the frame
// attributes, a text of the form of a name text), in every output (an
// auxiliary line, from FirstAuxiliary on), or tried against each frame.
enum class TStanding : uint8_t { NoRecord, LeftOutAlways, InEvery, Tried };

inline TStanding StandingOf(const TJwwData& D, const TEntJwwOrderItem& Item, int32_t FirstAuxiliary) {
  TStanding standing = TStanding::NoRecord;
  jww::VisitRecord(D, Item, [&](const auto& Record) {
    using TRecord = std::remove_cvref_t<decltype(Record)>;
    standing = TStanding::Tried;
    if constexpr (std::is_same_v<TRecord, jww::TEntJwwLine>) {
      if (frames::HasFrameAttributes(Record.PenColor, Record.PenStyle, Record.PenWidth))
        standing = TStanding::LeftOutAlways;
      else if (Item.Index >= FirstAuxiliary)
        standing = TStanding::InEvery;
    } else if constexpr (std::is_same_v<TRecord, jww::TEntJwwText>) {
      if (IsNameText(Record)) standing = TStanding::LeftOutAlways;
    }
  });
  return standing;
}

enum class TVerdict { Selected, LeftOut, PassedOver };

// The verdict of one output on an entry that is tried: left out off the
// name's layers or when its test figure misses the frame.
inline TVerdict Try(const TJwwData& D, const TEntJwwOrderItem& Item, const TFrameRect& R,
                    const TLayerFilter& Filter) {
  TVerdict verdict = TVerdict::PassedOver;
  jww::VisitRecord(D, Item, [&](const auto& Record) {
    verdict = !Filter.LeavesOut(Record) && FigureReaches(R, FigureOf(Record)) ? TVerdict::Selected
                                                                             : TVerdict::LeftOut;
  });
  return verdict;
}

// The test figure of an entry that names a record.
inline TFigure FigureOf(const TJwwData& D, const TEntJwwOrderItem& Item) {
  TFigure figure;
  jww::VisitRecord(D, Item, [&](const auto& Record) { figure = FigureOf(Record); });
  return figure;
}

// The layer filter's verdict alone, as Try applies it.
inline bool LeftOffLayers(const TJwwData& D, const TEntJwwOrderItem& Item, const TLayerFilter& Filter) {
  if (!Filter.Applies) return false;
  bool out = false;
  jww::VisitRecord(D, Item, [&](const auto& Record) { out = Filter.LeavesOut(Record); });
  return out;
}

}  // namespace separator::reach
