// The plain per-output narrowing that the one-pass assignment of
// FrameAssignment.cpp must equal: each output narrows the drawing in place
// and undoes it before the next. The run does not call these; the tests
// compare the pass with them, called in this order for one drawing:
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
