// What every output of a drawing shares: the sheet it is drawn on (the
// paper size of its frame, no print origin) and the auxiliary frame, appended
// once per drawing and placed on each output's frame inset by the margin.
#pragma once

#include <cstdint>

#include "jww/Drawing.h"
#include "separator/FrameNames.h"

namespace separator {

/// Paper size codes of the header: the A0 to A4 sheets, and the code used
/// where even A0 is too small.
enum : int32_t {
  PaperA0 = 0,
  PaperA1 = 1,
  PaperA2 = 2,
  PaperA3 = 3,
  PaperA4 = 4,
  PaperOverA0 = 8,
};

/// The paper size of a frame Width x Height mm: a frame at least as wide as
/// high is measured by its width against the landscape sheets' long sides, a
/// higher one by its height against their short sides, each plus 20 mm.
int32_t PaperSizeOf(double Width, double Height);

/// Appends the four auxiliary lines (the frames' colour, but line type 1 and
/// width 0, never frame sides; layer F of group F, all ends 0) after the first LineCount lines and their order
/// entries after the first Header.EntityCount entries, raising both counts by
/// four. Once per loaded drawing, before anything else of its outputs.
void AppendAuxiliaryFrame(jww::TJwwData& Drawing);

constexpr int kAuxiliaryLineCount = 4;

/// The first of the auxiliary lines: the last four lines of the drawing when
/// the frame is asked for and the drawing holds them (Present), else
/// LineCount, past every line.
int32_t FirstAuxiliaryLine(const jww::TJwwData& Drawing, bool DrawFFFrame, bool& Present);

/// The header of one output: the frame's paper size, no print origin, and
/// with Auxiliary the auxiliary lines from FirstAuxiliary on placed on the
/// frame inset by Margin; the frame's centre, which the output is moved to,
/// in CX and CY.
void PrepareOutput(jww::TJwwData& Drawing, const TZumenWakuField& Frame, bool Auxiliary, int32_t FirstAuxiliary,
                   double Margin, double& CX, double& CY);

}  // namespace separator
