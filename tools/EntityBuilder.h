// Drawings built in memory, record by record, for the tests and the tools:
// records with chosen attributes, the one routine that adds a record to a
// drawing or a block definition the way a load leaves it, and the paper
// frame of four sides that every test, seed and sample drawing is built with.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "jww/Drawing.h"
#include "jww/Records.h"

namespace jwwbuild {

jww::TEntJwwBase MakeBase(uint8_t PenStyle, uint16_t PenColor, uint16_t PenWidth = 0, uint16_t Layer = 0,
                          uint16_t LayerGroup = 0);
jww::TEntJwwLine MakeLine(double X1, double Y1, double X2, double Y2, uint16_t PenColor = 1,
                          uint8_t PenStyle = 1, uint16_t PenWidth = 0);
/// A text of font "MS Gothic" and size 2.5 from (X, Y) to (X + 10, Y).
jww::TEntJwwText MakeText(double X, double Y, std::string_view Text, uint16_t PenColor = 1,
                          int32_t TextKind = 1);
jww::TEntJwwBlockInsert MakeInsert(int32_t BlockNo, double X = 0, double Y = 0);
/// Gives B the colour, line type and width of a paper frame's sides.
void SetFrameAttributes(jww::TEntJwwBase& B);
/// A line of the frame attributes from (X1, Y1) to (X2, Y2).
jww::TEntJwwLine MakeFrameSide(double X1, double Y1, double X2, double Y2);

/// The kind number of each record type.
template <class TRecord>
constexpr int32_t KindOf() {
  using R = std::remove_cvref_t<TRecord>;
  if constexpr (std::is_same_v<R, jww::TEntJwwLine>) return jww::kKindLine;
  else if constexpr (std::is_same_v<R, jww::TEntJwwArc>) return jww::kKindArc;
  else if constexpr (std::is_same_v<R, jww::TEntJwwPoint>) return jww::kKindPoint;
  else if constexpr (std::is_same_v<R, jww::TEntJwwText>) return jww::kKindText;
  else if constexpr (std::is_same_v<R, jww::TEntJwwDimension>) return jww::kKindDimension;
  else if constexpr (std::is_same_v<R, jww::TEntJwwSolid>) return jww::kKindSolid;
  else {
    static_assert(std::is_same_v<R, jww::TEntJwwBlockInsert>, "no entity record");
    return jww::kKindBlockInsert;
  }
}

inline int32_t& EntityCountOf(jww::TJwwData& D) { return D.Header.EntityCount; }
inline int32_t& EntityCountOf(jww::TEntJwwBlockDef& D) { return D.EntityCount; }

/// Appends Record to its kind's array of Owner (the drawing or a block
/// definition) with its order entry, raising the kind's count and the entity
/// count as a load would; the record as stored.
template <class TOwner, class TRecord>
TRecord& Add(TOwner& Owner, const TRecord& Record) {
  constexpr int32_t kind = KindOf<TRecord>();
  int32_t& count = *jww::KindCount(Owner, kind);
  TRecord* stored = nullptr;
  jww::VisitKindArray(Owner, kind, [&](auto& Array) {
    if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(Array)>::value_type, TRecord>) {
      Array.push_back(Record);
      stored = &Array.back();
    }
  });
  Owner.EntityOrder.push_back({kind, count});
  ++count;
  ++EntityCountOf(Owner);
  return *stored;
}

/// Appends the four sides of a paper frame from X to X + W and from Y to
/// Y + H, as Add does, in the order Kalvoring draws them: from the lower left
/// corner counter-clockwise, each side starting where the last one ended.
/// Adjust sees each side with its number, 0 to 3, before it is added, to
/// turn it round, break it or move it to a layer.
template <class TAdjust>
void AddFrame(jww::TJwwData& D, double X, double Y, double W, double H, TAdjust&& Adjust) {
  const double sides[4][4] = {
      {X, Y, X + W, Y}, {X + W, Y, X + W, Y + H}, {X + W, Y + H, X, Y + H}, {X, Y + H, X, Y}};
  for (int k = 0; k < 4; ++k) {
    jww::TEntJwwLine side = MakeFrameSide(sides[k][0], sides[k][1], sides[k][2], sides[k][3]);
    Adjust(side, k);
    Add(D, side);
  }
}

inline void AddFrame(jww::TJwwData& D, double X, double Y, double W, double H) {
  AddFrame(D, X, Y, W, H, [](jww::TEntJwwLine&, int) {});
}

/// Appends a definition and raises BlockDefListCount and Header.BlockDefCount.
jww::TEntJwwBlockDef& AddBlockDef(jww::TJwwData& D, int32_t BlockNo, std::string_view Name);

}  // namespace jwwbuild
