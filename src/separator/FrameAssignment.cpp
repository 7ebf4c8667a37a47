#include "separator/FrameAssignment.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "separator/OutputSheet.h"
#include "separator/FrameReach.h"

namespace separator {

namespace {

using namespace reach;

// Whether any segment or point inside Box can pass the inside test against the
// rectangle of steps Frame. A point passes only when it lies beyond XMin and
// before XMax (and so for y); a segment only when not both its ends lie on the
// outer side of one edge. So a box wholly on the outer side of an edge cannot
// pass, however the rectangle's bounds are ordered, and as steps never
// decrease, neither can its box of steps.
bool MayReach(const TFrameAssignment::TBox& B, const TFrameAssignment::TBox& Frame) {
  return (B.XMax >= Frame.XMin) & (B.XMin <= Frame.XMax) & (B.YMax >= Frame.YMin) & (B.YMin <= Frame.YMax);
}

// The steps a box must lie strictly within for every point of it to have the
// outcode 0 against a rectangle, as ClipPoint and ClipSegment compute it: then
// the entity's first segment (or its point) lies inside, and the inside test
// holds without trying it. A point has outcode 0 on the left when its
// distance from XMin, as computed, is at least the clipping band; beyond Lo,
// the least value found whose distance is, every value's is, the subtraction
// never decreasing. Likewise below Hi on the right. A step above Lo's lies
// above Lo, a step below Hi's below Hi.
struct TInside {
  int32_t XLo, YLo, XHi, YHi;

  bool Holds(const TFrameAssignment::TBox& B) const {
    return (B.XMin > XLo) & (B.XMax < XHi) & (B.YMin > YLo) & (B.YMax < YHi);
  }
};

constexpr double kBand = 1e-12;  // the clipping band

// A value V with V - Min >= kBand as computed, the least found near Min + kBand;
// none when the search gives out.
bool InsideFrom(double Min, double& V) {
  V = Min + kBand;
  for (int i = 0; i < 8; ++i, V = std::nextafter(V, std::numeric_limits<double>::infinity()))
    if (V - Min >= kBand) return true;
  return false;
}

bool InsideTo(double Max, double& V) {
  V = Max - kBand;
  for (int i = 0; i < 8; ++i, V = std::nextafter(V, -std::numeric_limits<double>::infinity()))
    if (V - Max <= -kBand) return true;
  return false;
}

TInside InsideSteps(const TFrameAssignment::TAxis& X, const TFrameAssignment::TAxis& Y, const TFrameRect& R) {
  // Without a threshold no box can lie within.
  TInside in{65535, 65535, 0, 0};
  double v;
  if (InsideFrom(R.XMin, v)) in.XLo = X.Step(v);
  if (InsideFrom(R.YMin, v)) in.YLo = Y.Step(v);
  if (InsideTo(R.XMax, v)) in.XHi = X.Step(v);
  if (InsideTo(R.YMax, v)) in.YHi = Y.Step(v);
  return in;
}

bool IsFiniteFrame(const TZumenWakuField& F) {
  return std::isfinite(F.XMin) && std::isfinite(F.YMin) && std::isfinite(F.XMax) && std::isfinite(F.YMax);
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

void TFrameAssignment::TAxis::Place(double Lo, double Hi) {
  Origin = Lo * 0.5;
  const double half = Hi * 0.5 - Origin;
  Scale = half > 0 ? 65535 / half : 0;
  if (!std::isfinite(Scale)) Scale = 0;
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
  AxisX = AxisY = TAxis{};
  CellStart.assign(2, 0);
  CellEntries.clear();
  if (finiteFrames == 0) return false;
  All = {fx0, fy0, fx1, fy1};
  AxisX.Place(fx0, fx1);
  AxisY.Place(fy0, fy1);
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
  FirstAuxiliary = FirstAuxiliaryLine(Drawing, DrawFFFrame, HasAuxiliary);
  const bool gridded = PlaceGrid(FrameList);

  const size_t n = OrderLength(Drawing);
  Class.assign(n, Untouched);
  // Every boxed entry's box is written before it is read: no clearing.
  Boxes.reset(new TBox[n]);
  Taken.assign(n / 64 + 1, 0);
  Always.clear();
  WideOnes.clear();
  Unmarked.clear();
  int64_t leftOut[jww::kKindBlockInsert + 1] = {};

  // One pass: each entry's class and box, and the count of its grid cells.
  for (size_t e = 0; e < n; ++e) {
    if (e + kAhead < n) {
      if (const void* p = jww::RecordOf(Drawing, Drawing.EntityOrder[e + kAhead])) __builtin_prefetch(p);
    }
    TEntJwwOrderItem& item = Drawing.EntityOrder[e];
    uint8_t c = Celled;
    switch (StandingOf(Drawing, item, FirstAuxiliary)) {
      case TStanding::NoRecord: c = Untouched; break;
      case TStanding::LeftOutAlways: c = LeftOutAlways; break;
      case TStanding::InEvery: c = InEvery; break;
      case TStanding::Tried: break;
    }
    if (c == Celled) {
      const TFigure f = FigureOf(Drawing, item);
      const TPt* p = f.P;
      double x0 = p[0].X, y0 = p[0].Y, x1 = p[0].X, y1 = p[0].Y;
      bool finite = true;
      for (int j = 0; j < f.Count; ++j) {
        finite = finite && std::isfinite(p[j].X) && std::isfinite(p[j].Y);
        x0 = std::min(x0, p[j].X), x1 = std::max(x1, p[j].X);
        y0 = std::min(y0, p[j].Y), y1 = std::max(y1, p[j].Y);
      }
      // A figure with a coordinate that is not a number has no box to trust.
      if (!finite) {
        c = Candidate;
      } else if (!gridded || x1 < All.XMin || x0 > All.XMax || y1 < All.YMin || y0 > All.YMax) {
        // Beyond every finite frame: only frames without finite bounds test it.
        c = Beyond;
      } else {
        const TBox b = BoxOf(x0, y0, x1, y1);
        Boxes[e] = b;
        const uint32_t cx0 = CellX(b.XMin), cy0 = CellY(b.YMin);
        const uint32_t w = CellX(b.XMax) - cx0 + 1, h = CellY(b.YMax) - cy0 + 1;
        if (int64_t{w} * h > kMaxCellsPerEntity) {
          c = Wide;
          WideOnes.push_back(static_cast<uint32_t>(e));
        } else {
          const uint32_t first = cy0 * static_cast<uint32_t>(GridW) + cx0;
          for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) ++CellStart[first + y * static_cast<uint32_t>(GridW) + x + 1];
        }
      }
    }
    if (c == InEvery || c == Candidate) Always.push_back(static_cast<uint32_t>(e));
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

  // The cell lists in one array, each entry found again from its box.
  const size_t cellCount = CellStart.size() - 1;
  for (size_t c = 0; c < cellCount; ++c) CellStart[c + 1] += CellStart[c];
  CellEntries.resize(CellStart[cellCount]);
  std::vector<uint32_t> fill(CellStart.begin(), CellStart.end() - 1);
  for (size_t e = 0; e < n; ++e) {
    if (Class[e] != Celled) continue;
    const TBox& b = Boxes[e];
    const uint32_t cx0 = CellX(b.XMin), cy0 = CellY(b.YMin), cx1 = CellX(b.XMax), cy1 = CellY(b.YMax);
    for (uint32_t y = cy0; y <= cy1; ++y)
      for (uint32_t x = cx0; x <= cx1; ++x)
        CellEntries[fill[y * static_cast<uint32_t>(GridW) + x]++] = static_cast<uint32_t>(e);
  }
}

void TFrameAssignment::CollectCandidates(const TZumenWakuField& F) {
  Candidates.clear();
  const size_t n = Class.size();
  if (!IsFiniteFrame(F)) {
    // No box tells anything about such a frame: every entity is tried.
    for (size_t e = 0; e < n; ++e)
      if (Class[e] == InEvery || Class[e] == Candidate || Boxed(Class[e]))
        Candidates.push_back(static_cast<uint32_t>(e));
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
  const TBox frame = StepsOf(F.XMin, F.YMin, F.XMax, F.YMax);
  const uint32_t x0 = CellX(std::min(frame.XMin, frame.XMax)), x1 = CellX(std::max(frame.XMin, frame.XMax));
  const uint32_t y0 = CellY(std::min(frame.YMin, frame.YMax)), y1 = CellY(std::max(frame.YMin, frame.YMax));
  if (!CellEntries.empty()) {
    for (uint32_t y = y0; y <= y1; ++y) {
      for (uint32_t x = x0; x <= x1; ++x) {
        const size_t c = static_cast<size_t>(y) * static_cast<size_t>(GridW) + x;
        const uint32_t end = CellStart[c + 1];
        for (uint32_t k = CellStart[c]; k < end; ++k) {
          if (k + kAhead < end) __builtin_prefetch(&Boxes[CellEntries[k + kAhead]]);
          // Without a branch: in a cell on a frame's edge the test falls
          // either way. A word looked at needlessly in the end holds no bit.
          const uint32_t e = CellEntries[k];
          const bool reach = MayReach(Boxes[e], frame);
          const size_t w = e / 64;
          Taken[w] |= uint64_t{reach} << (e % 64);
          lo = std::min(lo, w);
          hi = std::max(hi, w + 1);
        }
      }
    }
  }
  for (uint32_t e : WideOnes)
    if (MayReach(Boxes[e], frame)) take(e);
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
  const TFrameRect r = frame;
  double cx, cy;
  PrepareOutput(Drawing, frame, HasAuxiliary, FirstAuxiliary, Margin, cx, cy);
  const TLayerFilter filter = FilterOf(frame, NameIndex);

  CollectCandidates(frame);
  const bool finite = IsFiniteFrame(frame);
  const TInside inside = finite ? InsideSteps(AxisX, AxisY, r) : TInside{65535, 65535, 0, 0};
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
    bool selected;
    if (Class[e] == InEvery) {
      selected = true;
    } else if (finite && Boxed(Class[e]) && Class[e] != Beyond && inside.Holds(Boxes[e])) {
      selected = !LeftOffLayers(Drawing, item, filter);  // its figure lies inside
    } else {
      selected = Try(Drawing, item, r, filter) == TVerdict::Selected;
    }
    if (!selected) continue;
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

void TFrameAssignment::Restore(TJwwData& Drawing) {
  Release(Drawing);
  int64_t back[jww::kKindBlockInsert + 1] = {};
  const size_t n = std::min(Class.size(), Drawing.EntityOrder.size());
  for (size_t e = 0; e < n; ++e) {
    if (Class[e] == Untouched) continue;
    TEntJwwOrderItem& item = Drawing.EntityOrder[e];
    item.Kind -= jww::kKindLeftOut;
    ++back[item.Kind];
  }
  for (int32_t k = jww::kKindLine; k <= jww::kKindBlockInsert; ++k)
    *jww::KindCount(Drawing, k) = static_cast<int32_t>(*jww::KindCount(Drawing, k) + back[k]);
  *this = TFrameAssignment();
}

}  // namespace separator
