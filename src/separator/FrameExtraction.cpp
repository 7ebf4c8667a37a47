#include "separator/FrameExtraction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "jww/clipping.h"
#include "jww/graph_f.h"
#include "separator/SheetFrames.h"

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
    return MbcsPos(hex, Layers) > 0;
  }
};

template <typename T>
T* Record(std::vector<T>& Array, int32_t Index) {
  return Index >= 0 && static_cast<size_t>(Index) < Array.size() ? &Array[Index] : nullptr;
}

size_t OrderLength(const TJwwData& D) {
  return std::min(static_cast<size_t>(std::max(D.Header.EntityCount, 0)), D.EntityOrder.size());
}

int32_t* CountOf(TJwwData& D, int32_t Kind) {
  switch (Kind) {
    case jww::kKindLine:
      return &D.LineCount;
    case jww::kKindArc:
      return &D.ArcCount;
    case jww::kKindPoint:
      return &D.PointCount;
    case jww::kKindText:
      return &D.TextCount;
    case jww::kKindDimension:
      return &D.DimensionCount;
    case jww::kKindSolid:
      return &D.SolidCount;
    case jww::kKindBlockInsert:
      return &D.BlockInsertCount;
    default:
      return nullptr;
  }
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
  return L.PenColor == FrameColor && L.PenStyle == FrameLineType && L.PenWidth == FrameLineWidth;
}

enum class TVerdict { Selected, LeftOut, PassedOver };

TVerdict Judge(const TJwwData& D, const TEntJwwOrderItem& Item, const TRect& R,
               const TLayerFilter& Filter, int32_t FirstAuxiliary) {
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
      if (IsNameText(t)) return TVerdict::LeftOut;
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
    line.PenColor = FrameColor;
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

void ExtractFrame(TJwwData& Drawing, const TZumenWakuField& Frame, int32_t NameIndex,
                  bool DrawFFFrame, double Margin) {
  const TRect r{Frame.XMin, Frame.YMin, Frame.XMax, Frame.YMax};
  const double cx = (Frame.XMin + Frame.XMax) / 2;
  const double cy = (Frame.YMin + Frame.YMax) / 2;
  const double w = std::fabs(Frame.XMax - Frame.XMin);
  const double h = std::fabs(Frame.YMax - Frame.YMin);

  Drawing.Header.PaperSize = PaperSizeOf(w, h);
  Drawing.Header.PrintOriginX = 0;
  Drawing.Header.PrintOriginY = 0;

  // Only the last four lines are the auxiliary frame, and only when it was
  // appended; a drawing with fewer lines has none.
  const bool auxiliary = DrawFFFrame && Drawing.LineCount >= kAuxiliaryLineCount &&
                         static_cast<size_t>(Drawing.LineCount) <= Drawing.Lines.size();
  const int32_t firstAuxiliary =
      auxiliary ? Drawing.LineCount - kAuxiliaryLineCount : std::max(Drawing.LineCount, 0);
  if (auxiliary) {
    const double left = cx - w / 2 + Margin;
    const double bottom = cy - h / 2 + Margin;
    const double right = left + (w - 2 * Margin);
    const double top = bottom + (h - 2 * Margin);
    const TPt corners[] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int k = 0; k < kAuxiliaryLineCount; ++k) {
      jww::TEntJwwLine& l = Drawing.Lines[firstAuxiliary + k];
      l.StartX = corners[k].X;
      l.StartY = corners[k].Y;
      l.EndX = corners[(k + 1) % 4].X;
      l.EndY = corners[(k + 1) % 4].Y;
    }
  }

  TLayerFilter filter;
  if (NameIndex >= 0 && NameIndex < TZumenWakuField::MaxNames) {
    filter.Group = Frame.NameGroups[NameIndex];
    filter.Layers = Frame.NameLayers[NameIndex];
    filter.Applies = !filter.Layers.empty() && filter.Group != -1;
  }

  const size_t n = OrderLength(Drawing);
  for (size_t e = 0; e < n; ++e) {
    TEntJwwOrderItem& item = Drawing.EntityOrder[e];
    switch (Judge(Drawing, item, r, filter, firstAuxiliary)) {
      case TVerdict::Selected:
        MoveEntity(Drawing, item, -cx, -cy);
        break;
      case TVerdict::LeftOut:
        --*CountOf(Drawing, item.Kind);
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

}  // namespace separator
