// Small free routines on Shift-JIS byte texts and on numbers, shared by both
// programs. None keeps state or reports an error other than through its result.
//
// Texts are Shift-JIS bytes; positions are byte positions counted from 1.
// Walking rule: a byte 0x80..0x9F or 0xE0..0xFD starts a two-byte character
// together with whatever byte follows it. This is deliberately not the
// platform's CP932 table: Jw_cad's files are walked this way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jww {

/// True for a byte that starts a two-byte character under the walking rule.
constexpr bool IsMbcsLeadByte(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
}

/// A one-byte character below 0x20 (tab, CR and LF included; 0x7F is not one).
constexpr bool IsControlByte(unsigned char b) { return b < 0x20; }

/// Exchanges the two values.
void ExchangeDouble(double& A, double& B);

/// Writes the first min(|Count|, length of S) bytes of S to the start of Dest,
/// without a terminator; the rest of Dest is untouched. Never writes beyond
/// Capacity, whatever Count says.
void CopyToChars(char* Dest, int Capacity, std::string_view S, int Count);

/// Sets the first Count bytes of Dest to Value (none when Count <= 0), never
/// beyond Capacity.
void FillBytes(char* Dest, int Capacity, unsigned char Value, int Count);

/// The characters of S lying wholly inside bytes Start .. Start+Count-1; a
/// character straddling either edge is left out whole. ByteLen receives the
/// length of the result.
std::string CopyMbcsWindow(std::string_view S, int Start, int Count, int& ByteLen);

/// S with the half-width letters a to z upper-cased, walked by the Shift-JIS
/// rule: a second byte in that range is not a letter and stays.
std::string UpperCaseLetters(std::string_view S);

/// "T", "TRUE", "1", "ON", "１", "○", "真", "正" and the like, read after
/// blanks and control bytes are removed and ASCII letters upper-cased.
bool TextToBool(std::string_view S);

/// "1" for true, "0" for false.
std::string BoolToText(bool B);

/// Decimal or hexadecimal ("$", "x", "X", "0x", "0X") integer; 0 when S is
/// empty, malformed or out of the 32-bit range. Independent of the locale.
int32_t StrToIntZero(std::string_view S);

/// Decimal number with "." as the only decimal point and an optional exponent;
/// 0 when S is empty, malformed or beyond the range of a double.
double StrToFloatZero(std::string_view S);

/// S without half-width blanks, full-width blanks and control bytes.
std::string RemoveSpaces(std::string_view S);

/// S without "^m" pairs and control bytes; a single blank when S was not empty
/// but nothing would be left.
std::string RemoveCaretM(std::string_view S);
/// The same into Out (which must not view S), reusing its storage.
void RemoveCaretM(std::string_view S, std::string& Out);

/// S without control bytes and without a lone final lead byte.
std::string RemoveControlChars(std::string_view S);

/// The general number form of every text file the programs write: the nearest
/// decimal of at most 15 significant digits, trailing zeros dropped, "." as the
/// decimal point; fixed notation for magnitudes from 0.0001 up to below 1e15,
/// otherwise 1E-5, 1.5E20. Zero is "0", never "-0".
std::string FloatToText(double Value);

/// Integer in decimal, with a leading "-" when negative.
std::string IntToText(int64_t Value);

}  // namespace jww
