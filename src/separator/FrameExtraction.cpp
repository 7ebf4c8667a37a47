#include "separator/FrameExtraction.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>

#include "jww/clipping.h"
#include "jww/graph_f.h"
#include "jww/NameRules.h"
#include "frames/SheetFrames.h"

namespace separator {

namespace {

using jww::TEntJwwOrderItem;
using jww::TJwwData;

// The doubles nearest to pi/2, pi and 3 pi/2.
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;
constexpr double kThreeHalfPi = 4.71238898038468985769;

// Solids of this line type or above are round.
constexpr int kRoundSolidStyle = 101;
// Two solid corners this close count as one.
constexpr double kCornerTolerance = 1e-14;
constexpr int kAuxiliaryLineCount = 4;

struct TRect {
  double XMin, YMin, XMax, YMax;
};

struct TPt {
  double X, Y;
};

bool PointInside(const TRect& R, double X, double Y) {
  return jww::ClipPoint(X, Y, R.XMin, R.YMin, R.XMax, R.YMax) == 0;
}

bool SegmentReaches(const TRect& R, const TPt& A, const TPt& B) {
  const int c = jww::ClipSegment(A.X, A.Y, B.X, B.Y, R.XMin, R.YMin, R.XMax, R.YMax);
  return c == 0 || c == 1;
}

// The segments P0-P1, P1-P2, ... and, when Closed, the last point back to P0.
bool ChainReaches(const TRect& R, const TPt* Pts, int Count, bool Closed) {
  for (int i = 0; i + 1 < Count; ++i) {
    if (SegmentReaches(R, Pts[i], Pts[i + 1])) return true;
  }
  return Closed && Count > 2 && SegmentReaches(R, Pts[Count - 1], Pts[0]);
}

TPt OnEllipse(double CX, double CY, double Radius, double Flatness, double Tilt, double T) {
  TPt p;
  jww::EllipsePoint(CX, CY, Radius, Flatness, Tilt, T, p.X, p.Y);
  return p;
}

bool ArcReaches(const TRect& R, const jww::TEntJwwArc& A) {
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

bool RoundSolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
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

bool PolygonSolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
  const TPt p[] = {{S.X1, S.Y1}, {S.X2, S.Y2}, {S.X3, S.Y3}, {S.X4, S.Y4}};
  auto same = [](const TPt& A, const TPt& B) {
    return std::fabs(A.X - B.X) < kCornerTolerance && std::fabs(A.Y - B.Y) < kCornerTolerance;
  };
  if (same(p[1], p[2])) return ChainReaches(R, p, 2, false);
  if (same(p[3], p[2])) return ChainReaches(R, p, 3, true);
  return ChainReaches(R, p, 4, true);
}

bool SolidReaches(const TRect& R, const jww::TEntJwwSolid& S) {
  return S.PenStyle >= kRoundSolidStyle ? RoundSolidReaches(R, S) : PolygonSolidReaches(R, S);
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

template <typename T>
T* Record(std::vector<T>& Array, int32_t Index) {
  return Index >= 0 && static_cast<size_t>(Index) < Array.size() ? &Array[Index] : nullptr;
}

size_t OrderLength(const TJwwData& D) {
  return std::min(static_cast<size_t>(std::max(D.Header.EntityCount, 0)), D.EntityOrder.size());
}

void Offset(double& X, double& Y, double DX, double DY) {
  X += DX;
  Y += DY;
}

// Adds (DX, DY) to the points of the entity that move with an output.
void MoveEntity(TJwwData& D, const TEntJwwOrderItem& Item, double DX, double DY) {
  switch (Item.Kind) {
    case jww::kKindLine:
      if (auto* l = Record(D.Lines, Item.Index)) {
        Offset(l->StartX, l->StartY, DX, DY);
        Offset(l->EndX, l->EndY, DX, DY);
      }
      break;
    case jww::kKindArc:
      if (auto* a = Record(D.Arcs, Item.Index)) Offset(a->CenterX, a->CenterY, DX, DY);
      break;
    case jww::kKindPoint:
      if (auto* p = Record(D.Points, Item.Index)) Offset(p->X, p->Y, DX, DY);
      break;
    case jww::kKindText:
      if (auto* t = Record(D.Texts, Item.Index)) {
        Offset(t->StartX, t->StartY, DX, DY);
        Offset(t->EndX, t->EndY, DX, DY);
      }
      break;
    case jww::kKindDimension:
      if (auto* m = Record(D.Dimensions, Item.Index)) {
        for (jww::TEntJwwLine* l : {&m->DimLine, &m->SxfLine1, &m->SxfLine2}) {
          Offset(l->StartX, l->StartY, DX, DY);
          Offset(l->EndX, l->EndY, DX, DY);
        }
        Offset(m->DimText.StartX, m->DimText.StartY, DX, DY);
        Offset(m->DimText.EndX, m->DimText.EndY, DX, DY);
        for (jww::TEntJwwPoint* p : {&m->SxfPoint1, &m->SxfPoint2, &m->SxfPoint3, &m->SxfPoint4})
          Offset(p->X, p->Y, DX, DY);
      }
      break;
    case jww::kKindSolid:
      if (auto* s = Record(D.Solids, Item.Index)) {
        Offset(s->X1, s->Y1, DX, DY);
        if (s->PenStyle < kRoundSolidStyle) {
          Offset(s->X2, s->Y2, DX, DY);
          Offset(s->X3, s->Y3, DX, DY);
          Offset(s->X4, s->Y4, DX, DY);
        }
      }
      break;
    case jww::kKindBlockInsert:
      if (auto* b = Record(D.BlockInserts, Item.Index)) Offset(b->X, b->Y, DX, DY);
      break;
    default:
      break;
  }
}

bool IsFrameLine(const jww::TEntJwwLine& L) {
  return L.PenColor == frames::FrameColor && L.PenStyle == frames::FrameLineType && L.PenWidth == frames::FrameLineWidth;
}

enum class TVerdict { Selected, LeftOut, PassedOver };

// Screened: the entity is known to be neither a frame-attribute line nor a
// name text, the two kinds left out at once.
TVerdict Judge(const TJwwData& D, const TEntJwwOrderItem& Item, const TRect& R,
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
int FigurePoints(const TJwwData& D, const TEntJwwOrderItem& Item, TPt* P) {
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
      if (s.PenStyle < kRoundSolidStyle) {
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

// The nearest floats at or beyond a double, so that a float box holds the
// double one. The step to the next float goes through the bits without a
// branch on the rounding, which falls either way at random: this runs four
// times for every boxed entity.
float FloatBelow(double V) {
  if (V > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
  if (V < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  const float f = static_cast<float>(V);
  const bool above = static_cast<double>(f) > V;
  if (f == 0) return above ? -std::numeric_limits<float>::denorm_min() : f;
  // Toward minus infinity: a smaller magnitude when positive, a larger one
  // when negative.
  const uint32_t bits = std::bit_cast<uint32_t>(f), step = above;
  return std::bit_cast<float>(bits + ((bits >> 31) != 0 ? step : 0u - step));
}

float FloatAbove(double V) {
  if (V > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (V < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
  const float f = static_cast<float>(V);
  const bool below = static_cast<double>(f) < V;
  if (f == 0) return below ? std::numeric_limits<float>::denorm_min() : f;
  const uint32_t bits = std::bit_cast<uint32_t>(f), step = below;
  return std::bit_cast<float>(bits + ((bits >> 31) != 0 ? 0u - step : step));
}

// Whether any segment or point inside Box can pass the inside test against the
// rectangle. A point passes only when it lies beyond XMin and before XMax (and
// so for y); a segment only when not both its ends lie on the outer side of
// one edge. So a box wholly on the outer side of an edge cannot pass, however
// the rectangle's bounds are ordered.
bool MayReach(const TFrameAssignment::TBox& B, double XMin, double YMin, double XMax, double YMax) {
  return B.XMax >= XMin && B.XMin <= XMax && B.YMax >= YMin && B.YMin <= YMax;
}

// Whether every point inside Box has the outcode 0 against the rectangle, as
// ClipPoint and ClipSegment compute it: then the entity's first segment (or
// its point) lies inside, and the inside test holds without trying it.
bool WhollyInside(const TFrameAssignment::TBox& B, const TRect& R) {
  constexpr double kBand = 1e-12;  // the clipping band
  return double{B.XMin} - R.XMin >= kBand && double{B.XMax} - R.XMax <= -kBand &&
         double{B.YMin} - R.YMin >= kBand && double{B.YMax} - R.YMax <= -kBand;
}

// The layer filter's verdict alone, as Judge applies it.
bool FilteredOut(const TJwwData& D, const TEntJwwOrderItem& Item, const TLayerFilter& Filter) {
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

bool IsFiniteFrame(const TZumenWakuField& F) {
  return std::isfinite(F.XMin) && std::isfinite(F.YMin) && std::isfinite(F.XMax) && std::isfinite(F.YMax);
}

void PlaceAuxiliaryLines(TJwwData& D, int32_t First, double CX, double CY, double W, double H, double Margin) {
  const double left = CX - W / 2 + Margin;
  const double bottom = CY - H / 2 + Margin;
  const double right = left + (W - 2 * Margin);
  const double top = bottom + (H - 2 * Margin);
  const TPt corners[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int k = 0; k < kAuxiliaryLineCount; ++k) {
    jww::TEntJwwLine& l = D.Lines[First + k];
    l.StartX = corners[k].X;
    l.StartY = corners[k].Y;
    l.EndX = corners[(k + 1) % 4].X;
    l.EndY = corners[(k + 1) % 4].Y;
  }
}

TLayerFilter FilterOf(const TZumenWakuField& Frame, int32_t NameIndex) {
  TLayerFilter filter;
  if (NameIndex >= 0 && NameIndex < TZumenWakuField::MaxNames) {
    filter.Group = Frame.NameGroups[NameIndex];
    filter.Layers = Frame.NameLayers[NameIndex];
    filter.Applies = !filter.Layers.empty() && filter.Group != -1;
  }
  return filter;
}

// An index entry takes at most this many grid cells; a wider one is tested
// against every frame, so that the cell lists stay a small multiple of the
// entity count.
constexpr int64_t kMaxCellsPerEntity = 4;
// The grid has about this many cells per frame, and never more than
// kMaxCells in all.
constexpr double kCellsPerFrame = 16;
constexpr double kMaxCells = 65536;
constexpr double kMaxCellsPerSide = 4096;
// An output's entries lie scattered over the per-entry arrays: each walk over
// them asks for the entry this many places ahead early.
constexpr size_t kAhead = 16;

}  // namespace

int32_t PaperSizeOf(double Width, double Height) {
  if (Width >= Height) {
    if (Width < 317) return PaperA4;
    if (Width < 440) return PaperA3;
    if (Width < 614) return PaperA2;
    if (Width < 861) return PaperA1;
    return PaperA0;
  }
  if (Height < 230) return PaperA4;
  if (Height < 317) return PaperA3;
  if (Height < 440) return PaperA2;
  if (Height < 614) return PaperA1;
  if (Height < 861) return PaperA0;
  return PaperOverA0;
}

void AppendAuxiliaryFrame(TJwwData& Drawing) {
  const int32_t first = std::max(Drawing.LineCount, 0);
  Drawing.Lines.resize(static_cast<size_t>(first) + kAuxiliaryLineCount);
  const int32_t entities = std::max(Drawing.Header.EntityCount, 0);
  Drawing.EntityOrder.resize(static_cast<size_t>(entities) + kAuxiliaryLineCount);
  for (int i = 0; i < kAuxiliaryLineCount; ++i) {
    jww::TEntJwwLine line;
    line.GroupNo = 0;
    line.PenStyle = 1;
    line.PenColor = frames::FrameColor;
    line.PenWidth = 0;
    line.Layer = 15;
    line.LayerGroup = 15;
    line.Flags = 0;
    Drawing.Lines[first + i] = line;
    Drawing.EntityOrder[entities + i] = TEntJwwOrderItem{jww::kKindLine, first + i};
  }
  Drawing.LineCount = first + kAuxiliaryLineCount;
  Drawing.Header.EntityCount = entities + kAuxiliaryLineCount;
}

void SaveIndex(const TJwwData& Drawing, std::vector<TEntJwwOrderItem>& SavedIndex) {
  const size_t n = OrderLength(Drawing);
  SavedIndex.assign(Drawing.EntityOrder.begin(), Drawing.EntityOrder.begin() + n);
}

void RestoreIndex(TJwwData& Drawing, const std::vector<TEntJwwOrderItem>& SavedIndex) {
  if (SavedIndex.empty()) return;
  const size_t n = std::min(OrderLength(Drawing), SavedIndex.size());
  std::copy_n(SavedIndex.begin(), n, Drawing.EntityOrder.begin());
}

namespace {

// The header of one output: the frame's paper size, no print origin, and the
// auxiliary frame on the frame inset by the margin; the frame's centre, which
// the output is moved to, in CX and CY.
void PrepareOutput(TJwwData& Drawing, const TZumenWakuField& Frame, bool Auxiliary, int32_t FirstAuxiliary,
                   double Margin, double& CX, double& CY) {
  CX = (Frame.XMin + Frame.XMax) / 2;
  CY = (Frame.YMin + Frame.YMax) / 2;
  const double w = std::fabs(Frame.XMax - Frame.XMin);
  const double h = std::fabs(Frame.YMax - Frame.YMin);
  Drawing.Header.PaperSize = PaperSizeOf(w, h);
  Drawing.Header.PrintOriginX = 0;
  Drawing.Header.PrintOriginY = 0;
  if (Auxiliary) PlaceAuxiliaryLines(Drawing, FirstAuxiliary, CX, CY, w, h, Margin);
}

}  // namespace

void ExtractFrame(TJwwData& Drawing, const TZumenWakuField& Frame, int32_t NameIndex,
                  bool DrawFFFrame, double Margin) {
  const TRect r{Frame.XMin, Frame.YMin, Frame.XMax, Frame.YMax};
  // Only the last four lines are the auxiliary frame, and only when it was
  // appended; a drawing with fewer lines has none.
  const bool auxiliary = DrawFFFrame && Drawing.LineCount >= kAuxiliaryLineCount &&
                         static_cast<size_t>(Drawing.LineCount) <= Drawing.Lines.size();
  const int32_t firstAuxiliary =
      auxiliary ? Drawing.LineCount - kAuxiliaryLineCount : std::max(Drawing.LineCount, 0);
  double cx, cy;
  PrepareOutput(Drawing, Frame, auxiliary, firstAuxiliary, Margin, cx, cy);
  const TLayerFilter filter = FilterOf(Frame, NameIndex);

  const size_t n = OrderLength(Drawing);
  for (size_t e = 0; e < n; ++e) {
    TEntJwwOrderItem& item = Drawing.EntityOrder[e];
    switch (Judge(Drawing, item, r, filter, firstAuxiliary)) {
      case TVerdict::Selected:
        MoveEntity(Drawing, item, -cx, -cy);
        break;
      case TVerdict::LeftOut:
        --*jww::KindCount(Drawing, item.Kind);
        item.Kind += jww::kKindLeftOut;
        break;
      case TVerdict::PassedOver:
        break;
    }
  }
}

void ShiftBack(TJwwData& Drawing, const TZumenWakuField& Frame) {
  const double cx = (Frame.XMin + Frame.XMax) / 2;
  const double cy = (Frame.YMin + Frame.YMax) / 2;
  const size_t n = OrderLength(Drawing);
  for (size_t e = 0; e < n; ++e) MoveEntity(Drawing, Drawing.EntityOrder[e], cx, cy);
}

// ---------------------------------------------------------------------------
// One assignment pass for all outputs of a drawing.

// Cells by multiplying with the inverse cell size: not the exact quotient,
// but monotonic in X, which is all the index needs (a box that reaches a
// frame then shares a cell with it).
int32_t TFrameAssignment::CellX(double X) const {
  if (GridW <= 1) return 0;
  const double t = (X - GridX0) * InvCellW;
  if (!(t > 0)) return 0;
  if (t >= GridW) return GridW - 1;
  return static_cast<int32_t>(t);
}

int32_t TFrameAssignment::CellY(double Y) const {
  if (GridH <= 1) return 0;
  const double t = (Y - GridY0) * InvCellH;
  if (!(t > 0)) return 0;
  if (t >= GridH) return GridH - 1;
  return static_cast<int32_t>(t);
}

bool TFrameAssignment::PlaceGrid(const std::vector<TZumenWakuField>& FrameList) {
  // The grid over the finite frames' bounds, sized to the frames.
  double fx0 = std::numeric_limits<double>::infinity(), fy0 = fx0, fx1 = -fx0, fy1 = -fx0;
  size_t finiteFrames = 0;
  for (const TZumenWakuField& f : FrameList) {
    if (!IsFiniteFrame(f)) continue;
    ++finiteFrames;
    fx0 = std::min({fx0, f.XMin, f.XMax}), fx1 = std::max({fx1, f.XMin, f.XMax});
    fy0 = std::min({fy0, f.YMin, f.YMax}), fy1 = std::max({fy1, f.YMin, f.YMax});
  }
  GridW = GridH = 1;
  GridX0 = GridY0 = 0;
  InvCellW = InvCellH = 1;
  CellStart.assign(2, 0);
  CellEntries.clear();
  if (finiteFrames == 0) return false;
  GridX0 = fx0;
  GridY0 = fy0;
  const double width = fx1 - fx0, height = fy1 - fy0;
  const double cells = std::min(kCellsPerFrame * static_cast<double>(finiteFrames), kMaxCells);
  auto side = [](double V) { return static_cast<int32_t>(std::clamp(std::ceil(V), 1.0, kMaxCellsPerSide)); };
  if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0) {
    const double aspect = width / height;
    GridW = side(std::sqrt(cells * aspect));
    GridH = side(std::sqrt(cells / aspect));
  } else if (std::isfinite(width) && width > 0) {
    GridW = side(cells);
  } else if (std::isfinite(height) && height > 0) {
    GridH = side(cells);
  }
  const double cellW = width / GridW, cellH = height / GridH;
  InvCellW = 1 / cellW;
  InvCellH = 1 / cellH;
  if (!(cellW > 0) || !std::isfinite(cellW) || !(InvCellW > 0) || !std::isfinite(InvCellW)) GridW = 1, InvCellW = 1;
  if (!(cellH > 0) || !std::isfinite(cellH) || !(InvCellH > 0) || !std::isfinite(InvCellH)) GridH = 1, InvCellH = 1;
  All = TBox{FloatBelow(fx0), FloatBelow(fy0), FloatAbove(fx1), FloatAbove(fy1)};
  CellStart.assign(static_cast<size_t>(GridW) * static_cast<size_t>(GridH) + 1, 0);
  return true;
}

void TFrameAssignment::Assign(TJwwData& Drawing, const std::vector<TZumenWakuField>& FrameList,
                              bool DrawFFFrame) {
  Frames = &FrameList;
  Selected.clear();
  Class.clear();
  // Without frames there is no output to prepare for.
  if (FrameList.empty()) return;
  HasAuxiliary = DrawFFFrame && Drawing.LineCount >= kAuxiliaryLineCount &&
                 static_cast<size_t>(Drawing.LineCount) <= Drawing.Lines.size();
  FirstAuxiliary = HasAuxiliary ? Drawing.LineCount - kAuxiliaryLineCount : std::max(Drawing.LineCount, 0);
  const bool gridded = PlaceGrid(FrameList);

  const size_t n = OrderLength(Drawing);
  Class.assign(n, Untouched);
  // Every entry's box and cell is written before it is read: no clearing.
  Boxes.reset(new TBox[n]);
  Cells.reset(new uint32_t[n]);
  Taken.assign(n / 64 + 1, 0);
  Always.clear();
  Wide.clear();
  Unmarked.clear();
  int64_t leftOut[jww::kKindBlockInsert + 1] = {};

  // One pass: each entry's class and box, and the count of its grid cells.
  for (size_t e = 0; e < n; ++e) {
    if (e + kAhead < n) {
      if (const void* p = jww::RecordOf(Drawing, Drawing.EntityOrder[e + kAhead])) __builtin_prefetch(p);
    }
    TEntJwwOrderItem& item = Drawing.EntityOrder[e];
    const int32_t i = item.Index;
    auto valid = [i](const auto& Array) { return i >= 0 && static_cast<size_t>(i) < Array.size(); };
    uint8_t c = Indexed;
    switch (item.Kind) {
      case jww::kKindLine:
        if (!valid(Drawing.Lines)) c = Untouched;
        else if (IsFrameLine(Drawing.Lines[i])) c = LeftOutAlways;
        else if (i >= FirstAuxiliary) c = Candidate;
        break;
      case jww::kKindArc: c = valid(Drawing.Arcs) ? Indexed : Untouched; break;
      case jww::kKindPoint: c = valid(Drawing.Points) ? Indexed : Untouched; break;
      case jww::kKindText:
        if (!valid(Drawing.Texts)) c = Untouched;
        else if (IsNameText(Drawing.Texts[i])) c = LeftOutAlways;
        break;
      case jww::kKindDimension: c = valid(Drawing.Dimensions) ? Indexed : Untouched; break;
      case jww::kKindSolid: c = valid(Drawing.Solids) ? Indexed : Untouched; break;
      case jww::kKindBlockInsert: c = valid(Drawing.BlockInserts) ? Indexed : Untouched; break;
      default: c = Untouched; break;
    }
    Cells[e] = kNoCell;
    if (c == Indexed) {
      TPt p[6];
      const int k = FigurePoints(Drawing, item, p);
      double x0 = p[0].X, y0 = p[0].Y, x1 = p[0].X, y1 = p[0].Y;
      bool finite = true;
      for (int j = 0; j < k; ++j) {
        finite = finite && std::isfinite(p[j].X) && std::isfinite(p[j].Y);
        x0 = std::min(x0, p[j].X), x1 = std::max(x1, p[j].X);
        y0 = std::min(y0, p[j].Y), y1 = std::max(y1, p[j].Y);
      }
      // A figure with a coordinate that is not a number has no box to trust.
      if (finite) {
        const TBox b{FloatBelow(x0), FloatBelow(y0), FloatAbove(x1), FloatAbove(y1)};
        Boxes[e] = b;
        // Beyond every finite frame: only frames without finite bounds test it.
        if (gridded && MayReach(b, All.XMin, All.YMin, All.XMax, All.YMax)) {
          const int32_t cx0 = CellX(b.XMin), cy0 = CellY(b.YMin);
          const int32_t w = CellX(b.XMax) - cx0 + 1, h = CellY(b.YMax) - cy0 + 1;
          if (int64_t{w} * h > kMaxCellsPerEntity) {
            Wide.push_back(static_cast<uint32_t>(e));
          } else {
            const uint32_t first = static_cast<uint32_t>(cy0) * static_cast<uint32_t>(GridW) + cx0;
            Cells[e] = first | static_cast<uint32_t>(w - 1) << kCellWidthShift |
                       static_cast<uint32_t>(h - 1) << kCellHeightShift;
            for (int32_t y = 0; y < h; ++y)
              for (int32_t x = 0; x < w; ++x) ++CellStart[first + static_cast<uint32_t>(y * GridW + x) + 1];
          }
        }
      } else {
        c = Candidate;
      }
    }
    if (c == Candidate) Always.push_back(static_cast<uint32_t>(e));
    if (c == Untouched && item.Kind >= jww::kKindLine && item.Kind <= jww::kKindBlockInsert)
      Unmarked.push_back(static_cast<uint32_t>(e));
    Class[e] = c;
    if (c != Untouched) {
      ++leftOut[item.Kind];
      item.Kind += jww::kKindLeftOut;
    }
  }
  for (int32_t k = jww::kKindLine; k <= jww::kKindBlockInsert; ++k)
    *jww::KindCount(Drawing, k) = static_cast<int32_t>(*jww::KindCount(Drawing, k) - leftOut[k]);
  if (!gridded) return;

  const size_t cellCount = CellStart.size() - 1;
  for (size_t c = 0; c < cellCount; ++c) CellStart[c + 1] += CellStart[c];
  CellEntries.resize(CellStart[cellCount]);
  std::vector<uint32_t> fill(CellStart.begin(), CellStart.end() - 1);
  for (size_t e = 0; e < n; ++e) {
    const uint32_t cell = Cells[e];
    if (cell == kNoCell) continue;
    const uint32_t first = cell & kCellMask;
    const uint32_t w = (cell >> kCellWidthShift & 3) + 1, h = (cell >> kCellHeightShift & 3) + 1;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) CellEntries[fill[first + y * static_cast<uint32_t>(GridW) + x]++] = static_cast<uint32_t>(e);
  }
}

void TFrameAssignment::CollectCandidates(const TZumenWakuField& F) {
  Candidates.clear();
  const size_t n = Class.size();
  if (!IsFiniteFrame(F)) {
    // No box tells anything about such a frame: every entity is tried.
    for (size_t e = 0; e < n; ++e)
      if (Class[e] == Indexed || Class[e] == Candidate) Candidates.push_back(static_cast<uint32_t>(e));
    return;
  }
  // The candidates as bits over the order list: duplicates from several
  // cells fall together, and reading the words back gives list order.
  size_t lo = Taken.size(), hi = 0;
  auto take = [&](uint32_t E) {
    const size_t w = E / 64;
    Taken[w] |= uint64_t{1} << (E % 64);
    lo = std::min(lo, w);
    hi = std::max(hi, w + 1);
  };
  const int32_t x0 = CellX(std::min(F.XMin, F.XMax)), x1 = CellX(std::max(F.XMin, F.XMax));
  const int32_t y0 = CellY(std::min(F.YMin, F.YMax)), y1 = CellY(std::max(F.YMin, F.YMax));
  if (!CellEntries.empty()) {
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) {
        const size_t c = static_cast<size_t>(y) * GridW + x;
        const uint32_t end = CellStart[c + 1];
        for (uint32_t k = CellStart[c]; k < end; ++k) {
          if (k + kAhead < end) __builtin_prefetch(&Boxes[CellEntries[k + kAhead]]);
          // Without a branch: in a cell on a frame's edge the test falls
          // either way. A word looked at needlessly in the end holds no bit.
          const uint32_t e = CellEntries[k];
          const TBox& b = Boxes[e];
          const bool reach = (b.XMax >= F.XMin) & (b.XMin <= F.XMax) & (b.YMax >= F.YMin) & (b.YMin <= F.YMax);
          const size_t w = e / 64;
          Taken[w] |= uint64_t{reach} << (e % 64);
          lo = std::min(lo, w);
          hi = std::max(hi, w + 1);
        }
      }
    }
  }
  for (uint32_t e : Wide)
    if (MayReach(Boxes[e], F.XMin, F.YMin, F.XMax, F.YMax)) take(e);
  for (uint32_t e : Always) take(e);
  for (size_t w = lo; w < hi; ++w) {
    for (uint64_t bits = Taken[w]; bits != 0; bits &= bits - 1)
      Candidates.push_back(static_cast<uint32_t>(w * 64 + static_cast<unsigned>(std::countr_zero(bits))));
    Taken[w] = 0;
  }
}

void TFrameAssignment::Extract(TJwwData& Drawing, size_t FrameIndex, int32_t NameIndex, double Margin) {
  Release(Drawing);
  const TZumenWakuField& frame = (*Frames)[FrameIndex];
  const TRect r{frame.XMin, frame.YMin, frame.XMax, frame.YMax};
  double cx, cy;
  PrepareOutput(Drawing, frame, HasAuxiliary, FirstAuxiliary, Margin, cx, cy);
  const TLayerFilter filter = FilterOf(frame, NameIndex);

  CollectCandidates(frame);
  const bool finite = IsFiniteFrame(frame);
  int32_t taken[jww::kKindBlockInsert + 1] = {};
  const size_t count = Candidates.size();
  for (size_t k = 0; k < count; ++k) {
    if (k + kAhead < count) {
      const uint32_t next = Candidates[k + kAhead];
      __builtin_prefetch(&Drawing.EntityOrder[next]);
      __builtin_prefetch(&Boxes[next]);
    }
    const uint32_t e = Candidates[k];
    TEntJwwOrderItem item = Drawing.EntityOrder[e];
    item.Kind -= jww::kKindLeftOut;
    if (finite && Class[e] == Indexed && WhollyInside(Boxes[e], r)) {
      if (FilteredOut(Drawing, item, filter)) continue;
    } else if (Judge(Drawing, item, r, filter, FirstAuxiliary, true) != TVerdict::Selected) {
      continue;
    }
    Drawing.EntityOrder[e].Kind = item.Kind;
    ++taken[item.Kind];
    Selected.push_back(e);
  }
  for (int32_t k = jww::kKindLine; k <= jww::kKindBlockInsert; ++k) *jww::KindCount(Drawing, k) += taken[k];
  Drawing.WriteShift = jww::TWriteShift{true, -cx, -cy};
  // What the writer is to walk: the selected entries and the few it finds
  // unmarked whatever the output.
  WriteList.clear();
  std::merge(Selected.begin(), Selected.end(), Unmarked.begin(), Unmarked.end(), std::back_inserter(WriteList));
  Drawing.WriteEntries = &WriteList;
}

void TFrameAssignment::Release(TJwwData& Drawing) {
  int32_t released[jww::kKindBlockInsert + 1] = {};
  const size_t count = Selected.size();
  for (size_t k = 0; k < count; ++k) {
    if (k + kAhead < count) __builtin_prefetch(&Drawing.EntityOrder[Selected[k + kAhead]]);
    TEntJwwOrderItem& item = Drawing.EntityOrder[Selected[k]];
    ++released[item.Kind];
    item.Kind += jww::kKindLeftOut;
  }
  for (int32_t k = jww::kKindLine; k <= jww::kKindBlockInsert; ++k) *jww::KindCount(Drawing, k) -= released[k];
  Selected.clear();
  Drawing.WriteShift = jww::TWriteShift{};
  Drawing.WriteEntries = nullptr;
}

}  // namespace separator
