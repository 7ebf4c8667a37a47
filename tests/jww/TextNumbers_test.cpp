/*
 * Checks the text and number helpers with worked examples: integer and float parsing that gives
 * zero for any malformed text, reading text as true or false, removing blanks, caret-m and control
 * bytes, copying a byte window over two-byte characters, fixed-width byte fields and general
 * number formatting. Most tests run a table of inputs and expected outputs through one function
 * and name the input when a case fails. Two randomized tests check properties instead: formatted
 * floats read back within a relative error of 1e-14, and the walking routines keep every two-byte
 * pair whole.
 */
#include "jww/TextNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace jww {
namespace {

// The later literals contain two-byte characters, and those tests only mean something if the
// source is read as Shift-JIS, so a failure here explains failures elsewhere.
TEST(Charset, LiteralsAreShiftJis) {
  EXPECT_EQ(std::string("【名】"), std::string("\x81\x79\x96\xBC\x81\x7A"));
  EXPECT_EQ(std::string("ソ"), std::string("\x83\x5C"));
  EXPECT_EQ(std::string("　"), std::string("\x81\x40"));
}

// Leading spaces are allowed but trailing ones and tabs are not. Hex accepts $, x or 0x in either
// case and wraps to 32 bits ($FFFFFFFF gives -1). More than 32 significant bits give 0, though
// leading zeros do not count. A sign may precede the hex prefix, and decimal values outside the
// int32 range give 0.
TEST(StrToIntZero, Examples) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"  42", 42},        {"42 ", 0},          {"+7", 7},          {"-0", 0},
      {"007", 7},          {"$1F", 31},         {"x1F", 31},        {"0x1f", 31},
      {"X1f", 31},         {"0X1F", 31},        {"$FFFFFFFF", -1},  {"-$10", -16},
      {"$100000000", 0},   {"$000000010", 16},  {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},                {"2147483648", 0},  {"-2147483649", 0},
      {"99999999999999999999", 0},               {"1.5", 0},         {"-", 0},
      {"$", 0},            {"0x", 0},           {"", 0},            {"   ", 0},
      {"１２", 0},         {"- 1", 0},          {"\t1", 0},         {"$80000000", INT32_MIN},
      {"-$80000000", INT32_MIN},                 {"$0000000000000001", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntZero(c.text), c.value) << c.text;
}

// A comma as the decimal mark, a bare exponent, inf, nan, overflow and hex all give 0. A bare
// leading or trailing dot parses.
TEST(StrToFloatZero, Examples) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},     {"1,5", 0},    {" -2.5e3", -2500}, {"5.", 5},     {".5", 0.5},
      {"1e", 0},        {"1e+2", 100}, {"$10", 0},         {"12 ", 0},    {"", 0},
      {".", 0},         {"-", 0},      {"1E-3", 0.001},    {"+.25", 0.25}, {"inf", 0},
      {"nan", 0},       {"1e999", 0},  {"0x10", 0},        {"1.2.3", 0},  {"1e5.0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatZero(c.text), c.value) << c.text;
  // These are exact comparisons with the compiler's own literals, so the parse must round to the
  // same nearest double.
  EXPECT_EQ(StrToFloatZero("0.1"), 0.1);
  EXPECT_EQ(StrToFloatZero("405.333333333333"), 405.333333333333);
}

// Spaces and line ends are ignored ("t r u e" reads true, "1 1" reads as "11" and is false). A
// prefix of "true" counts, extra trailing letters do not, and some full-width characters also read
// as true.
TEST(TextToBool, Examples) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"t r u e", true}, {"on", true},    {"ON", true},   {"On", true},   {"TRUE1", false},
      {"YES", false},    {"0", false},    {"F", false},   {"OFF", false}, {"１", true},
      {"", false},       {"○", true},     {"真", true},   {"正", true},   {" 1\r\n", true},
      {"tru", true},     {"　T　", true},  {"1 1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
  // TextToBool reads these two outputs back as the same values.
  EXPECT_EQ(BoolToText(true), "1");
  EXPECT_EQ(BoolToText(false), "0");
}

// The walk steps over two-byte pairs, so a second byte equal to a blank is never removed.
TEST(Cleaning, RemoveSpaces) {
  EXPECT_EQ(RemoveSpaces("a　b c"), "abc");
  EXPECT_EQ(RemoveSpaces("a\tb"), "ab");
  EXPECT_EQ(RemoveSpaces("\xB1\xB2"), "\xB1\xB2");          // half-width katakana stay
  EXPECT_EQ(RemoveSpaces("\x40"), "\x40");                  // 0x40 alone is not a blank
  EXPECT_EQ(RemoveSpaces("\x88\x20x"), "\x88\x20x");        // second byte 0x20 is part of the pair
  EXPECT_EQ(RemoveSpaces("  "), "");
  EXPECT_EQ(RemoveSpaces("ab\x81"), "ab\x81");              // lone final lead byte kept
}

TEST(Cleaning, RemoveCaretM) {
  // A text that is only a line break becomes a single space, while "^m" inside longer text is
  // dropped.
  EXPECT_EQ(RemoveCaretM("^m"), " ");
  EXPECT_EQ(RemoveCaretM("\r\n"), " ");
  EXPECT_EQ(RemoveCaretM(""), "");
  EXPECT_EQ(RemoveCaretM("a^mb"), "ab");
  EXPECT_EQ(RemoveCaretM("a^Mb"), "a^Mb");
  EXPECT_EQ(RemoveCaretM("^^m"), "^");
  EXPECT_EQ(RemoveCaretM("\x81^m"), "\x81^m");  // the caret is a second byte, not a caret
  EXPECT_EQ(RemoveCaretM("a b"), "a b");
}

TEST(Cleaning, RemoveControlChars) {
  EXPECT_EQ(RemoveControlChars("a\tb"), "ab");
  // A lead byte at the end with no second byte is removed, but a lead byte followed by LF counts
  // as one pair and is kept.
  EXPECT_EQ(RemoveControlChars("ab\x82"), "ab");
  EXPECT_EQ(RemoveControlChars("あ\x81\x0A"), "あ\x81\x0A");
  EXPECT_EQ(RemoveControlChars(""), "");
}

// The start is 1-based and count is in bytes. A character is copied only if it lies wholly inside
// the window. For example, start 1 and count 5 cover bytes 1–5, which hold the first two
// characters, while the third (bytes 5–6) sticks out.
TEST(CopyMbcsWindow, Examples) {
  const std::string aiu = "あいう";
  const struct {
    std::string text;
    int start, count;
    std::string result;
  } cases[] = {
      {aiu, 1, 5, "あい"}, {aiu, 2, 4, "い"}, {aiu, 2, 1, ""},  {aiu, 7, 3, ""},
      {aiu, 0, 3, ""},     {"abc", 2, 10, "bc"}, {"abc", 1, 0, ""}, {"", 1, 5, ""},
      {"ab\x81", 3, 2, "\x81"}, {"ab\x81", 3, 1, ""}, {"abc", 2, 2147483647, "bc"},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows the function always writes the length, even for an empty result.
    int len = -1;
    EXPECT_EQ(CopyMbcsWindow(c.text, c.start, c.count, len), c.result) << c.start << "," << c.count;
    EXPECT_EQ(len, static_cast<int>(c.result.size()));
  }
}

TEST(FixedFields, CopyAndFill) {
  char buf[8];
  std::fill(std::begin(buf), std::end(buf), '#');
  // No terminator is written: bytes past the copied ones stay '#'. The following calls show that
  // the field size limits the copy and that a shorter text overwrites only its own bytes.
  CopyToChars(buf, 8, "abcdef", -3);
  EXPECT_EQ(std::string(buf, 8), "abc#####");
  CopyToChars(buf, 8, "xy", 5);
  EXPECT_EQ(std::string(buf, 8), "xyc#####");
  CopyToChars(buf, 4, "0123456789", 10);  // never past the field
  EXPECT_EQ(std::string(buf, 8), "0123####");
  // A count of zero writes nothing, so the '0' from the previous copy remains.
  FillBytes(buf, 8, 0, 0);
  EXPECT_EQ(buf[0], '0');
  FillBytes(buf, 3, 'z', 100);
  EXPECT_EQ(std::string(buf, 8), "zzz3####");
  double a = 1, b = 2;
  ExchangeDouble(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

// Up to 15 significant digits are kept. Fixed form covers the range from 0.0001 to
// 999999999999999, and anything else uses E with no plus sign or padding. Rounding to 15 digits
// turns 9999999999999999 into 1E16.
TEST(FloatToText, GeneralNumberForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},           {-0.0, "0"},           {1189, "1189"},
      {594.5, "594.5"},     {-420, "-420"},        {0.0001, "0.0001"},
      {0.00001, "1E-5"},    {1e15, "1E15"},        {1.5e20, "1.5E20"},
      {405.333333333333, "405.333333333333"},      {1.0 / 3.0, "0.333333333333333"},
      {2.5, "2.5"},         {0.1, "0.1"},          {999999999999999.0, "999999999999999"},
      {-1.25e-7, "-1.25E-7"},                      {123456789012345678.0, "1.23456789012346E17"},
      {0.000123, "0.000123"},                      {1e-300, "1E-300"},
      {9999999999999999.0, "1E16"},                {100, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
  EXPECT_EQ(IntToText(-42), "-42");
}

TEST(FloatToText, ReadsBackToFifteenDigits) {
  // The fixed seed makes the run repeatable. The tolerance |v|·1e-14 allows for rounding to 15
  // digits.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> ex(-20, 20);
  for (int i = 0; i < 2000; ++i) {
    const double v = mant(rng) * std::pow(10.0, ex(rng));
    const double back = StrToFloatZero(FloatToText(v));
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << FloatToText(v);
  }
}

// Walking routines never split a two-byte character: for random texts, every
// pair found by the walk appears whole or not at all.
TEST(WalkingRule, RandomTextsKeepPairsWhole) {
  // Lengths from 0 to 12 and windows that start or end outside the text also cover empty results
  // and lone final lead bytes.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 12);
  auto characters = [](const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
      // A lead byte at the end becomes a one-byte piece because substr clips to the string.
      const size_t n = IsMbcsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
      out.push_back(s.substr(i, n));
      i += n;
    }
    return out;
  };
  // The result must be a sequence of characters of the input, in order.
  auto isSubsequenceOfCharacters = [&](const std::string& result, const std::string& input) {
    // Greedy match: characters that don't match at pos are skipped. A result that starts partway
    // into a pair matches no character and fails.
    const auto chars = characters(input);
    size_t pos = 0;
    size_t k = 0;
    while (pos < result.size()) {
      while (k < chars.size() && result.compare(pos, chars[k].size(), chars[k]) != 0) ++k;
      if (k == chars.size()) return false;
      pos += chars[k].size();
      ++k;
    }
    return true;
  };
  for (int i = 0; i < 5000; ++i) {
    std::string s;
    const int n = length(rng);
    for (int j = 0; j < n; ++j) s.push_back(static_cast<char>(byte(rng)));
    int len = 0;
    const int start = std::uniform_int_distribution<int>(0, 14)(rng);
    const int count = std::uniform_int_distribution<int>(-1, 14)(rng);
    EXPECT_TRUE(isSubsequenceOfCharacters(CopyMbcsWindow(s, start, count, len), s));
    EXPECT_TRUE(isSubsequenceOfCharacters(RemoveSpaces(s), s));
    EXPECT_TRUE(isSubsequenceOfCharacters(RemoveControlChars(s), s));
    const std::string caret = RemoveCaretM(s);
    // A whole-text line break becomes a space that was not in the input, so that result is left
    // out of the check.
    if (caret != " ") {
      EXPECT_TRUE(isSubsequenceOfCharacters(caret, s));
    }
  }
}

}  // namespace
}  // namespace jww
