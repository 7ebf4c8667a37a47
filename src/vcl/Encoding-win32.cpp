/*
 * Converts between Shift-JIS, UTF-8 and UTF-16 with the Windows code-page calls, using UTF-16 as
 * the pivot between the two byte forms. ToWide and FromWide first measure, then convert into a
 * buffer of that size, and fail on any invalid byte or any character without an exact form. The
 * lossy variants first try the strict conversion of the whole text, and only on failure go through
 * it piece by piece.
 */
#include <windows.h>

#include "vcl/Encoding.h"
#include "vcl/Win32Text.h"

namespace vcl {

namespace {

constexpr UINT kShiftJis = 932;

bool ToWide(UINT codePage, std::string_view S, std::wstring& Out) {
  Out.clear();
  if (S.empty()) return true;
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, S.data(), static_cast<int>(S.size()),
                                    nullptr, 0);
  if (n <= 0) return false;
  Out.resize(static_cast<size_t>(n));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, S.data(), static_cast<int>(S.size()),
                             Out.data(), n) == n;
}

bool FromWide(UINT codePage, std::wstring_view S, std::string& Out) {
  Out.clear();
  if (S.empty()) return true;
  BOOL usedDefault = FALSE;
  // For UTF-8 the used-default pointer must be null; there WC_ERR_INVALID_CHARS rejects lone
  // surrogates instead.
  BOOL* usedDefaultPtr = codePage == CP_UTF8 ? nullptr : &usedDefault;
  // Without best fit, a character lacking an exact Shift-JIS form gets the default character and
  // sets usedDefault, which fails the call.
  const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int n = WideCharToMultiByte(codePage, flags, S.data(), static_cast<int>(S.size()), nullptr, 0,
                                    nullptr, usedDefaultPtr);
  if (n <= 0 || usedDefault) return false;
  Out.resize(static_cast<size_t>(n));
  return WideCharToMultiByte(codePage, flags, S.data(), static_cast<int>(S.size()), Out.data(), n,
                             nullptr, usedDefaultPtr) == n &&
         !usedDefault;
}

}  // namespace

bool SjisToWide(std::string_view S, std::wstring& Out) { return ToWide(kShiftJis, S, Out); }

bool WideToSjis(std::wstring_view S, std::string& Out) { return FromWide(kShiftJis, S, Out); }

bool WideToUtf8(std::wstring_view S, std::string& Out) { return FromWide(CP_UTF8, S, Out); }

bool SjisToUtf8(std::string_view S, std::string& Out) {
  std::wstring wide;
  return ToWide(kShiftJis, S, wide) && WideToUtf8(wide, Out);
}

bool Utf8ToSjis(std::string_view S, std::string& Out) {
  std::wstring wide;
  return ToWide(CP_UTF8, S, wide) && FromWide(kShiftJis, wide, Out);
}

std::wstring SjisToWideLossy(std::string_view S) {
  std::wstring out;
  if (SjisToWide(S, out)) return out;
  out.clear();
  std::wstring piece;
  for (size_t i = 0; i < S.size();) {
    const unsigned char b = static_cast<unsigned char>(S[i]);
    // A lead byte is tried together with its trail byte; a lead byte that ends the text is tried
    // alone.
    const size_t n = IsCp932LeadByte(b) && i + 1 < S.size() ? 2 : 1;
    if (SjisToWide(S.substr(i, n), piece)) {
      out += piece;
    } else {
      // U+30FB, the katakana middle dot, marks each byte or pair that did not convert.
      out += L'\x30FB';
    }
    i += n;
  }
  return out;
}

namespace {

// Character by character, Replacement standing for each one without a
// Shift-JIS form.
std::string WideToSjisReplacing(std::wstring_view S, const std::string& Replacement) {
  std::string out;
  if (WideToSjis(S, out)) return out;
  out.clear();
  std::string piece;
  for (size_t i = 0; i < S.size();) {
    const wchar_t c = S[i];
    // A high surrogate is kept with the unit after it, so a character beyond the BMP is tried
    // whole.
    const size_t n = c >= 0xD800 && c <= 0xDBFF && i + 1 < S.size() ? 2 : 1;
    out += WideToSjis(S.substr(i, n), piece) ? piece : Replacement;
    i += n;
  }
  return out;
}

}  // namespace

std::string WideToSjisDropping(std::wstring_view S) { return WideToSjisReplacing(S, std::string()); }

std::string WideToSjisLossy(std::wstring_view S) { return WideToSjisReplacing(S, "・"); }

}  // namespace vcl
