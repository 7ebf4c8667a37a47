#include "frames/SheetFrames.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "jww/Func_.h"

namespace frames {

namespace {

struct TFrameSeg {
  int32_t Used = 0;  // 0 while free, else the 1-based number of its frame
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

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
class TEndIndex {
 public:
  void Build(const std::vector<TFrameSeg>& Sides) {
    Ends.clear();
    Ends.reserve(Sides.size() * 2);
    for (size_t i = 0; i < Sides.size(); ++i) {
      const TFrameSeg& s = Sides[i];
      const auto side = static_cast<uint32_t>(i);
      if (std::isfinite(s.X1) && std::isfinite(s.Y1)) Ends.push_back({s.X1, s.Y1, side});
      if (std::isfinite(s.X2) && std::isfinite(s.Y2)) Ends.push_back({s.X2, s.Y2, side});
    }
    std::sort(Ends.begin(), Ends.end(), [](const TEnd& A, const TEnd& B) {
      if (A.X != B.X) return A.X < B.X;
      if (A.Y != B.Y) return A.Y < B.Y;
      return A.Side < B.Side;
    });
  }

  /// The sides with an end possibly meeting (X, Y), in list order, each once.
  void Near(double X, double Y, std::vector<uint32_t>& Out) const {
    Out.clear();
    if (!std::isfinite(X) || !std::isfinite(Y)) return;
    const double xLo = X - kWindow, xHi = X + kWindow;
    const double yLo = Y - kWindow, yHi = Y + kWindow;
    auto run = std::lower_bound(Ends.begin(), Ends.end(), xLo,
                                [](const TEnd& E, double V) { return E.X < V; });
    while (run != Ends.end() && run->X <= xHi) {
      const auto runEnd = EndOfRun(run);
      auto e = std::lower_bound(run, runEnd, yLo, [](const TEnd& E, double V) { return E.Y < V; });
      for (; e != runEnd && e->Y <= yHi; ++e) Out.push_back(e->Side);
      run = runEnd;
    }
    // Ends at one point come in list order already.
    if (!std::is_sorted(Out.begin(), Out.end())) std::sort(Out.begin(), Out.end());
    Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
  }

 private:
  static constexpr double kWindow = 2 * FrameTolerance;
  struct TEnd {
    double X, Y;
    uint32_t Side;
  };
  using TIter = std::vector<TEnd>::const_iterator;

  // The end of the run of ends with Run's x, searched with growing steps:
  // ends a hair apart each make a run of one, a column of frames one long
  // run.
  TIter EndOfRun(TIter Run) const {
    const double x = Run->X;
    const auto left = static_cast<size_t>(Ends.end() - Run);
    size_t known = 0, bound = 1;  // Run[known] has the run's x
    while (bound < left && Run[static_cast<ptrdiff_t>(bound)].X == x) {
      known = bound;
      bound *= 2;
    }
    return std::upper_bound(Run + static_cast<ptrdiff_t>(known) + 1, Run + static_cast<ptrdiff_t>(std::min(bound, left)),
                            x, [](double V, const TEnd& E) { return V < E.X; });
  }

  std::vector<TEnd> Ends;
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
  TChainSearch(std::vector<TFrameSeg>& Horizontal, std::vector<TFrameSeg>& Vertical)
      : H(Horizontal), V(Vertical) {
    HIndex.Build(H);
    VIndex.Build(V);
    DeadQ.assign(H.size() * 2, 0);
    DeadP.assign(V.size() * 2, 0);
    Lone.assign(V.size() * 2, 0);
    LeadsTo.assign(H.size() * 2, {0, 0});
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
    auto& memo = LeadsTo[C * 2 + QEnd];
    if (memo.first == Round) return memo.second;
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
    memo = {Round, found};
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

  std::vector<TFrameSeg>& H;
  std::vector<TFrameSeg>& V;
  TEndIndex HIndex, VIndex;
  std::vector<uint8_t> DeadQ;  // per horizontal side and end as Q
  std::vector<uint8_t> DeadP;  // per vertical side and end as P
  std::vector<uint8_t> Lone;   // per vertical side and end: no free horizontal side there
  std::vector<std::pair<uint32_t, uint32_t>> LeadsTo;  // per (H2, end): round, V2 found
  uint32_t Round = 0;
  std::vector<uint32_t> V1Near, H2Near, V2Near, HAt;
};

}  // namespace

void FrameSortKey(const TFrameRect& Frame, double HalfWidth, double HalfHeight, double& KX,
                  double& KY) {
  KX = std::trunc(((Frame.XMin + Frame.XMax) / 2) / HalfWidth) * HalfWidth;
  KY = std::trunc(((Frame.YMin + Frame.YMax) / 2) / HalfHeight) * HalfHeight;
}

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

void FindFrames(std::span<const TFrameLine> Lines, int32_t NumberingDirection,
                std::vector<TFrameRect>& Frames) {
  Frames.clear();
  Frames.shrink_to_fit();

  // The lists grow geometrically: growing them by a fixed step would copy
  // them over and over, quadratic in their length.
  std::vector<TFrameSeg> horizontal;
  std::vector<TFrameSeg> vertical;
  for (const TFrameLine& l : Lines) {
    if (l.PenColor != FrameColor || l.PenStyle != FrameLineType || l.PenWidth != FrameLineWidth)
      continue;
    const double dx = std::fabs(l.StartX - l.EndX);
    const double dy = std::fabs(l.StartY - l.EndY);
    const TFrameSeg seg{0, l.StartX, l.StartY, l.EndX, l.EndY};
    if (dx >= FrameMinSide && dy <= FrameTolerance)
      horizontal.push_back(seg);
    else if (dx <= FrameTolerance && dy >= FrameMinSide)
      vertical.push_back(seg);
  }
  if (!horizontal.empty() && !vertical.empty()) TChainSearch(horizontal, vertical).Run(Frames);

  Frames.shrink_to_fit();
  OrderFrames(Frames, NumberingDirection);
}

}  // namespace frames
