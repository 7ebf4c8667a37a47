// The outputs of one drawing in one pass over its entities, as the run makes
// them: each entity's test figure is boxed once and indexed on a grid laid
// over the frames, so that each output tests only the entities that can
// reach its frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "jww/Drawing.h"
#include "separator/FrameNames.h"

namespace separator {

/// The outputs of one drawing in one pass over its entities: each entity's
/// test figure is boxed once, and each output runs the reach rule only on the
/// entities whose box can reach its frame. The drawing is left in a
/// state where every entity is marked left out; Extract unmarks one output's
/// entities and asks the writer to shift them to the frame's centre and to
/// walk only them, Release marks them again, and Restore gives the drawing
/// back as it was. The run calls, for one drawing:
///
///   AppendAuxiliaryFrame (when asked); save the paper size and print origin;
///   FindFrames; AssignNames; Assign;
///   for each frame and name: Extract; write when anything beyond the
///   auxiliary lines is left; Release;
///   then Restore, and the saved paper size and print origin.
///
/// Outputs are those of narrowing the drawing as loaded to each output in
/// turn by the same rule, with every coordinate written as its loaded value
/// less the frame's centre.
class TFrameAssignment {
 public:
  /// Boxes and indexes the first Header.EntityCount entities against Frames
  /// (kept by reference until the drawing is done) and marks every entity
  /// left out.
  void Assign(jww::TJwwData& Drawing, const std::vector<TZumenWakuField>& Frames, bool DrawFFFrame);
  /// Narrows the drawing to frame FrameIndex of Frames and its name entry
  /// NameIndex, without moving anything: the writer shifts.
  void Extract(jww::TJwwData& Drawing, size_t FrameIndex, int32_t NameIndex, double Margin);
  /// Marks the entities of the last Extract left out again; the writer's
  /// shift and entry list off.
  void Release(jww::TJwwData& Drawing);
  /// Release, then every entity unmarked and every count as before Assign;
  /// the pass's own memory is given back.
  void Restore(jww::TJwwData& Drawing);

  /// Positions along one axis of the finite frames' bounds in 65536 steps:
  /// a step is a non-decreasing function of the coordinate, so that two
  /// ranges that overlap give steps that overlap, and a box of steps holds
  /// every point whose coordinates lie in the box it was made from.
  struct TAxis {
    double Origin = 0;  // half the lowest bound
    double Scale = 0;   // steps per half millimetre; 0 puts everything on step 0
    void Place(double Lo, double Hi);
    uint16_t Step(double V) const {
      // Halves, so that no difference of two finite values overflows.
      const double t = (V * 0.5 - Origin) * Scale;
      if (!(t > 0)) return 0;
      if (t >= 65535) return 65535;
      return static_cast<uint16_t>(t);
    }
  };
  /// Per-entity box of its test figure in steps.
  struct TBox {
    uint16_t XMin, YMin, XMax, YMax;
  };

 private:
  // What Assign made of each order entry: never marked; left out of every
  // output; in every output; tried against every frame; boxed and found
  // through the grid's cells; boxed and too wide for the cells, tried against
  // every finite frame by its box; boxed and beyond every finite frame.
  enum TClass : uint8_t { Untouched, LeftOutAlways, InEvery, Candidate, Celled, Wide, Beyond };
  static bool Boxed(uint8_t C) { return C >= Celled; }

  const std::vector<TZumenWakuField>* Frames = nullptr;
  int32_t FirstAuxiliary = 0;
  bool HasAuxiliary = false;
  std::vector<uint8_t> Class;      // per order entry
  std::unique_ptr<TBox[]> Boxes;   // per order entry, for boxed ones
  std::vector<uint32_t> Always;    // InEvery and Candidate entries
  std::vector<uint32_t> WideOnes;  // Wide entries
  // The grid over the finite frames' bounds, cell lists in one array.
  TAxis AxisX, AxisY;
  frames::TFrameRect All;  // the finite frames' bounds
  int32_t GridW = 1, GridH = 1;
  std::vector<uint32_t> CellStart, CellEntries;
  std::vector<uint64_t> Taken;  // one bit per order entry, clear between outputs
  std::vector<uint32_t> Unmarked;  // entries of kind 1..7 naming no record
  std::vector<uint32_t> Candidates, Selected, WriteList;

  /// Lays the grid over the finite frames; false when there are none.
  bool PlaceGrid(const std::vector<TZumenWakuField>& FrameList);
  uint32_t CellX(uint16_t Step) const { return (uint32_t{Step} * static_cast<uint32_t>(GridW)) >> 16; }
  uint32_t CellY(uint16_t Step) const { return (uint32_t{Step} * static_cast<uint32_t>(GridH)) >> 16; }
  TBox StepsOf(double X0, double Y0, double X1, double Y1) const {
    return TBox{AxisX.Step(X0), AxisY.Step(Y0), AxisX.Step(X1), AxisY.Step(Y1)};
  }
  /// The box of an entity, a step wider on each side: where the processor
  /// computes in wider registers, the same step may come out one less or
  /// more elsewhere, and a box must still hold whatever a frame's steps say.
  TBox BoxOf(double X0, double Y0, double X1, double Y1) const {
    const TBox b = StepsOf(X0, Y0, X1, Y1);
    auto down = [](uint16_t S) { return static_cast<uint16_t>(S > 0 ? S - 1 : 0); };
    auto up = [](uint16_t S) { return static_cast<uint16_t>(S < 65535 ? S + 1 : 65535); };
    return TBox{down(b.XMin), down(b.YMin), up(b.XMax), up(b.YMax)};
  }
  void CollectCandidates(const TZumenWakuField& Frame);
};

}  // namespace separator
