// Conversion between the programs' Shift-JIS texts and the host's own form.
// The platform layer converts file names, the console and the arguments with
// these; beyond it only the separator calls IsValidSjis, to refuse an output
// name, or a separator text, that no file could bear.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

/// True for a byte that starts a two-byte character of code page 932, as the
/// platform reads Shift-JIS (the drawing model walks texts by a rule of its
/// own, jww::IsMbcsLeadByte).
constexpr bool IsCp932LeadByte(unsigned char B) { return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC); }

/// Shift-JIS (code page 932) to UTF-8; false when S is not valid Shift-JIS.
bool SjisToUtf8(std::string_view S, std::string& Out);
/// UTF-8 to Shift-JIS; false when S holds a character code page 932 lacks.
bool Utf8ToSjis(std::string_view S, std::string& Out);
/// Best-effort UTF-8 for showing a text: invalid bytes become '?'.
std::string SjisToUtf8Lossy(std::string_view S);
/// True when S is valid Shift-JIS that the platform can name files with.
bool IsValidSjis(std::string_view S);

}  // namespace vcl
