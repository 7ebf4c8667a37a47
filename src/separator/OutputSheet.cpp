/*
 * Sets a drawing up for one frame's output: PaperSizeOf picks the paper from the frame's width and
 * height, and PrepareOutput also zeroes the print origin. AppendAuxiliaryFrame adds four
 * frame-coloured lines at the end of the lines and the entity order. FirstAuxiliaryLine gives the
 * index of the first of those lines, which PrepareOutput needs, and PrepareOutput then moves those
 * same four lines onto each frame, inset by Margin.
 */
#include "separator/OutputSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frames/SheetFrames.h"

namespace separator {

using jww::TEntJwwOrderItem;
using jww::TJwwData;

namespace {

// Corners run bottom-left, bottom-right, top-right, top-left; line k joins corner k to corner
// (k+1) mod 4, closing the rectangle. For CX=0, W=420 and Margin=10, left=-200 and right=200.
void PlaceAuxiliaryLines(TJwwData& D, int32_t First, double CX, double CY, double W, double H, double Margin) {
  const double left = CX - W / 2 + Margin;
  const double bottom = CY - H / 2 + Margin;
  const double right = left + (W - 2 * Margin);
  const double top = bottom + (H - 2 * Margin);
  const double corners[][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
  for (int k = 0; k < kAuxiliaryLineCount; ++k) {
    jww::TEntJwwLine& l = D.Lines[First + k];
    l.StartX = corners[k][0];
    l.StartY = corners[k][1];
    l.EndX = corners[(k + 1) % 4][0];
    l.EndY = corners[(k + 1) % 4][1];
  }
}

}  // namespace

// A landscape frame is sized by its width and a portrait one by its height. For example, width 420
// and height 297 gives A3, because 420 lies between 317 and 440.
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
  // When the lines are absent, the clamped LineCount is returned, so no existing line index
  // reaches it.
  return Present ? Drawing.LineCount - kAuxiliaryLineCount : std::max(Drawing.LineCount, 0);
}

void AppendAuxiliaryFrame(TJwwData& Drawing) {
  const int32_t first = std::max(Drawing.LineCount, 0);
  // Resizing to exactly the count plus four drops any stored lines past LineCount.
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

}  // namespace separator
