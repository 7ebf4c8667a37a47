// Paper frames as both programs find and number them. Nothing here knows the
// drawing model: each program hands in its own line records, read in place
// into TFrameSides (the separator its drawing's lines as a list, AddLines; the
// frame tool each line of "JWC_TEMP.TXT" as it is read, AddRecord), and must
// get the same frames in the same order back from FindFrames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace frames {

/// Attributes of a frame side; name texts and frame numbers share the colour.
/// Whether a line has them is HasFrameAttributes, below.
constexpr int32_t FrameColor = 9;
constexpr int32_t FrameLineType = 19;
constexpr int32_t FrameLineWidth = 200;
/// The frame attributes as the programs name them to the user.
inline constexpr std::string_view FrameAttributeNames = "補助線色・倍長線種４・線幅200";
/// The marks of a name text, which the frame tool writes and the separator
/// reads: "【名】" begins it, and what follows "【Ｌ】" is its layer list.
inline constexpr std::string_view NameTextPrefix = "【名】";
inline constexpr std::string_view LayerListMark = "【Ｌ】";
/// Least extent of a side along its own axis, in mm.
constexpr double FrameMinSide = 1.0;
/// Deviation of a side from its axis, gap between ends that meet, and the
/// difference between two sort keys that still count as equal.
constexpr double FrameTolerance = 1e-8;

/// One line as the frame finder sees it: colour, line type, width and ends,
/// the fields it reads of each program's own line record.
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

/// The line of the separator's settings file ("Brenvolt.dat") that holds its
/// numbering direction, where the frame tool reads it to number frames as
/// the separator will.
constexpr int NumberingDirectionLine = 17;

/// Puts Frames in numbering order: rows from the top, each left to right, when
/// NumberingDirection is 0; columns from the left, each top to bottom,
/// otherwise. The order is that of a selection sort in which a later frame
/// with equal keys never replaces the best so far: equal frames end up in
/// the order its exchanges leave, which the frame tool's numbers must
/// reproduce exactly.
void OrderFrames(std::vector<TFrameRect>& Frames, int32_t NumberingDirection);

/// True for the colour, line type and width of a frame side: the one test of
/// them, wherever a line is taken for a frame side or left out as one.
constexpr bool HasFrameAttributes(int32_t PenColor, int32_t PenStyle, int32_t PenWidth) {
  return PenColor == FrameColor && PenStyle == FrameLineType && PenWidth == FrameLineWidth;
}

/// The candidate sides among a list of lines, in list order: the lines of the
/// frame attributes that are horizontal or vertical and at least FrameMinSide
/// long; every other line is passed over at once. The lines are handed in one
/// by one, so that no caller copies its list, and they may come as they are
/// read: the sides are kept in blocks that never move, so that a list of
/// millions of sides grows without a copy of what it holds.
class TFrameSides {
 public:
  /// Keeps a record with the fields of TFrameLine, read in place, when it is
  /// a candidate side.
  template <class TRecord>
  void AddRecord(const TRecord& L) {
    if (HasFrameAttributes(L.PenColor, L.PenStyle, L.PenWidth))
      Add(TFrameLine{L.PenColor, L.PenStyle, L.PenWidth, L.StartX, L.StartY, L.EndX, L.EndY});
  }
  /// AddRecord for the first N records of Lines, by position.
  template <class TLines>
  void AddLines(const TLines& Lines, size_t N) {
    for (size_t i = 0; i < N; ++i) AddRecord(Lines[i]);
  }

  /// One candidate side: 0 while free, else the number of the frame that took
  /// it, and its start and end in the line's own direction.
  struct TSide {
    int32_t Used = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  };

  /// The sides of one direction in the order added.
  class TList {
   public:
    size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    TSide& operator[](size_t I) { return Blocks[I >> kShift][I & kMask]; }
    const TSide& operator[](size_t I) const { return Blocks[I >> kShift][I & kMask]; }
    /// Throws std::length_error beyond kMaxSides sides.
    void push_back(const TSide& Side);
    static constexpr size_t kMaxSides = INT32_MAX;

   private:
    static constexpr size_t kShift = 10;
    static constexpr size_t kMask = (size_t{1} << kShift) - 1;
    std::vector<std::unique_ptr<TSide[]>> Blocks;
    size_t Size = 0;
  };

 private:
  friend void FindFrames(TFrameSides& Sides, int32_t NumberingDirection, std::vector<TFrameRect>& Frames);
  /// Keeps Line when it is a candidate side.
  void Add(const TFrameLine& Line);
  TList Horizontal, Vertical;
};

/// Replaces Frames by the paper frames formed by the sides, in numbering
/// order: two horizontal and two vertical sides joined end to end into a
/// closed rectangle. The first closing chain in list order wins, and a side
/// serves at most one frame. The sides are used up.
void FindFrames(TFrameSides& Sides, int32_t NumberingDirection, std::vector<TFrameRect>& Frames);

}  // namespace frames
