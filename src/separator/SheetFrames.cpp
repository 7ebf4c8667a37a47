/*
 * Finds the rectangular paper frames among a drawing's lines and orders them for numbering.
 * FindFrames keeps only lines with the frame pen, sorts them into horizontal and vertical sides,
 * then chains horizontal, vertical, horizontal and vertical sides corner to corner back to the
 * start, marking each side taken with its frame's number so that no side serves two frames.
 * OrderFrames then sorts the frames by a key that snaps each frame's centre to a grid of half the
 * smallest frame's width and height. MbcsPos and HasForbiddenNameChar search text byte by byte but
 * start a match only at a character boundary.
 */
#include "separator/SheetFrames.h"

#include <cmath>
#include <cstddef>

#include "jww/Func_.h"

namespace separator {

namespace {

// Frame lists and side lists grow by this many entries at a time.
constexpr size_t kGrowStep = 200;

// One candidate side of a frame, as its two ends in the order the line was drawn.
struct TFrameSeg {
  int32_t Used = 0;  // 0 while free, else the 1-based number of its frame
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Capacity grows by kGrowStep entries at a time rather than by whatever push_back would choose.
template <typename T>
void AppendGrowing(std::vector<T>& List, const T& Item) {
  if (List.size() == List.capacity()) List.reserve(List.size() + kGrowStep);
  List.push_back(Item);
}

// Both coordinates must lie within FrameTolerance (inclusive), so the meeting zone is a square,
// not a circle.
bool PointsMeet(double XA, double YA, double XB, double YB) {
  return std::fabs(XA - XB) <= FrameTolerance && std::fabs(YA - YB) <= FrameTolerance;
}

// When one end of Seg meets (X, Y), gives its other end in (FarX, FarY).
bool SideMeets(const TFrameSeg& Seg, double X, double Y, double& FarX, double& FarY) {
  if (PointsMeet(Seg.X1, Seg.Y1, X, Y)) {
    FarX = Seg.X2;
    FarY = Seg.Y2;
    return true;
  }
  if (PointsMeet(Seg.X2, Seg.Y2, X, Y)) {
    FarX = Seg.X1;
    FarY = Seg.Y1;
    return true;
  }
  return false;
}

// Direction 0 puts higher rows (larger Y) first, then left to right; any other value puts left
// columns first, then top to bottom. Keys within FrameTolerance count as the same row or column:
// A(0,100) and B(50,100) with direction 0 tie on Y, so A precedes B.
bool Precedes(double KXA, double KYA, double KXB, double KYB, int32_t NumberingDirection) {
  if (NumberingDirection == 0) {
    if (std::fabs(KYA - KYB) > FrameTolerance) return KYA > KYB;
    return KXA < KXB;
  }
  if (std::fabs(KXA - KXB) > FrameTolerance) return KXA < KXB;
  return KYA > KYB;
}

}  // namespace

// Returns the 1-based byte position of Sub in S, or 0 when absent or when either is empty; after a
// lead byte it steps two, so a trail byte never starts a match.
int MbcsPos(std::string_view Sub, std::string_view S) {
  if (Sub.empty() || S.empty()) return 0;
  size_t i = 0;
  // The remaining-length test keeps compare from reading past the end of S.
  while (i < S.size() && S.size() - i >= Sub.size()) {
    if (S.compare(i, Sub.size(), Sub) == 0) return static_cast<int>(i + 1);
    i += jww::IsMbcsLeadByte(static_cast<unsigned char>(S[i])) ? 2 : 1;
  }
  return 0;
}

bool HasForbiddenNameChar(std::string_view S) {
  // Each forbidden character is searched as a one-byte string, so it matches only as a whole
  // character, never as the second byte of a double-byte one.
  for (const char c : ForbiddenNameChars) {
    if (MbcsPos(std::string_view(&c, 1), S) > 0) return true;
  }
  return false;
}

// The centre is divided by the half size and truncated toward zero: a centre X of 350 with
// HalfWidth 200 gives trunc(1.75) * 200 = 200, and -350 gives -200.
void FrameSortKey(const TFrameRect& Frame, double HalfWidth, double HalfHeight, double& KX,
                  double& KY) {
  KX = std::trunc(((Frame.XMin + Frame.XMax) / 2) / HalfWidth) * HalfWidth;
  KY = std::trunc(((Frame.YMin + Frame.YMax) / 2) / HalfHeight) * HalfHeight;
}

// Selection sort on the keys; lists of fewer than two frames are left as they are.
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

  // Each pass brings to position i the frame whose key precedes every later one; because Precedes
  // is strict, ties keep the earlier frame.
  for (size_t i = 0; i + 1 < Frames.size(); ++i) {
    size_t best = i;
    double bestX, bestY;
    FrameSortKey(Frames[i], hw, hh, bestX, bestY);
    for (size_t j = i + 1; j < Frames.size(); ++j) {
      double kx, ky;
      FrameSortKey(Frames[j], hw, hh, kx, ky);
      if (Precedes(kx, ky, bestX, bestY, NumberingDirection)) {
        best = j;
        bestX = kx;
        bestY = ky;
      }
    }
    // The four bounds are exchanged field by field.
    if (best != i) {
      jww::ExchangeDouble(Frames[i].XMin, Frames[best].XMin);
      jww::ExchangeDouble(Frames[i].YMin, Frames[best].YMin);
      jww::ExchangeDouble(Frames[i].XMax, Frames[best].XMax);
      jww::ExchangeDouble(Frames[i].YMax, Frames[best].YMax);
    }
  }
}

void FindFrames(std::span<const TFrameLine> Lines, int32_t NumberingDirection,
                std::vector<TFrameRect>& Frames) {
  // The output is emptied and its capacity released so that it holds only this call's frames.
  Frames.clear();
  Frames.shrink_to_fit();

  std::vector<TFrameSeg> horizontal;
  std::vector<TFrameSeg> vertical;
  for (const TFrameLine& l : Lines) {
    // A line is a candidate only when its pen colour, style and width all equal the frame values.
    if (l.PenColor != FrameColor || l.PenStyle != FrameLineType || l.PenWidth != FrameLineWidth)
      continue;
    const double dx = std::fabs(l.StartX - l.EndX);
    const double dy = std::fabs(l.StartY - l.EndY);
    const TFrameSeg seg{0, l.StartX, l.StartY, l.EndX, l.EndY};
    // Horizontal means an X extent of at least FrameMinSide with a Y extent within FrameTolerance,
    // and vertical is the reverse; short or slanted lines are dropped.
    if (dx >= FrameMinSide && dy <= FrameTolerance)
      AppendGrowing(horizontal, seg);
    else if (dx <= FrameTolerance && dy >= FrameMinSide)
      AppendGrowing(vertical, seg);
  }

  // From h1's second end, look for an unused vertical side meeting it, then a different unused
  // horizontal side meeting that side's far end, then a different unused vertical side, whose far
  // end must come back to h1's first end. The first chain that closes wins, and closed ends every
  // inner loop.
  for (size_t a = 0; a < horizontal.size(); ++a) {
    TFrameSeg& h1 = horizontal[a];
    if (h1.Used != 0) continue;
    bool closed = false;
    for (size_t b = 0; b < vertical.size() && !closed; ++b) {
      TFrameSeg& v1 = vertical[b];
      double px, py;
      // SideMeets accepts either end, so sides may have been drawn in either direction.
      if (v1.Used != 0 || !SideMeets(v1, h1.X2, h1.Y2, px, py)) continue;
      for (size_t c = 0; c < horizontal.size() && !closed; ++c) {
        TFrameSeg& h2 = horizontal[c];
        double qx, qy;
        if (c == a || h2.Used != 0 || !SideMeets(h2, px, py, qx, qy)) continue;
        for (size_t d = 0; d < vertical.size() && !closed; ++d) {
          TFrameSeg& v2 = vertical[d];
          double rx, ry;
          if (d == b || v2.Used != 0 || !SideMeets(v2, qx, qy, rx, ry)) continue;
          if (!PointsMeet(rx, ry, h1.X1, h1.Y1)) continue;
          TFrameRect frame;
          // The bounds come from h1's X values and v1's Y values alone; h2 and v2 only had to meet
          // at the corners within tolerance.
          frame.XMin = h1.X1 < h1.X2 ? h1.X1 : h1.X2;
          frame.XMax = h1.X1 < h1.X2 ? h1.X2 : h1.X1;
          frame.YMin = v1.Y1 < v1.Y2 ? v1.Y1 : v1.Y2;
          frame.YMax = v1.Y1 < v1.Y2 ? v1.Y2 : v1.Y1;
          AppendGrowing(Frames, frame);
          const auto number = static_cast<int32_t>(Frames.size());
          // All four sides carry the frame's 1-based number, so later searches skip them; a side
          // shared by two adjacent frames serves only the first one found.
          h1.Used = v1.Used = h2.Used = v2.Used = number;
          closed = true;
        }
      }
    }
  }

  // Spare capacity left by the growth steps is released before ordering.
  Frames.shrink_to_fit();
  OrderFrames(Frames, NumberingDirection);
}

}  // namespace separator
