#include "separator/OutputNames.h"

#include "jww/NameRules.h"
#include "jww/TextNumbers.h"
#include "vcl/Encoding.h"
#include "vcl/SysUtils.h"

namespace separator {

namespace {

// Digits the numbers of one drawing are filled to: enough for one more than
// the largest number that can occur.
size_t ZeroPadWidth(int64_t C) {
  if (C < 10) return 1;
  if (C < 100) return 2;
  if (C < 1000) return 3;
  if (C < 10000) return 4;
  if (C < 100000) return 5;
  return 6;
}

}  // namespace

std::string OutputName(const TOutputNameParts& P) {
  const std::string ext = vcl::ExtractFileExt(P.SourceName);
  const std::string base = P.SourceName.substr(0, P.SourceName.size() - ext.size());
  std::string number = jww::IntToText(P.Number);
  if (P.ZeroPad == 1) {
    const size_t width = ZeroPadWidth(static_cast<int64_t>(P.FrameCount) + P.StartNumber);
    if (number.size() < width) number.insert(0, width - number.size(), '0');
  }
  if (P.NameCount > 1) number += "-" + jww::IntToText(P.NameIndex + 1);
  // A number outside the table (the clamps leave none) takes the first scheme.
  const bool known = P.NameScheme >= 0 && P.NameScheme < NameSchemeCount;
  return NameSchemes[known ? P.NameScheme : 0].Join({number, base, P.Name, P.Separator});
}

std::string SeparatorRefusal(std::string_view Separator) {
  // The rules of the output names the separator goes into, so that no run
  // refuses every output for its sake.
  if (jww::HasForbiddenNameChar(Separator)) return jww::ForbiddenNameCharsRule() + "があるため";
  if (jww::HasColonOrControlByte(Separator)) return std::string(jww::ColonOrControlByteReason);
  if (!vcl::IsValidSjis(Separator)) return "正しい Shift-JIS ではないため";
  return std::string();
}

}  // namespace separator
