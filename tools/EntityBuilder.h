// Drawings built in memory, record by record, for the tests and the tools:
// records with chosen attributes, and the one routine that adds a record to a
// drawing or a block definition the way a load leaves it.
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

/// Appends a definition and raises BlockDefListCount and Header.BlockDefCount.
jww::TEntJwwBlockDef& AddBlockDef(jww::TJwwData& D, int32_t BlockNo, std::string_view Name);

}  // namespace jwwbuild
