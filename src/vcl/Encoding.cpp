#include "vcl/Encoding.h"

namespace vcl {

bool IsValidSjis(std::string_view S) {
  std::string converted;
  return SjisToUtf8(S, converted);
}

}  // namespace vcl
