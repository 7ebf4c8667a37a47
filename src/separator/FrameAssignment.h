// The outputs of one drawing in one pass over its entities, as the run makes
// them: each entity's test geometry is boxed once and indexed on a grid laid
// over the frames, so that each output tests only the entities that can
// reach its frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "jww/jwwunit.h"
#include "separator/FrameNames.h"

namespace separator {

/// The outputs of one drawing in one pass over its entities: each entity's
/// test geometry is boxed once, and each output runs ExtractFrame's test only
/// on the entities whose box can reach its frame. The drawing is left in a
/// state where every entity is marked left out; Extract unmarks one output's
/// entities and asks the writer to shift them to the frame's centre and to
/// walk only them, Release marks them again. The run calls, for one drawing:
///
///   AppendAuxiliaryFrame (when asked); SaveIndex; save the counts, paper size
///   and print origin; FindFrames; AssignNames; Assign;
///   for each frame and name: Extract; write when anything beyond the
///   auxiliary lines is left; Release;
///   then RestoreIndex and the saved counts, paper size and print origin.
///
/// Outputs are those of ExtractFrame on the drawing as loaded, with every
/// coordinate written as its loaded value less the frame's centre.
class TFrameAssignment {
 public:
  /// Boxes and indexes the first Header.EntityCount entities against Frames
  /// (kept by reference until the drawing is done) and marks every entity
  /// left out. Counts and order are those SaveIndex saw.
  void Assign(jww::TJwwData& Drawing, const std::vector<TZumenWakuField>& Frames, bool DrawFFFrame);
  /// ExtractFrame for frame FrameIndex of Frames and its name entry
  /// NameIndex, without moving anything: the writer shifts.
  void Extract(jww::TJwwData& Drawing, size_t FrameIndex, int32_t NameIndex, double Margin);
  /// Marks the entities of the last Extract left out again; the writer's
  /// shift and entry list off.
  void Release(jww::TJwwData& Drawing);

  /// Per-entity box of its test geometry, widened outward to floats.
  struct TBox {
    float XMin, YMin, XMax, YMax;
  };

 private:
  enum TClass : uint8_t { Untouched, LeftOutAlways, Indexed, Candidate };

  const std::vector<TZumenWakuField>* Frames = nullptr;
  int32_t FirstAuxiliary = 0;
  bool HasAuxiliary = false;
  std::vector<uint8_t> Class;      // per order entry
  std::unique_ptr<TBox[]> Boxes;   // per order entry, for Indexed ones
  // Per order entry: its first grid cell, with the span's width and height
  // less one above it; kNoCell when it is in no cell list.
  std::unique_ptr<uint32_t[]> Cells;
  static constexpr uint32_t kNoCell = 0xFFFFFFFF;
  static constexpr uint32_t kCellMask = 0xFFFFFF;
  static constexpr int kCellWidthShift = 24, kCellHeightShift = 26;
  std::vector<uint32_t> Always;    // Candidate entries: tested for every frame
  std::vector<uint32_t> Wide;      // Indexed entries spanning too many cells
  // The grid over the frames' bounds, cell lists in one array.
  double GridX0 = 0, GridY0 = 0, InvCellW = 1, InvCellH = 1;
  int32_t GridW = 1, GridH = 1;
  TBox All{};  // the finite frames' bounds
  std::vector<uint32_t> CellStart, CellEntries;
  std::vector<uint64_t> Taken;  // one bit per order entry, clear between outputs
  std::vector<uint32_t> Unmarked;  // entries of kind 1..7 naming no record
  std::vector<uint32_t> Candidates, Selected, WriteList;

  /// Lays the grid over the finite frames; false when there are none.
  bool PlaceGrid(const std::vector<TZumenWakuField>& FrameList);
  int32_t CellX(double X) const;
  int32_t CellY(double Y) const;
  void CollectCandidates(const TZumenWakuField& Frame);
};

}  // namespace separator
