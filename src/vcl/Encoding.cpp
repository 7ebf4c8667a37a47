/*
 * Builds the platform-neutral checks on SjisToUtf8: validity is a successful strict conversion,
 * and the lossy form converts character by character, writing '?' for each failing byte or pair.
 */
#include "vcl/Encoding.h"

namespace vcl {

bool IsValidSjis(std::string_view S) {
  std::string converted;
  return SjisToUtf8(S, converted);
}

std::string SjisToUtf8Lossy(std::string_view S) {
  std::string out;
  std::string piece;
  for (size_t i = 0; i < S.size();) {
    const unsigned char b = static_cast<unsigned char>(S[i]);
    const size_t n = IsCp932LeadByte(b) && i + 1 < S.size() ? 2 : 1;
    if (SjisToUtf8(S.substr(i, n), piece)) {
      out += piece;
    } else {
      out += '?';
    }
    i += n;
  }
  return out;
}

}  // namespace vcl
