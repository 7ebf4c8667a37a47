// The rule whether an entity of a drawing reaches a frame and so belongs to
// its output: what is left out of every output at once, the layer filter of a
// name, the inside test of each kind's test figure, and the points whose box
// holds that figure. Both the one-pass assignment and the plain extraction run
// it for every entity of every output, so it is kept inline, in this header
// of the separator's own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "frames/SheetFrames.h"
#include "jww/Clipping.h"
#include "jww/Drawing.h"
#include "jww/Geometry.h"
#include "jww/NameRules.h"
#include "separator/FrameNames.h"

namespace separator::reach {

using jww::TEntJwwOrderItem;
using jww::TJwwData;

// The doubles nearest to pi/2, pi and 3 pi/2.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
constexpr double kThreeHalfPi = 4.71238898038468985769;

// Two solid corners this close count as one.
constexpr double kCornerTolerance = 1e-14;

struct TRect {
  double XMin, YMin, XMax, YMax;
};

struct TPt {
  double X, Y;
};

inline bool PointInside(const TRect& R, double X, double Y) {
  return jww::ClipPoint(X, Y, R.XMin, R.YMin, R.XMax, R.YMax) == 0;
}

inline bool SegmentReaches(const TRect& R, const TPt& A, const TPt& B) {
  const int c = jww::ClipSegment(A.X, A.Y, B.X, B.Y, R.XMin, R.YMin, R.XMax, R.YMax);
  return c == 0 || c == 1;
}

// The segments P0-P1, P1-P2, ... and, when Closed, the last point back to P0.
inline bool ChainReaches(const TRect& R, const TPt* Pts, int Count, bool Closed) {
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

inline bool ArcReaches(const TRect& R, const jww::TEntJwwArc& A) {
  auto at = [&](double t) {
    return OnEllipse(A.CenterX, A.CenterY, A.Radius, A.Flatness, A.TiltAngle, t);
  };
  if (A.FullCircle == 1) {
    const TPt p[] = {at(0), at(kHalfPi), at(kPi), at(kThreeHalfPi)};
    return ChainReaches(R, p, 4, true);
  }
  const TPt p[] = {at(A.StartAngle), at(A.StartAngle + A.ArcAngle / 2),
                   at(A.StartAngle + A.ArcAngle)};
  return ChainReaches(R, p, 3, true);
}

inline bool RoundSolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
  // Centre, radius, flatness, tilt, start angle, sweep and kind number.
  const double start = S.Y3;
  const double sweep = S.X4;
  const double n = std::trunc(S.Y4);
  auto at = [&](double t) { return OnEllipse(S.X1, S.Y1, S.X2, S.Y2, S.X3, t); };
  const TPt whole[] = {at(0), at(kHalfPi), at(kPi), at(kThreeHalfPi)};
  const TPt arc[] = {at(start), at(start + sweep / 2), at(start + sweep)};

  if (S.PenStyle == 111) {
    return n != 0 ? ChainReaches(R, whole, 4, true) : ChainReaches(R, arc, 3, true);
  }
  if (S.PenStyle == 101) {
    if (n == 100) return ChainReaches(R, whole, 4, true);
    if (n == 5) return ChainReaches(R, arc, 3, true);
    TPt fourth{S.X1, S.Y1};  // a sector closes through the centre
    if (n != 0) {
      jww::ArcTangentApex(S.X1, S.Y1, S.X2, S.Y2, S.X3, start, sweep, fourth.X, fourth.Y);
    }
    const TPt p[] = {arc[0], arc[1], arc[2], fourth};
    return ChainReaches(R, p, 4, true);
  }
  const TPt p[] = {at(start), at(start + sweep / 4), at(start + sweep / 2),
                   at(start + 3 * sweep / 4), at(start + sweep)};
  return ChainReaches(R, p, 5, false);
}

inline bool PolygonSolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
  const TPt p[] = {{S.X1, S.Y1}, {S.X2, S.Y2}, {S.X3, S.Y3}, {S.X4, S.Y4}};
  auto same = [](const TPt& A, const TPt& B) {
    return std::fabs(A.X - B.X) < kCornerTolerance && std::fabs(A.Y - B.Y) < kCornerTolerance;
  };
  if (same(p[1], p[2])) return ChainReaches(R, p, 2, false);
  if (same(p[3], p[2])) return ChainReaches(R, p, 3, true);
  return ChainReaches(R, p, 4, true);
}

inline bool SolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
  return jww::IsRoundSolid(S) ? RoundSolidReaches(R, S) : PolygonSolidReaches(R, S);
}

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
};

inline size_t OrderLength(const TJwwData& D) {
  return std::min(static_cast<size_t>(std::max(D.Header.EntityCount, 0)), D.EntityOrder.size());
}

inline bool IsFrameLine(const jww::TEntJwwLine& L) {
  return frames::HasFrameAttributes(L.PenColor, L.PenStyle, L.PenWidth);
}

enum class TVerdict { Selected, LeftOut, PassedOver };

// Screened: the entity is known to be neither a frame-attribute line nor a
// name text, the two kinds left out at once.
inline TVerdict Judge(const TJwwData& D, const TEntJwwOrderItem& Item, const TRect& R,
               const TLayerFilter& Filter, int32_t FirstAuxiliary, bool Screened = false) {
  auto filtered = [&](const jww::TEntJwwBase& B) { return Filter.Applies && !Filter.Passes(B); };
  auto verdict = [](bool Inside) { return Inside ? TVerdict::Selected : TVerdict::LeftOut; };
  const int32_t i = Item.Index;
  auto valid = [i](const auto& Array) { return i >= 0 && static_cast<size_t>(i) < Array.size(); };

  switch (Item.Kind) {
    case jww::kKindLine: {
      if (!valid(D.Lines)) break;
      const auto& l = D.Lines[i];
      if (IsFrameLine(l)) return TVerdict::LeftOut;
      if (i >= FirstAuxiliary) return TVerdict::Selected;
      if (filtered(l)) return TVerdict::LeftOut;
      return verdict(SegmentReaches(R, {l.StartX, l.StartY}, {l.EndX, l.EndY}));
    }
    case jww::kKindArc: {
      if (!valid(D.Arcs)) break;
      const auto& a = D.Arcs[i];
      if (filtered(a)) return TVerdict::LeftOut;
      return verdict(ArcReaches(R, a));
    }
    case jww::kKindPoint: {
      if (!valid(D.Points)) break;
      const auto& p = D.Points[i];
      if (filtered(p)) return TVerdict::LeftOut;
      return verdict(PointInside(R, p.X, p.Y));
    }
    case jww::kKindText: {
      if (!valid(D.Texts)) break;
      const auto& t = D.Texts[i];
      if (!Screened && IsNameText(t)) return TVerdict::LeftOut;
      if (filtered(t)) return TVerdict::LeftOut;
      return verdict(SegmentReaches(R, {t.StartX, t.StartY}, {t.EndX, t.EndY}));
    }
    case jww::kKindDimension: {
      if (!valid(D.Dimensions)) break;
      const auto& m = D.Dimensions[i];
      if (filtered(m.DimLine) && filtered(m.DimText)) return TVerdict::LeftOut;
      const auto& l = m.DimLine;
      return verdict(SegmentReaches(R, {l.StartX, l.StartY}, {l.EndX, l.EndY}));
    }
    case jww::kKindSolid: {
      if (!valid(D.Solids)) break;
      const auto& s = D.Solids[i];
      if (filtered(s)) return TVerdict::LeftOut;
      return verdict(SolidReaches(R, s));
    }
    case jww::kKindBlockInsert: {
      if (!valid(D.BlockInserts)) break;
      const auto& b = D.BlockInserts[i];
      if (filtered(b)) return TVerdict::LeftOut;
      return verdict(PointInside(R, b.X, b.Y));
    }
    default:
      break;
  }
  // An entry that points at no record is neither moved nor counted.
  return TVerdict::PassedOver;
}

// The points of an entity's test figure, as the inside test computes them:
// every segment it tries lies in their box. Up to six points.
inline int FigurePoints(const TJwwData& D, const TEntJwwOrderItem& Item, TPt* P) {
  const size_t i = static_cast<size_t>(Item.Index);
  switch (Item.Kind) {
    case jww::kKindLine: {
      const auto& l = D.Lines[i];
      P[0] = {l.StartX, l.StartY};
      P[1] = {l.EndX, l.EndY};
      return 2;
    }
    case jww::kKindArc: {
      const auto& a = D.Arcs[i];
      auto at = [&](double t) {
        return OnEllipse(a.CenterX, a.CenterY, a.Radius, a.Flatness, a.TiltAngle, t);
      };
      if (a.FullCircle == 1) {
        P[0] = at(0), P[1] = at(kHalfPi), P[2] = at(kPi), P[3] = at(kThreeHalfPi);
        return 4;
      }
      P[0] = at(a.StartAngle), P[1] = at(a.StartAngle + a.ArcAngle / 2), P[2] = at(a.StartAngle + a.ArcAngle);
      return 3;
    }
    case jww::kKindPoint:
      P[0] = {D.Points[i].X, D.Points[i].Y};
      return 1;
    case jww::kKindText: {
      const auto& t = D.Texts[i];
      P[0] = {t.StartX, t.StartY};
      P[1] = {t.EndX, t.EndY};
      return 2;
    }
    case jww::kKindDimension: {
      const auto& l = D.Dimensions[i].DimLine;
      P[0] = {l.StartX, l.StartY};
      P[1] = {l.EndX, l.EndY};
      return 2;
    }
    case jww::kKindSolid: {
      const auto& s = D.Solids[i];
      if (!jww::IsRoundSolid(s)) {
        P[0] = {s.X1, s.Y1}, P[1] = {s.X2, s.Y2}, P[2] = {s.X3, s.Y3}, P[3] = {s.X4, s.Y4};
        return 4;
      }
      const double start = s.Y3;
      const double sweep = s.X4;
      const double n = std::trunc(s.Y4);
      auto at = [&](double t) { return OnEllipse(s.X1, s.Y1, s.X2, s.Y2, s.X3, t); };
      auto whole = [&] {
        P[0] = at(0), P[1] = at(kHalfPi), P[2] = at(kPi), P[3] = at(kThreeHalfPi);
        return 4;
      };
      auto arc = [&] {
        P[0] = at(start), P[1] = at(start + sweep / 2), P[2] = at(start + sweep);
        return 3;
      };
      if (s.PenStyle == 111) return n != 0 ? whole() : arc();
      if (s.PenStyle == 101) {
        if (n == 100) return whole();
        arc();
        P[3] = {s.X1, s.Y1};
        if (n != 0 && n != 5) jww::ArcTangentApex(s.X1, s.Y1, s.X2, s.Y2, s.X3, start, sweep, P[3].X, P[3].Y);
        return 4;
      }
      P[0] = at(start), P[1] = at(start + sweep / 4), P[2] = at(start + sweep / 2);
      P[3] = at(start + 3 * sweep / 4), P[4] = at(start + sweep);
      return 5;
    }
    default: {
      const auto& b = D.BlockInserts[i];
      P[0] = {b.X, b.Y};
      return 1;
    }
  }
}

// The layer filter's verdict alone, as Judge applies it.
inline bool FilteredOut(const TJwwData& D, const TEntJwwOrderItem& Item, const TLayerFilter& Filter) {
  if (!Filter.Applies) return false;
  const size_t i = static_cast<size_t>(Item.Index);
  switch (Item.Kind) {
    case jww::kKindLine: return !Filter.Passes(D.Lines[i]);
    case jww::kKindArc: return !Filter.Passes(D.Arcs[i]);
    case jww::kKindPoint: return !Filter.Passes(D.Points[i]);
    case jww::kKindText: return !Filter.Passes(D.Texts[i]);
    case jww::kKindDimension:
      return !Filter.Passes(D.Dimensions[i].DimLine) && !Filter.Passes(D.Dimensions[i].DimText);
    case jww::kKindSolid: return !Filter.Passes(D.Solids[i]);
    default: return !Filter.Passes(D.BlockInserts[i]);
  }
}

inline TLayerFilter FilterOf(const TZumenWakuField& Frame, int32_t NameIndex) {
  TLayerFilter filter;
  if (NameIndex >= 0 && NameIndex < TZumenWakuField::MaxNames) {
    filter.Group = Frame.NameGroups[NameIndex];
    filter.Layers = Frame.NameLayers[NameIndex];
    filter.Applies = !filter.Layers.empty() && filter.Group != -1;
  }
  return filter;
}

}  // namespace separator::reach
