// The drawing's bounding box: every top-level entity and every block
// definition as the block tree places it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jww/Drawing.h"
#include "jww/Geometry.h"
#include "jww/Context.h"
#include "jww/TextNumbers.h"

namespace jww {

namespace {

constexpr double kPi = std::numbers::pi;

// The drawing's box while it is computed: held apart from the drawing, so
// that adding a point stays in registers, with the very steps ExtentsAdd
// takes; the drawing gets the result when it is done.
struct TExtentBox {
  double MinX, MinY, MaxX, MaxY;

  void Add(double X, double Y) {
    constexpr double kLimit = 1e8;  // as ExtentsAdd limits the box
    if (X < MinX) MinX = X;
    if (Y < MinY) MinY = Y;
    if (X > MaxX) MaxX = X;
    if (Y > MaxY) MaxY = Y;
    if (MinX < -kLimit) MinX = -kLimit;
    if (MinY < -kLimit) MinY = -kLimit;
    if (MaxX > kLimit) MaxX = kLimit;
    if (MaxY > kLimit) MaxY = kLimit;
  }
};

// Where points go: straight into the box, or first through a node's placement.
struct TExtentSink {
  TExtentBox* Box;
  const TEntJwwBlockTree* Node = nullptr;

  void Add(double X, double Y) const {
    if (Node == nullptr) {
      Box->Add(X, Y);
    } else {
      Box->Add(Node->M11 * X + Node->M12 * Y + Node->OriginX, Node->M21 * X + Node->M22 * Y + Node->OriginY);
    }
  }
};

// A box in a definition's own coordinates, unlimited; empty until a point
// enters.
struct TLocalBox {
  double MinX = HUGE_VAL, MinY = HUGE_VAL, MaxX = -HUGE_VAL, MaxY = -HUGE_VAL;

  void Add(double X, double Y) {
    if (X < MinX) MinX = X;
    if (Y < MinY) MinY = Y;
    if (X > MaxX) MaxX = X;
    if (Y > MaxY) MaxY = Y;
  }
  bool Empty() const { return !(MinX <= MaxX && MinY <= MaxY); }
};

// Points into a definition's own box.
struct TLocalSink {
  TLocalBox* Box;
  void Add(double X, double Y) const { Box->Add(X, Y); }
};

// An affine placement: (x, y) lies at (M11 x + M12 y + OriginX, M21 x + M22 y + OriginY).
struct TPlacement {
  double OriginX, OriginY, M11, M12, M21, M22;
};

TPlacement PlacementOf(const TEntJwwBlockTree& N) { return {N.OriginX, N.OriginY, N.M11, N.M12, N.M21, N.M22}; }

// An insert's own placement within the definition that holds it, built as the
// block tree builds it.
TPlacement PlacementOf(const TEntJwwBlockInsert& I) {
  const double c = std::cos(I.Angle), s = std::sin(I.Angle);
  return {I.X, I.Y, c * I.ScaleX, -s * I.ScaleY, s * I.ScaleX, c * I.ScaleY};
}

// The corners of Box placed by P: their box holds every point of Box placed.
template <class TSink>
void AddPlacedBox(const TSink& Sink, const TLocalBox& Box, const TPlacement& P) {
  if (Box.Empty()) return;
  for (const double x : {Box.MinX, Box.MaxX}) {
    for (const double y : {Box.MinY, Box.MaxY})
      Sink.Add(P.M11 * x + P.M12 * y + P.OriginX, P.M21 * x + P.M22 * y + P.OriginY);
  }
}

// Records of an array that can be walked: its count, never past the array.
template <class T>
size_t Walkable(const std::vector<T>& Records, int32_t Count) {
  return CountedLength(Count, Records.size());
}

template <class TSink>
void AddEllipsePoint(const TSink& Sink, double CX, double CY, double Radius, double Flatness,
                     double Tilt, double T) {
  double x = 0.0;
  double y = 0.0;
  EllipsePoint(CX, CY, Radius, Flatness, Tilt, T, x, y);
  Sink.Add(x, y);
}

// The ends of the ellipse's two axes, at 0, 90, 180 and 270 degrees.
constexpr double kAxisDegrees[4] = {0.0, 90.0, 180.0, 270.0};
constexpr double kAxisRadians[4] = {0.0, kPi / 2, kPi, 3 * kPi / 2};

template <class TSink>
void AddAxisPoints(const TSink& Sink, double CX, double CY, double Radius, double Flatness,
                   double Tilt) {
  for (double t : kAxisRadians) AddEllipsePoint(Sink, CX, CY, Radius, Flatness, Tilt, t);
}

// A whole ellipse gives its axis ends; an arc its two ends and the axis ends
// its sweep passes.
template <class TSink>
void AddArc(const TSink& Sink, const TEntJwwArc& A) {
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

template <class TSink>
void AddLine(const TSink& Sink, const TEntJwwLine& L) {
  Sink.Add(L.StartX, L.StartY);
  Sink.Add(L.EndX, L.EndY);
}

// A text that places an image: "^@BM" + file name + "," + width [+ "," +
// height]; the image's far corner lies at the start plus its size.
template <class TSink>
void AddImageCorner(const TSink& Sink, const TEntJwwText& T) {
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

template <class TSink>
void AddText(const TSink& Sink, const TEntJwwText& T, bool TopLevel) {
  Sink.Add(T.StartX, T.StartY);
  Sink.Add(T.EndX, T.EndY);
  if (TopLevel) AddImageCorner(Sink, T);
}

template <class TSink>
void AddDimension(const TSink& Sink, const TEntJwwDimension& D) {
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
template <class TSink>
void AddSolid(const TSink& Sink, const TEntJwwSolid& S) {
  if (!IsRoundSolid(S)) {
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
// False when a stop was asked for part-way.
template <class TSink, class TOwner>
bool AddEntities(const TSink& Sink, const TOwner& O, bool TopLevel, TJwwContext& Poll) {
  for (size_t i = 0; i < Walkable(O.Lines, O.LineCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    AddLine(Sink, O.Lines[i]);
  }
  for (size_t i = 0; i < Walkable(O.Arcs, O.ArcCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    AddArc(Sink, O.Arcs[i]);
  }
  for (size_t i = 0; i < Walkable(O.Points, O.PointCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    Sink.Add(O.Points[i].X, O.Points[i].Y);
  }
  for (size_t i = 0; i < Walkable(O.Texts, O.TextCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    AddText(Sink, O.Texts[i], TopLevel);
  }
  for (size_t i = 0; i < Walkable(O.Dimensions, O.DimensionCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    AddDimension(Sink, O.Dimensions[i]);
  }
  for (size_t i = 0; i < Walkable(O.Solids, O.SolidCount); ++i) {
    if (Poll.AbortPollDue()) return false;
    AddSolid(Sink, O.Solids[i]);
  }
  return true;
}

// The entities AddEntities walks in a definition.
uint64_t EntitiesOf(const TEntJwwBlockDef& D) {
  return Walkable(D.Lines, D.LineCount) + Walkable(D.Arcs, D.ArcCount) + Walkable(D.Points, D.PointCount) +
         Walkable(D.Texts, D.TextCount) + Walkable(D.Dimensions, D.DimensionCount) +
         Walkable(D.Solids, D.SolidCount);
}

// Each definition's box in its own coordinates, its nested inserts placed in
// it, worked out once per definition when first asked for. An insert that
// leads back to a definition still being worked out adds nothing: a
// definition holding itself has no finite box, and each node of the tree gets
// a box of its own anyway.
class TDefinitionBoxes {
 public:
  TDefinitionBoxes(const TJwwData& D, const std::unordered_map<int32_t, int32_t>& FirstDef, TJwwContext& Poll)
      : D(D), FirstDef(FirstDef), Poll(Poll), Boxes(D.BlockDefs.size()), State(D.BlockDefs.size(), kUnseen) {}

  /// The box of definition Index; false when a stop was asked for.
  bool Get(size_t Index, TLocalBox& Box) {
    if (State[Index] != kDone && !Work(Index)) return false;
    Box = Boxes[Index];
    return true;
  }

 private:
  enum : uint8_t { kUnseen, kOpen, kDone };
  struct TFrame {
    size_t Def;
    size_t NextInsert;
  };

  int32_t LookUp(int32_t BlockNo) const {
    const auto it = FirstDef.find(BlockNo);
    return it == FirstDef.end() ? -1 : it->second;
  }

  // Depth first without recursion: a chain of definitions may be as long as
  // the file allows.
  bool Work(size_t Root) {
    std::vector<TFrame> stack;
    auto open = [&](size_t Def) {
      State[Def] = kOpen;
      stack.push_back({Def, 0});
      return AddEntities(TLocalSink{&Boxes[Def]}, D.BlockDefs[Def], false, Poll);
    };
    if (!open(Root)) return false;
    while (!stack.empty()) {
      TFrame& top = stack.back();
      const TEntJwwBlockDef& def = D.BlockDefs[top.Def];
      if (top.NextInsert >= Walkable(def.BlockInserts, def.BlockInsertCount)) {
        State[top.Def] = kDone;
        stack.pop_back();
        continue;
      }
      const TEntJwwBlockInsert& ins = def.BlockInserts[top.NextInsert];
      const int32_t inner = LookUp(ins.BlockNo);
      if (inner >= 0 && State[static_cast<size_t>(inner)] == kUnseen) {
        if (!open(static_cast<size_t>(inner))) return false;
        continue;  // this insert again once its definition is done
      }
      if (Poll.AbortPollDue()) return false;
      if (inner >= 0 && State[static_cast<size_t>(inner)] == kDone)
        AddPlacedBox(TLocalSink{&Boxes[top.Def]}, Boxes[static_cast<size_t>(inner)], PlacementOf(ins));
      ++top.NextInsert;
    }
    return true;
  }

  const TJwwData& D;
  const std::unordered_map<int32_t, int32_t>& FirstDef;
  TJwwContext& Poll;
  std::vector<TLocalBox> Boxes;
  std::vector<uint8_t> State;
};

// The box starts at the first record of the first kind that has one, in kind
// order; with no entity at all the box keeps what it held.
void StartBox(const TJwwData& D, TExtentBox& B) {
  auto at = [&](double X, double Y) { ExtentsStart(B.MinX, B.MinY, B.MaxX, B.MaxY, X, Y); };
  if (Walkable(D.Lines, D.LineCount) > 0) return at(D.Lines[0].StartX, D.Lines[0].StartY);
  if (Walkable(D.Arcs, D.ArcCount) > 0) return at(D.Arcs[0].CenterX, D.Arcs[0].CenterY);
  if (Walkable(D.Points, D.PointCount) > 0) return at(D.Points[0].X, D.Points[0].Y);
  if (Walkable(D.Texts, D.TextCount) > 0) return at(D.Texts[0].StartX, D.Texts[0].StartY);
  if (Walkable(D.Dimensions, D.DimensionCount) > 0)
    return at(D.Dimensions[0].DimLine.StartX, D.Dimensions[0].DimLine.StartY);
  if (Walkable(D.Solids, D.SolidCount) > 0) return at(D.Solids[0].X1, D.Solids[0].Y1);
  if (Walkable(D.BlockInserts, D.BlockInsertCount) > 0) return at(D.BlockInserts[0].X, D.BlockInserts[0].Y);
}

}  // namespace

void TJwwData::ComputeExtents() {
  TJwwContext& poll = Context;
  TExtentBox extents{DrawingMinX, DrawingMinY, DrawingMaxX, DrawingMaxY};
  StartBox(*this, extents);
  // Every insert reached has a node that maps its definition straight into
  // the drawing, nested ones included; a definition's own inserts are nodes too.
  // Each node's entities are placed one by one until that would pass the
  // context's ExtentPlacementLimit; from then on each node adds its
  // definition's box, placed, which holds the same points.
  if (AddEntities(TExtentSink{&extents}, *this, true, poll)) {
    std::unordered_map<int32_t, int32_t> firstDef;
    std::optional<TDefinitionBoxes> boxes;  // only once the limit is reached
    uint64_t placed = 0;
    bool exact = true;
    for (size_t n = 0; n < Walkable(BlockTree, BlockTreeCount); ++n) {
      const TEntJwwBlockTree& node = BlockTree[n];
      if (node.DefIndex < 0 || static_cast<size_t>(node.DefIndex) >= BlockDefs.size()) continue;
      const TEntJwwBlockDef& def = BlockDefs[static_cast<size_t>(node.DefIndex)];
      if (exact && placed + EntitiesOf(def) > Context.ExtentPlacementLimit) {
        exact = false;
        firstDef = FirstDefIndexes();
        boxes.emplace(*this, firstDef, poll);
      }
      if (exact) {
        placed += EntitiesOf(def);
        if (!AddEntities(TExtentSink{&extents, &node}, def, false, poll)) break;
      } else {
        TLocalBox box;
        if (poll.AbortPollDue() || !boxes->Get(static_cast<size_t>(node.DefIndex), box)) break;
        AddPlacedBox(TExtentSink{&extents}, box, PlacementOf(node));
      }
    }
  }
  DrawingMinX = extents.MinX;
  DrawingMinY = extents.MinY;
  DrawingMaxX = extents.MaxX;
  DrawingMaxY = extents.MaxY;
}

}  // namespace jww
