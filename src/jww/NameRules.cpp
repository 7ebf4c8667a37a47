#include "jww/NameRules.h"

#include <string>

#include "jww/TextNumbers.h"
#include "vcl/SysUtils.h"

namespace jww {

int MbcsPos(std::string_view Sub, std::string_view S) {
  if (Sub.empty() || S.empty()) return 0;
  size_t i = 0;
  while (i < S.size() && S.size() - i >= Sub.size()) {
    if (S.compare(i, Sub.size(), Sub) == 0) return static_cast<int>(i + 1);
    i += IsMbcsLeadByte(static_cast<unsigned char>(S[i])) ? 2 : 1;
  }
  return 0;
}

bool HasForbiddenNameChar(std::string_view S) {
  for (const char c : ForbiddenNameChars) {
    if (MbcsPos(std::string_view(&c, 1), S) > 0) return true;
  }
  return false;
}

std::string ForbiddenNameCharsRule() {
  // The blank is named in words: a lone blank in a list reads as nothing.
  std::string chars;
  for (const char c : ForbiddenNameChars) {
    if (c != ' ') chars += std::string(1, c) + " ";
  }
  return "ファイル名に使えない文字（" + chars + "と空白）";
}

bool HasColonOrControlByte(std::string_view S) {
  for (const char c : S) {
    if (c == ':' || static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

bool IsDeviceName(std::string_view Name) {
  std::string_view stem = Name.substr(0, Name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string up = vcl::UpperCase(stem);
  if (up == "CON" || up == "PRN" || up == "AUX" || up == "NUL") return true;
  return up.size() == 4 && (up.starts_with("COM") || up.starts_with("LPT")) && up[3] >= '1' && up[3] <= '9';
}

bool IsPlainFileName(std::string_view Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  // Slash, colon and control bytes are never the second byte of a
  // character; the backslash's byte is, as in 表 or ソ, and the platform
  // converts names as whole characters, so only a one-byte one separates.
  for (size_t i = 0; i < Name.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(Name[i]);
    if (IsControlByte(b) || b == '/' || b == ':') return false;
    if (b == '\\') return false;
    if (IsMbcsLeadByte(b) && i + 1 < Name.size()) {
      const unsigned char second = static_cast<unsigned char>(Name[++i]);
      if (IsControlByte(second) || second == '/' || second == ':') return false;
    }
  }
  if (Name.back() == '.' || Name.back() == ' ') return false;
  return !IsDeviceName(Name);
}

}  // namespace jww
