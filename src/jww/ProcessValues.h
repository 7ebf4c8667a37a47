// Process-wide values of the drawing file model; they belong to no single
// drawing. The separator's window sets the folders and switches at start-up,
// and its run sets them again where a drawing needs it: the image folder
// beside a drawing's outputs when the temporary folder gave none, and the
// abort poll for the time of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace jww {

/// Folder of the program file, ending with the path delimiter.
extern std::string ProgramFolder;
/// Folder that embedded images are extracted into and read back from, ending
/// with the path delimiter; empty, no image can be extracted (each one to be
/// extracted is lost, and a save that needs it fails).
extern std::string BindImageFolder;
/// While reading, write each embedded image into BindImageFolder.
extern bool ExtractBindImages;
/// Read the embedded image list even when nothing is extracted.
extern bool KeepBindImages;

class TgraAttribute;
/// Display attribute table, refilled from every drawing the separator reads.
/// Created and freed by the separator's window; empty until then.
extern std::unique_ptr<TgraAttribute> GraAttribute;

/// Bounding box of the last drawing for which one was started (0 at start).
extern double ExtentMinX;
extern double ExtentMinY;
extern double ExtentMaxX;
extern double ExtentMaxY;
/// Entities of block definitions that the extents place one by one, over all
/// the drawing's inserts; beyond it each insert adds its definition's box.
extern uint64_t ExtentPlacementLimit;

/// Asked now and then while one drawing is read or its extents computed, so
/// that a long drawing can be stopped part-way: true means stop. The program
/// sets it for the time of its run; while it is empty nothing stops.
extern std::function<bool()> AbortPoll;
/// Units of work (objects read, entities placed) between two questions.
extern uint32_t AbortPollInterval;
/// Work counted since the last question.
extern uint32_t AbortPollWork;

/// AbortPoll's answer now; false when none is set.
bool PollAbort();
/// Counts one unit of work and asks PollAbort every AbortPollInterval-th
/// time; true when it said stop. Cheap enough for any inner loop.
inline bool AbortPollDue() {
  if (++AbortPollWork < AbortPollInterval) return false;
  AbortPollWork = 0;
  return PollAbort();
}

}  // namespace jww
