// Paper frames as both programs find and number them. Nothing here knows the
// drawing model: the separator and the frame tool each hand in their lines as
// TFrameLine and must get the same frames in the same order back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace frames {

/// Attributes of a frame side; name texts and frame numbers share the colour.
constexpr int32_t FrameColor = 9;
constexpr int32_t FrameLineType = 19;
constexpr int32_t FrameLineWidth = 200;
/// Least extent of a side along its own axis, in mm.
constexpr double FrameMinSide = 1.0;
/// Deviation of a side from its axis, gap between ends that meet, and the
/// difference between two sort keys that still count as equal.
constexpr double FrameTolerance = 1e-8;

/// One line as the frame finder sees it: colour, line type, width and ends.
struct TFrameLine {
  int32_t PenColor = 0;
  int32_t PenStyle = 0;
  int32_t PenWidth = 0;
  double StartX = 0;
  double StartY = 0;
  double EndX = 0;
  double EndY = 0;
};

/// One found frame; always XMin <= XMax and YMin <= YMax.
struct TFrameRect {
  double XMin = 0;
  double YMin = 0;
  double XMax = 0;
  double YMax = 0;
};

/// The grid key of a frame: its centre truncated toward zero to multiples of
/// HalfWidth and HalfHeight (so the cell around 0 is twice as wide).
void FrameSortKey(const TFrameRect& Frame, double HalfWidth, double HalfHeight, double& KX,
                  double& KY);

/// Puts Frames in numbering order: rows from the top, each left to right, when
/// NumberingDirection is 0; columns from the left, each top to bottom,
/// otherwise. The order is that of a selection sort in which a later frame
/// with equal keys never replaces the best so far: equal frames end up in
/// the order its exchanges leave, which the frame tool's numbers must
/// reproduce exactly.
void OrderFrames(std::vector<TFrameRect>& Frames, int32_t NumberingDirection);

/// Replaces Frames by the paper frames formed by Lines, in numbering order:
/// four separate sides of the frame attributes, two horizontal and two
/// vertical, each at least FrameMinSide long, joined end to end into a closed
/// rectangle. The first closing chain in list order wins, and a side serves at
/// most one frame.
void FindFrames(std::span<const TFrameLine> Lines, int32_t NumberingDirection,
                std::vector<TFrameRect>& Frames);

}  // namespace frames
