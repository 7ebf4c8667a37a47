#include "frames/SheetFrames.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "jww/TextNumbers.h"

namespace frames {

namespace {

using TFrameSeg = TFrameSides::TSide;
using TSegList = TFrameSides::TList;

bool PointsMeet(double XA, double YA, double XB, double YB) {
  return std::fabs(XA - XB) <= FrameTolerance && std::fabs(YA - YB) <= FrameTolerance;
}

// When one end of Seg meets (X, Y), gives its other end in (FarX, FarY) and
// which end that is in FarEnd (0 the start, 1 the end). The start is tried
// first.
bool SideMeets(const TFrameSeg& Seg, double X, double Y, double& FarX, double& FarY, int& FarEnd) {
  if (PointsMeet(Seg.X1, Seg.Y1, X, Y)) {
    FarX = Seg.X2;
    FarY = Seg.Y2;
    FarEnd = 1;
    return true;
  }
  if (PointsMeet(Seg.X2, Seg.Y2, X, Y)) {
    FarX = Seg.X1;
    FarY = Seg.Y1;
    FarEnd = 0;
    return true;
  }
  return false;
}

bool Precedes(double KXA, double KYA, double KXB, double KYB, int32_t NumberingDirection) {
  if (NumberingDirection == 0) {
    if (std::fabs(KYA - KYB) > FrameTolerance) return KYA > KYB;
    return KXA < KXB;
  }
  if (std::fabs(KXA - KXB) > FrameTolerance) return KXA < KXB;
  return KYA > KYB;
}

// Whether the keys of one axis are whole cells of at least 0.5 (ordered
// exactly by their values) or all NaN (all equal).
bool KeysAreCells(std::vector<double>& Keys, double Cell) {
  size_t nan = 0;
  for (const double k : Keys) nan += std::isnan(k) ? 1 : 0;
  if (nan == Keys.size()) {
    std::fill(Keys.begin(), Keys.end(), 0.0);
    return true;
  }
  return nan == 0 && Cell >= 0.5;
}

// The plain selection sort, for keys it alone orders right.
void SelectionSort(std::vector<TFrameRect>& Frames, std::vector<double>& KX, std::vector<double>& KY,
                   int32_t NumberingDirection) {
  for (size_t i = 0; i + 1 < Frames.size(); ++i) {
    size_t best = i;
    for (size_t j = i + 1; j < Frames.size(); ++j)
      if (Precedes(KX[j], KY[j], KX[best], KY[best], NumberingDirection)) best = j;
    if (best != i) {
      jww::ExchangeDouble(Frames[i].XMin, Frames[best].XMin);
      jww::ExchangeDouble(Frames[i].YMin, Frames[best].YMin);
      jww::ExchangeDouble(Frames[i].XMax, Frames[best].XMax);
      jww::ExchangeDouble(Frames[i].YMax, Frames[best].YMax);
      std::swap(KX[i], KX[best]);
      std::swap(KY[i], KY[best]);
    }
  }
}

// Ranks by position, answering which position from a given one on holds the
// least rank, the first of them on a tie.
class TFirstLeast {
 public:
  explicit TFirstLeast(const std::vector<uint32_t>& Ranks) : Ranks(Ranks) {
    while (Size < Ranks.size()) Size *= 2;
    Tree.assign(2 * Size, kEmpty);
    for (size_t i = 0; i < Ranks.size(); ++i) Tree[Size + i] = i;
    for (size_t i = Size - 1; i >= 1; --i) Tree[i] = Better(Tree[2 * i], Tree[2 * i + 1]);
  }

  uint32_t Rank(size_t Pos) const { return Ranks[Pos]; }

  void Set(size_t Pos, uint32_t R) {
    Ranks[Pos] = R;
    for (size_t i = (Size + Pos) / 2; i >= 1; i /= 2) Tree[i] = Better(Tree[2 * i], Tree[2 * i + 1]);
  }

  size_t FirstLeastFrom(size_t From) const {
    size_t best = kEmpty;
    for (size_t lo = Size + From, hi = 2 * Size; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) best = Better(best, Tree[lo++]);
      if (hi & 1) best = Better(best, Tree[--hi]);
    }
    return best;
  }

 private:
  static constexpr size_t kEmpty = SIZE_MAX;
  // Of two positions, the one of the smaller rank, the earlier one on a tie.
  size_t Better(size_t A, size_t B) const {
    if (A == kEmpty) return B;
    if (B == kEmpty) return A;
    if (Ranks[A] != Ranks[B]) return Ranks[A] < Ranks[B] ? A : B;
    return A < B ? A : B;
  }

  std::vector<uint32_t> Ranks;
  size_t Size = 1;
  std::vector<size_t> Tree;
};

// The sides that have an end near a point, for a point given. Ends are kept
// sorted by x, then y; a query looks through every run of one x value inside
// a window on x and, in each, through a window on y. The windows are twice
// the tolerance wide on each side, so that no end the exact test would accept
// is missed however the subtraction rounds; the caller applies that test.
// An end with a coordinate that is not finite meets no point, and is left out.
// The index holds only the number of each end (its side's number twice, plus
// one for the end point) and reads the coordinates from the sides: a copy of
// them would double what a list of many sides costs.
class TEndIndex {
 public:
  void Build(const TSegList& Sides) {
    S = &Sides;
    Ends.clear();
    Ends.reserve(Sides.size() * 2);
    for (size_t i = 0; i < Sides.size(); ++i) {
      const TFrameSeg& s = Sides[i];
      const auto end = static_cast<uint32_t>(i * 2);
      if (std::isfinite(s.X1) && std::isfinite(s.Y1)) Ends.push_back(end);
      if (std::isfinite(s.X2) && std::isfinite(s.Y2)) Ends.push_back(end + 1);
    }
    std::sort(Ends.begin(), Ends.end(), [this](uint32_t A, uint32_t B) {
      const double xa = X(A), xb = X(B);
      if (xa != xb) return xa < xb;
      const double ya = Y(A), yb = Y(B);
      if (ya != yb) return ya < yb;
      return A < B;
    });
  }

  /// The sides with an end possibly meeting (X, Y), in list order, each once.
  void Near(double PX, double PY, std::vector<uint32_t>& Out) const {
    Out.clear();
    if (!std::isfinite(PX) || !std::isfinite(PY)) return;
    const double xLo = PX - kWindow, xHi = PX + kWindow;
    const double yLo = PY - kWindow, yHi = PY + kWindow;
    auto run = std::lower_bound(Ends.begin(), Ends.end(), xLo, [this](uint32_t E, double V) { return X(E) < V; });
    while (run != Ends.end() && X(*run) <= xHi) {
      const auto runEnd = EndOfRun(run);
      auto e = std::lower_bound(run, runEnd, yLo, [this](uint32_t E, double V) { return Y(E) < V; });
      for (; e != runEnd && Y(*e) <= yHi; ++e) Out.push_back(*e >> 1);
      run = runEnd;
    }
    // Ends at one point come in list order already.
    if (!std::is_sorted(Out.begin(), Out.end())) std::sort(Out.begin(), Out.end());
    Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
  }

 private:
  static constexpr double kWindow = 2 * FrameTolerance;
  using TIter = std::vector<uint32_t>::const_iterator;

  double X(uint32_t End) const {
    const TFrameSeg& s = (*S)[End >> 1];
    return (End & 1) != 0 ? s.X2 : s.X1;
  }
  double Y(uint32_t End) const {
    const TFrameSeg& s = (*S)[End >> 1];
    return (End & 1) != 0 ? s.Y2 : s.Y1;
  }

  // The end of the run of ends with Run's x, searched with growing steps:
  // ends a hair apart each make a run of one, a column of frames one long
  // run.
  TIter EndOfRun(TIter Run) const {
    const double x = X(*Run);
    const auto left = static_cast<size_t>(Ends.end() - Run);
    size_t known = 0, bound = 1;  // Run[known] has the run's x
    while (bound < left && X(Run[static_cast<ptrdiff_t>(bound)]) == x) {
      known = bound;
      bound *= 2;
    }
    return std::upper_bound(Run + static_cast<ptrdiff_t>(known) + 1, Run + static_cast<ptrdiff_t>(std::min(bound, left)),
                            x, [this](double V, uint32_t E) { return V < X(E); });
  }

  const TSegList* S = nullptr;
  std::vector<uint32_t> Ends;
};

// The chaining of FindFrames. For each free horizontal side H1 in list order
// it finds the first closing chain in the order of the four nested loops
// (the smallest V1, then H2, then V2 index), trying only the sides whose ends
// the index puts near each corner, and cutting off branches it has proved
// dead:
// - A far end Q of a horizontal side that no free vertical side with a
//   finite far end meets can never lead on, for any H1; an end P of a
//   vertical side from which every free horizontal side leads only to such
//   ends is as dead. Both stay true because sides only ever become used.
// - Within one H1, what each (H2, end) leads to is found once.
// - An H1 is skipped at once when no free vertical side meets its start,
//   or none of those leads on to any free horizontal side; an end of a
//   vertical side that no free horizontal side meets stays so.
// The loops exclude H2 = H1 and V2 = V1; neither can ever meet the corner it
// would have to, since a side is at least 1 long and its ends lie within the
// tolerance of its axis, so the remembered results need not depend on them.
class TChainSearch {
 public:
  TChainSearch(TSegList& Horizontal, TSegList& Vertical)
      : H(Horizontal), V(Vertical) {
    HIndex.Build(H);
    VIndex.Build(V);
    DeadQ.assign(H.size() * 2, 0);
    DeadP.assign(V.size() * 2, 0);
    Lone.assign(V.size() * 2, 0);
    LeadsTo.assign(H.size(), {0, 0});
  }

  void Run(std::vector<TFrameRect>& Frames) {
    for (size_t a = 0; a < H.size(); ++a) {
      if (H[a].Used != 0) continue;
      Round = static_cast<uint32_t>(a) + 1;
      Closing closing;
      if (Search(static_cast<uint32_t>(a), closing)) Close(closing, Frames);
    }
  }

 private:
  struct Closing {
    uint32_t H1 = 0, V1 = 0, H2 = 0, V2 = 0;
  };
  static constexpr uint32_t kNone = UINT32_MAX;

  bool Search(uint32_t A, Closing& Out) {
    const TFrameSeg& h1 = H[A];
    const double sx = h1.X1, sy = h1.Y1;
    VIndex.Near(h1.X2, h1.Y2, V1Near);
    if (V1Near.empty() || !CanReturnTo(sx, sy)) return false;
    for (const uint32_t b : V1Near) {
      const TFrameSeg& v1 = V[b];
      double px, py;
      int pEnd;
      if (v1.Used != 0 || !SideMeets(v1, h1.X2, h1.Y2, px, py, pEnd)) continue;
      if (DeadP[b * 2 + pEnd]) continue;
      HIndex.Near(px, py, H2Near);
      bool allDead = true;
      for (const uint32_t c : H2Near) {
        const TFrameSeg& h2 = H[c];
        double qx, qy;
        int qEnd;
        if (h2.Used != 0 || !SideMeets(h2, px, py, qx, qy, qEnd)) continue;
        if (DeadQ[c * 2 + qEnd]) continue;
        if (c != A) {
          uint32_t d = FirstReturn(c, qEnd, qx, qy, sx, sy);
          if (d == b) d = FirstReturnBesides(b, qx, qy, sx, sy);
          if (d != kNone) {
            Out = {A, b, c, d};
            return true;
          }
        }
        if (!DeadQ[c * 2 + qEnd]) allDead = false;
      }
      if (allDead) DeadP[b * 2 + pEnd] = 1;
    }
    return false;
  }

  // Whether some free vertical side meets (SX, SY) and its other end meets
  // some free horizontal side: without both no chain can close there.
  bool CanReturnTo(double SX, double SY) {
    VIndex.Near(SX, SY, V2Near);
    for (const uint32_t d : V2Near) {
      const TFrameSeg& v2 = V[d];
      if (v2.Used != 0) continue;
      if (PointsMeet(v2.X1, v2.Y1, SX, SY) && AnyFreeHorizontalAt(d, 1)) return true;
      if (PointsMeet(v2.X2, v2.Y2, SX, SY) && AnyFreeHorizontalAt(d, 0)) return true;
    }
    return false;
  }

  // Whether a free horizontal side meets end End of vertical side D. Once
  // none does, none ever will.
  bool AnyFreeHorizontalAt(uint32_t D, int End) {
    uint8_t& lone = Lone[D * 2 + End];
    if (lone) return false;
    const double x = End == 0 ? V[D].X1 : V[D].X2;
    const double y = End == 0 ? V[D].Y1 : V[D].Y2;
    HIndex.Near(x, y, HAt);
    for (const uint32_t c : HAt) {
      const TFrameSeg& h = H[c];
      if (h.Used == 0 && (PointsMeet(h.X1, h.Y1, x, y) || PointsMeet(h.X2, h.Y2, x, y))) return true;
    }
    lone = 1;
    return false;
  }

  // The first free vertical side that meets (QX, QY), the far end QEnd of
  // horizontal side C, and whose far end meets (SX, SY); kNone if none.
  uint32_t FirstReturn(uint32_t C, int QEnd, double QX, double QY, double SX, double SY) {
    // Keyed by the round and the end: within one round a horizontal side is
    // only ever reached at one end, so one entry a side serves. Side counts
    // stay below 2^31, the most a side list holds.
    const uint32_t key = Round * 2 + static_cast<uint32_t>(QEnd);
    auto& memo = LeadsTo[C];
    if (memo.first == key) return memo.second;
    VIndex.Near(QX, QY, V2Near);
    uint32_t found = kNone;
    bool anyLive = false;
    for (const uint32_t d : V2Near) {
      const TFrameSeg& v2 = V[d];
      double rx, ry;
      int rEnd;
      if (v2.Used != 0 || !SideMeets(v2, QX, QY, rx, ry, rEnd)) continue;
      if (std::isfinite(rx) && std::isfinite(ry)) anyLive = true;
      if (PointsMeet(rx, ry, SX, SY)) {
        found = d;
        break;
      }
    }
    if (!anyLive) DeadQ[C * 2 + QEnd] = 1;
    memo = {key, found};
    return found;
  }

  uint32_t FirstReturnBesides(uint32_t B, double QX, double QY, double SX, double SY) {
    VIndex.Near(QX, QY, V2Near);
    for (const uint32_t d : V2Near) {
      const TFrameSeg& v2 = V[d];
      double rx, ry;
      int rEnd;
      if (d == B || v2.Used != 0 || !SideMeets(v2, QX, QY, rx, ry, rEnd)) continue;
      if (PointsMeet(rx, ry, SX, SY)) return d;
    }
    return kNone;
  }

  void Close(const Closing& C, std::vector<TFrameRect>& Frames) {
    TFrameSeg& h1 = H[C.H1];
    TFrameSeg& v1 = V[C.V1];
    TFrameRect frame;
    frame.XMin = h1.X1 < h1.X2 ? h1.X1 : h1.X2;
    frame.XMax = h1.X1 < h1.X2 ? h1.X2 : h1.X1;
    frame.YMin = v1.Y1 < v1.Y2 ? v1.Y1 : v1.Y2;
    frame.YMax = v1.Y1 < v1.Y2 ? v1.Y2 : v1.Y1;
    Frames.push_back(frame);
    const auto number = static_cast<int32_t>(Frames.size());
    h1.Used = v1.Used = H[C.H2].Used = V[C.V2].Used = number;
  }

  TSegList& H;
  TSegList& V;
  TEndIndex HIndex, VIndex;
  std::vector<uint8_t> DeadQ;  // per horizontal side and end as Q
  std::vector<uint8_t> DeadP;  // per vertical side and end as P
  std::vector<uint8_t> Lone;   // per vertical side and end: no free horizontal side there
  std::vector<std::pair<uint32_t, uint32_t>> LeadsTo;  // per H2: round and end, V2 found
  uint32_t Round = 0;
  std::vector<uint32_t> V1Near, H2Near, V2Near, HAt;
};

// The grid key of a frame: its centre truncated toward zero to multiples of
// HalfWidth and HalfHeight (so the cell around 0 is twice as wide).
void FrameSortKey(const TFrameRect& Frame, double HalfWidth, double HalfHeight, double& KX,
                  double& KY) {
  KX = std::trunc(((Frame.XMin + Frame.XMax) / 2) / HalfWidth) * HalfWidth;
  KY = std::trunc(((Frame.YMin + Frame.YMax) / 2) / HalfHeight) * HalfHeight;
}

}  // namespace

void OrderFrames(std::vector<TFrameRect>& Frames, int32_t NumberingDirection) {
  if (Frames.size() < 2) return;
  double minWidth = Frames[0].XMax - Frames[0].XMin;
  double minHeight = Frames[0].YMax - Frames[0].YMin;
  for (const TFrameRect& f : Frames) {
    if (f.XMax - f.XMin < minWidth) minWidth = f.XMax - f.XMin;
    if (f.YMax - f.YMin < minHeight) minHeight = f.YMax - f.YMin;
  }
  const double hw = minWidth / 2;
  const double hh = minHeight / 2;
  const size_t n = Frames.size();
  std::vector<double> kx(n), ky(n);
  for (size_t i = 0; i < n; ++i) FrameSortKey(Frames[i], hw, hh, kx[i], ky[i]);

  // The selection sort moves the first frame of the least key among those
  // not yet placed to the front, by one exchange. With whole-cell keys that
  // is replayed in n log n: keys become ranks, and a tree over the positions
  // gives the first least rank of the rest. Keys are multiples of a cell of
  // at least 0.5, so two keys within the tolerance are the same key; an
  // infinite key is equal to itself and beyond every finite one. A NaN key
  // compares as equal to every key: harmless when all keys of that axis are
  // NaN (an infinite cell), but not in a mix. For keys that are not whole
  // cells of 0.5 or more, or such a mix, only the plain sort gives the same
  // order.
  if (!KeysAreCells(kx, hw) || !KeysAreCells(ky, hh)) {
    SelectionSort(Frames, kx, ky, NumberingDirection);
    return;
  }
  std::vector<size_t> byKey(n);
  for (size_t i = 0; i < n; ++i) byKey[i] = i;
  const auto before = [&](size_t A, size_t B) {
    if (NumberingDirection == 0) {
      if (ky[A] != ky[B]) return ky[A] > ky[B];
      return kx[A] < kx[B];
    }
    if (kx[A] != kx[B]) return kx[A] < kx[B];
    return ky[A] > ky[B];
  };
  std::sort(byKey.begin(), byKey.end(), before);
  std::vector<uint32_t> rank(n);
  uint32_t r = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && before(byKey[i - 1], byKey[i])) ++r;
    rank[byKey[i]] = r;
  }

  TFirstLeast tree(rank);
  for (size_t i = 0; i + 1 < n; ++i) {
    const size_t best = tree.FirstLeastFrom(i);
    if (best != i) {
      jww::ExchangeDouble(Frames[i].XMin, Frames[best].XMin);
      jww::ExchangeDouble(Frames[i].YMin, Frames[best].YMin);
      jww::ExchangeDouble(Frames[i].XMax, Frames[best].XMax);
      jww::ExchangeDouble(Frames[i].YMax, Frames[best].YMax);
      tree.Set(best, tree.Rank(i));
    }
  }
}

namespace {

enum class TSideKind { None, Horizontal, Vertical };

TSideKind SideKind(const TFrameLine& L) {
  if (!HasFrameAttributes(L.PenColor, L.PenStyle, L.PenWidth)) return TSideKind::None;
  const double dx = std::fabs(L.StartX - L.EndX);
  const double dy = std::fabs(L.StartY - L.EndY);
  if (dx >= FrameMinSide && dy <= FrameTolerance) return TSideKind::Horizontal;
  if (dx <= FrameTolerance && dy >= FrameMinSide) return TSideKind::Vertical;
  return TSideKind::None;
}

}  // namespace

void TFrameSides::TList::push_back(const TSide& Side) {
  // The search numbers sides and their ends in 32 bits.
  if (Size == kMaxSides) throw std::length_error("more frame sides than the search can number");
  if ((Size & kMask) == 0) Blocks.push_back(std::make_unique<TSide[]>(kMask + 1));
  (*this)[Size] = Side;
  ++Size;
}

void TFrameSides::Add(const TFrameLine& Line) {
  const TSideKind kind = SideKind(Line);
  if (kind == TSideKind::None) return;
  TList& list = kind == TSideKind::Horizontal ? Horizontal : Vertical;
  list.push_back(TSide{0, Line.StartX, Line.StartY, Line.EndX, Line.EndY});
}

void FindFrames(TFrameSides& Sides, int32_t NumberingDirection, std::vector<TFrameRect>& Frames) {
  Frames.clear();
  Frames.shrink_to_fit();
  if (!Sides.Horizontal.empty() && !Sides.Vertical.empty())
    TChainSearch(Sides.Horizontal, Sides.Vertical).Run(Frames);
  Sides = TFrameSides();
  Frames.shrink_to_fit();
  OrderFrames(Frames, NumberingDirection);
}

}  // namespace frames
