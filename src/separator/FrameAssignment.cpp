#include "separator/FrameAssignment.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "separator/FrameExtraction.h"
#include "separator/FrameReach.h"

namespace separator {

namespace {

using namespace reach;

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
  FirstAuxiliary = FirstAuxiliaryLine(Drawing, DrawFFFrame, HasAuxiliary);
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
