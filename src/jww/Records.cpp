/*
 * Assigns the two compact text fields of Records.h: a short text is kept in the object's inline
 * bytes, and a longer one in a heap block whose address is copied into those bytes.
 */
#include "jww/Records.h"

#include <algorithm>
#include <cstring>

namespace jww {

void TShortString::Assign(std::string_view S) {
  const size_t n = std::min<size_t>(S.size(), Capacity);
  // S may view this field's own bytes, inline or in the block Free deletes, so they are copied
  // aside before Free runs.
  if (n <= kInline) {
    char bytes[kInline];
    if (n > 0) std::memcpy(bytes, S.data(), n);
    Free();
    if (n > 0) std::memcpy(Inline, bytes, n);
  } else if (n == Length) {
    // Here Length is above kInline, so the field already owns a block of exactly n bytes; it is
    // reused, with memmove because S may be that block.
    std::memmove(Block(), S.data(), n);
  } else {
    // The new block is filled before Free deletes the old one, which S may view.
    char* block = new char[n];
    std::memcpy(block, S.data(), n);
    Free();
    std::memcpy(Inline, &block, sizeof block);
  }
  Length = static_cast<uint8_t>(n);
}

void TImageName::Assign(std::string_view S) {
  if (S.size() <= kInline) {
    char bytes[kInline];
    if (!S.empty()) std::memcpy(bytes, S.data(), S.size());
    Free();
    if (!S.empty()) std::memcpy(Inline, bytes, S.size());
    Tag = static_cast<uint8_t>(S.size());
    return;
  }
  const size_t n = S.size();
  // The length leads the block because Tag holds only kOnHeap for a heap text; View reads it back
  // from there.
  char* block = new char[sizeof n + n];
  std::memcpy(block, &n, sizeof n);
  std::memcpy(block + sizeof n, S.data(), n);
  Free();
  std::memcpy(Inline, &block, sizeof block);
  Tag = kOnHeap;
}

std::string_view TImageName::View() const {
  if (Tag != kOnHeap) return {Inline, Tag};
  const char* block = Block();
  size_t n;
  std::memcpy(&n, block, sizeof n);
  return {block + sizeof n, n};
}

}  // namespace jww
