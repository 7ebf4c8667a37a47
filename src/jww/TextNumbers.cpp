/*
 * Helpers for Shift-JIS byte texts: lenient parsing of integers, doubles and flags, number
 * formatting, and byte filters for spaces, control bytes and "^m". Each filter walks the text byte
 * by byte. When IsMbcsLeadByte accepts a byte, that byte and the next are handled as one
 * character, so a second byte is never tested or changed alone. The parsers check the syntax by
 * hand and then read values with from_chars, which ignores the locale. Any malformed input gives
 * 0, 0.0 or false.
 */
#include "jww/TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace jww {

namespace {

constexpr unsigned char kFullWidthBlankLead = 0x81;
constexpr unsigned char kFullWidthBlankTrail = 0x40;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only ASCII spaces are skipped; a tab or a full-width blank before a number makes the parse fail
// and return 0.
size_t SkipLeadingBlanks(std::string_view S) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;
  return i;
}

}  // namespace

void ExchangeDouble(double& A, double& B) {
  const double t = A;
  A = B;
  B = t;
}

// Copies min(|Count|, |S|, Capacity) bytes and writes no terminator; a negative Capacity copies
// nothing.
void CopyToChars(char* Dest, int Capacity, std::string_view S, int Count) {
  int64_t n = Count < 0 ? -static_cast<int64_t>(Count) : Count;
  n = std::min<int64_t>(n, static_cast<int64_t>(S.size()));
  n = std::min<int64_t>(n, std::max(Capacity, 0));
  if (n > 0) std::copy_n(S.data(), static_cast<size_t>(n), Dest);
}

// A Count or Capacity of zero or below fills nothing.
void FillBytes(char* Dest, int Capacity, unsigned char Value, int Count) {
  const int n = std::min(Count, std::max(Capacity, 0));
  if (n > 0) std::fill_n(Dest, n, static_cast<char>(Value));
}

// Keeps the whole characters lying in bytes Start..Start+Count-1 (1-based) and drops a two-byte
// character crossing either edge. E.g. with a one-byte character, a two-byte one at bytes 2..3 and
// another one-byte one, Start 1 and Count 2 give only the first byte and ByteLen 1.
std::string CopyMbcsWindow(std::string_view S, int Start, int Count, int& ByteLen) {
  std::string result;
  ByteLen = 0;
  const int64_t len = static_cast<int64_t>(S.size());
  if (S.empty() || Start < 1 || Start > len || Count <= 0) return result;
  const int64_t first = Start;
  const int64_t last = first + static_cast<int64_t>(Count) - 1;
  int64_t p = 1;
  while (p <= len) {
    const unsigned char b = static_cast<unsigned char>(S[p - 1]);
    if (IsMbcsLeadByte(b)) {
      // Both bytes must lie in the window; a lone final lead byte counts as
      // if its missing second byte stood at p + 1.
      if (first <= p && p + 1 <= last) {
        result.push_back(S[p - 1]);
        if (p < len) result.push_back(S[p]);
      }
      p += 2;
    } else {
      if (first <= p && p <= last) result.push_back(S[p - 1]);
      p += 1;
    }
  }
  ByteLen = static_cast<int>(result.size());
  return result;
}

// Only ASCII a..z change; a second byte is skipped because in Shift-JIS it may have a lower-case
// letter's value.
std::string UpperCaseLetters(std::string_view S) {
  std::string t(S);
  for (size_t i = 0; i < t.size();) {
    const unsigned char b = static_cast<unsigned char>(t[i]);
    if (IsMbcsLeadByte(b)) {
      i += 2;
      continue;
    }
    if (b >= 'a' && b <= 'z') t[i] = static_cast<char>(b - 'a' + 'A');
    ++i;
  }
  return t;
}

bool TextToBool(std::string_view S) {
  // Spaces and control bytes are removed first, so " t r u e " and "Tr" match; any text not in the
  // list, the empty one included, is false.
  const std::string t = UpperCaseLetters(RemoveSpaces(S));
  static const char* const kTrueTexts[] = {"T", "TR", "TRU", "TRUE", "1",
                                           "１", "○", "ON", "真", "正"};
  for (const char* k : kTrueTexts) {
    if (t == k) return true;
  }
  return false;
}

std::string BoolToText(bool B) { return B ? "1" : "0"; }

// Returns 0 for any text that is not wholly a number, so 0 also stands for failure; '$', 'x' or
// "0x" after the sign selects hex.
int32_t StrToIntZero(std::string_view S) {
  size_t i = SkipLeadingBlanks(S);
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  if (i >= S.size()) return 0;

  bool hex = false;
  if (S[i] == '$' || S[i] == 'x' || S[i] == 'X') {
    hex = true;
    ++i;
  } else if (S[i] == '0' && i + 1 < S.size() && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= S.size()) return 0;

  if (hex) {
    uint32_t pattern = 0;
    int significant = 0;
    for (; i < S.size(); ++i) {
      const int d = HexDigitValue(S[i]);
      if (d < 0) return 0;
      // Leading zeros are not counted, so "$000000001" is accepted, while a ninth significant
      // digit gives 0.
      if (significant > 0 || d != 0) ++significant;
      if (significant > 8) return 0;
      pattern = (pattern << 4) | static_cast<uint32_t>(d);
    }
    // The sign negates the 32-bit pattern, so "-$1" and "$FFFFFFFF" both give -1.
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }

  int64_t value = 0;
  for (; i < S.size(); ++i) {
    if (!IsAsciiDigit(S[i])) return 0;
    value = value * 10 + (S[i] - '0');
    // Stopping above 2147483648 keeps value from overflowing and still admits "-2147483648"; the
    // range check below rejects a positive "2147483648".
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return 0;
  return static_cast<int32_t>(value);
}

// Accepts digits with an optional fraction ("5." or ".5") and exponent; "inf", "1e", trailing text
// and an out-of-range "1e999" all give 0.0.
double StrToFloatZero(std::string_view S) {
  size_t i = SkipLeadingBlanks(S);
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  // The sign is kept out of the text passed to from_chars, which does not accept '+'.
  const size_t numberStart = i;
  size_t mantissaDigits = 0;
  while (i < S.size() && IsAsciiDigit(S[i])) {
    ++i;
    ++mantissaDigits;
  }
  if (i < S.size() && S[i] == '.') {
    ++i;
    while (i < S.size() && IsAsciiDigit(S[i])) {
      ++i;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return 0.0;
  if (i < S.size() && (S[i] == 'E' || S[i] == 'e')) {
    ++i;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < S.size() && IsAsciiDigit(S[i])) {
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return 0.0;
  }
  if (i != S.size()) return 0.0;

  // The syntax is checked above; from_chars gives the correctly rounded double
  // without consulting the locale.
  double value = 0.0;
  const char* first = S.data() + numberStart;
  const char* last = S.data() + S.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last) return 0.0;
  return negative ? -value : value;
}

// A lead byte at the very end is kept as it is.
std::string RemoveSpaces(std::string_view S) {
  std::string result;
  result.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const unsigned char b = static_cast<unsigned char>(S[i]);
    if (IsMbcsLeadByte(b)) {
      if (i + 1 >= S.size()) {
        result.push_back(S[i]);
        break;
      }
      const unsigned char t = static_cast<unsigned char>(S[i + 1]);
      if (!(b == kFullWidthBlankLead && t == kFullWidthBlankTrail)) result.append(S.substr(i, 2));
      i += 2;
    } else {
      if (b != ' ' && !IsControlByte(b)) result.push_back(S[i]);
      ++i;
    }
  }
  return result;
}

// Drops each "^m" (lower-case m only) and every control byte; a text that loses all its bytes
// becomes one space, so "^m" gives " " while an empty text stays empty.
void RemoveCaretM(std::string_view S, std::string& Out) {
  // Most texts hold neither a caret nor a control byte: they stay as they are.
  if (std::all_of(S.begin(), S.end(), [](char C) {
        const unsigned char b = static_cast<unsigned char>(C);
        return b != '^' && !IsControlByte(b);
      })) {
    Out.assign(S);
    return;
  }
  Out.clear();
  Out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const unsigned char b = static_cast<unsigned char>(S[i]);
    if (IsMbcsLeadByte(b)) {
      Out.append(S.substr(i, 2));
      i += 2;
    } else if (b == '^' && i + 1 < S.size() && S[i + 1] == 'm') {
      i += 2;
    } else {
      if (!IsControlByte(b)) Out.push_back(S[i]);
      ++i;
    }
  }
  if (Out.empty() && !S.empty()) Out.assign(1, ' ');
}

std::string RemoveCaretM(std::string_view S) {
  std::string result;
  RemoveCaretM(S, result);
  return result;
}

// Unlike RemoveSpaces, this drops a lead byte that stands at the very end.
std::string RemoveControlChars(std::string_view S) {
  std::string result;
  result.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const unsigned char b = static_cast<unsigned char>(S[i]);
    if (IsMbcsLeadByte(b)) {
      if (i + 1 < S.size()) result.append(S.substr(i, 2));
      i += 2;
    } else {
      if (!IsControlByte(b)) result.push_back(S[i]);
      ++i;
    }
  }
  return result;
}

// Fifteen significant digits with trailing zeros trimmed; exponents -4..14 are written
// positionally, others as mantissa, 'E' and exponent, e.g. 1.5e-5 gives "1.5E-5" and 1e15 "1E15".
std::string FloatToText(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  // -0.0 compares equal here as well and so also gives "0".
  if (Value == 0.0) return "0";

  // d.dddddddddddddde±x: fifteen significant digits, correctly rounded.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exp10 = 0;
  // from_chars does not accept '+', so the sign of a positive exponent is stepped over.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exp10);

  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exp10 >= -4 && exp10 <= 14) {
    // E.g. 0.00012 has digits "12" and exponent -4, giving "0.", three zeros, then "12".
    if (exp10 < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exp10 - 1), '0');
      out += digits;
    } else if (n <= exp10 + 1) {
      out += digits;
      out.append(static_cast<size_t>(exp10 + 1 - n), '0');
    } else {
      // The point falls inside the digits, e.g. "325" with exponent 0 gives "3.25".
      out += digits.substr(0, static_cast<size_t>(exp10) + 1);
      out += '.';
      out += digits.substr(static_cast<size_t>(exp10) + 1);
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += IntToText(exp10);
  }
  return out;
}

std::string IntToText(int64_t Value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value);
  return std::string(buf, res.ptr);
}

}  // namespace jww
