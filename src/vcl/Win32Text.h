// Windows only: the programs' Shift-JIS texts to and from the UTF-16 of the
// wide-character API, so Japanese names work whatever the system's code page.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

/// Code page 932 to UTF-16; false when S is not valid Shift-JIS.
bool SjisToWide(std::string_view S, std::wstring& Out);
/// UTF-16 to code page 932; false when a character has no Shift-JIS form.
bool WideToSjis(std::wstring_view S, std::string& Out);
/// UTF-16 to UTF-8; false on a lone surrogate.
bool WideToUtf8(std::wstring_view S, std::string& Out);
/// For showing a text: bytes that are no Shift-JIS become U+30FB.
std::wstring SjisToWideLossy(std::string_view S);
/// What the user typed, as Shift-JIS: characters without a Shift-JIS form are
/// left out.
std::string WideToSjisDropping(std::wstring_view S);
/// For showing a text: characters without a Shift-JIS form become "・".
std::string WideToSjisLossy(std::wstring_view S);

}  // namespace vcl
