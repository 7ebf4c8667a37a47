// ExtractFrame marks what one output leaves out by the reach rule and moves
// the rest itself, where the run's writer shifts what it writes; ShiftBack
// and RestoreIndex undo it.
#include "ReferenceExtraction.h"

#include <algorithm>
#include <cstddef>

#include "separator/FrameReach.h"
#include "separator/OutputSheet.h"

namespace separator {

namespace {

using namespace reach;

void Offset(double& X, double& Y, double DX, double DY) {
  X += DX;
  Y += DY;
}

// The points of each kind that move with an output.
void Move(jww::TEntJwwLine& L, double DX, double DY) {
  Offset(L.StartX, L.StartY, DX, DY);
  Offset(L.EndX, L.EndY, DX, DY);
}
void Move(jww::TEntJwwArc& A, double DX, double DY) { Offset(A.CenterX, A.CenterY, DX, DY); }
void Move(jww::TEntJwwPoint& P, double DX, double DY) { Offset(P.X, P.Y, DX, DY); }
void Move(jww::TEntJwwText& T, double DX, double DY) {
  Offset(T.StartX, T.StartY, DX, DY);
  Offset(T.EndX, T.EndY, DX, DY);
}
void Move(jww::TEntJwwDimension& M, double DX, double DY) {
  for (jww::TEntJwwLine* l : {&M.DimLine, &M.SxfLine1, &M.SxfLine2}) Move(*l, DX, DY);
  Move(M.DimText, DX, DY);
  for (jww::TEntJwwPoint* p : {&M.SxfPoint1, &M.SxfPoint2, &M.SxfPoint3, &M.SxfPoint4}) Move(*p, DX, DY);
}
void Move(jww::TEntJwwSolid& S, double DX, double DY) {
  Offset(S.X1, S.Y1, DX, DY);
  if (!jww::IsRoundSolid(S)) {
    Offset(S.X2, S.Y2, DX, DY);
    Offset(S.X3, S.Y3, DX, DY);
    Offset(S.X4, S.Y4, DX, DY);
  }
}
void Move(jww::TEntJwwBlockInsert& B, double DX, double DY) { Offset(B.X, B.Y, DX, DY); }

// One output's verdict on an entry: its standing apart from every frame,
// else the reach test of this frame and the name's layers.
TVerdict Judge(const TJwwData& D, const TEntJwwOrderItem& Item, const TFrameRect& R, const TLayerFilter& Filter,
               int32_t FirstAuxiliary) {
  switch (StandingOf(D, Item, FirstAuxiliary)) {
    case TStanding::NoRecord: return TVerdict::PassedOver;
    case TStanding::LeftOutAlways: return TVerdict::LeftOut;
    case TStanding::InEvery: return TVerdict::Selected;
    case TStanding::Tried: break;
  }
  return Try(D, Item, R, Filter);
}

// Adds (DX, DY) to the points of the entity that move with an output.
void MoveEntity(TJwwData& D, const TEntJwwOrderItem& Item, double DX, double DY) {
  jww::VisitRecord(D, Item, [&](auto& Record) { Move(Record, DX, DY); });
}

}  // namespace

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
  const TFrameRect r = Frame;
  bool auxiliary = false;
  const int32_t firstAuxiliary = FirstAuxiliaryLine(Drawing, DrawFFFrame, auxiliary);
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

}  // namespace separator
