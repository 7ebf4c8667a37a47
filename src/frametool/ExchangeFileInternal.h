// Shared by the exchange file's tables, reader and command writer; not for
// other modules.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace frametool {

/// Raises Count by one and returns the new last entry, cleared. The storage
/// grows to Count + 999 entries when Count reaches 1, 1001, 2001, ...; spare
/// entries stay.
template <class Table_>
auto& GrowTable(Table_& Table, int32_t& Count) {
  ++Count;
  const size_t n = static_cast<size_t>(Count);
  // Also after FreeJwcData, which releases the storage and keeps the counts.
  if (Count % 1000 == 1 || n > Table.size()) Table.resize((n + 999) / 1000 * 1000);
  auto& entry = Table[n - 1];
  entry = {};
  return entry;
}

/// The text keywords by subtype, the same for reading and writing.
inline constexpr std::array<std::string_view, 10> TextKeywords = {"ch", "cv", "cs", "cr", "co",
                                                                  "cp", "ct", "ck", "cz", "c2"};

}  // namespace frametool
