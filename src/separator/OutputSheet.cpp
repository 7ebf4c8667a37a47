// The plain per-output narrowing: ExtractFrame marks what one output leaves
// out and moves the rest, ShiftBack and RestoreIndex undo it. The run does not
// call these (it makes every output of a drawing in one pass,
// FrameAssignment); they are the reference the tests compare that pass with.
// The paper size, the auxiliary frame and the header of an output are the
// run's as well.
#include "separator/OutputSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frames/SheetFrames.h"
#include "separator/FrameReach.h"

namespace separator {

namespace {

using namespace reach;

template <typename T>
T* Record(std::vector<T>& Array, int32_t Index) {
  return Index >= 0 && static_cast<size_t>(Index) < Array.size() ? &Array[Index] : nullptr;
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
        if (!jww::IsRoundSolid(*s)) {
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

int32_t FirstAuxiliaryLine(const TJwwData& Drawing, bool DrawFFFrame, bool& Present) {
  // Only the last four lines are the auxiliary frame, and only when it was
  // appended; a drawing with fewer lines has none.
  Present = DrawFFFrame && Drawing.LineCount >= kAuxiliaryLineCount &&
            static_cast<size_t>(Drawing.LineCount) <= Drawing.Lines.size();
  return Present ? Drawing.LineCount - kAuxiliaryLineCount : std::max(Drawing.LineCount, 0);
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
