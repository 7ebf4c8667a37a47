// Narrowing a loaded drawing in place to the entities of one frame and one
// name: what every output shares (its paper size, the auxiliary frame, its
// header), and the plain narrowing of one output at a time with its undoing.
// The run makes its outputs in one pass (FrameAssignment) and calls only the
// shared part; the plain narrowing is what the tests compare the pass with,
// called in this order for one drawing:
//
//   AppendAuxiliaryFrame (when the auxiliary frame is asked for); SaveIndex;
//   save the seven counts, the paper size and the print origin;
//   FindFrames; AssignNames;
//   for each frame and name: ExtractFrame; write when anything beyond the
//   auxiliary lines is left; ShiftBack; RestoreIndex; restore the counts;
//   after the last frame restore the paper size and the print origin.
//
// ShiftBack must come before RestoreIndex: it finds the moved entities by
// their unmarked order entries.
#pragma once

#include <cstdint>
#include <vector>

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

/// Appends the four auxiliary lines (colour 9, line type 1, width 0, layer F
/// of group F, all ends 0) after the first LineCount lines and their order
/// entries after the first Header.EntityCount entries, raising both counts by
/// four. Once per loaded drawing, before SaveIndex.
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

/// SavedIndex := the first Header.EntityCount entries of EntityOrder.
void SaveIndex(const jww::TJwwData& Drawing, std::vector<jww::TEntJwwOrderItem>& SavedIndex);

/// Copies SavedIndex back over the first Header.EntityCount entries of
/// EntityOrder, when it is not empty. The counts are the caller's to restore.
void RestoreIndex(jww::TJwwData& Drawing, const std::vector<jww::TEntJwwOrderItem>& SavedIndex);

/// Narrows the drawing to Frame and its name entry NameIndex: every entity
/// not for this output has 100 added to its order entry's Kind and its kind's
/// count lowered by one; the others are moved so that the frame's centre is
/// the origin. Sets the paper size, clears the print origin, and with
/// DrawFFFrame places the last four lines on the frame inset by Margin.
void ExtractFrame(jww::TJwwData& Drawing, const TZumenWakuField& Frame, int32_t NameIndex,
                  bool DrawFFFrame, double Margin);

/// Moves every entity whose order entry is unmarked back by the frame's
/// centre: exactly those ExtractFrame moved.
void ShiftBack(jww::TJwwData& Drawing, const TZumenWakuField& Frame);


}  // namespace separator
