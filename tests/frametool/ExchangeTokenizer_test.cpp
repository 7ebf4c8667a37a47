// The tokenizer of the exchange-file reader, TokenizeJwcLine
// (src/frametool/ExchangeReader.cpp): one line of "JWC_TEMP.TXT" into tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frametool/ExchangeFile.h"

namespace frametool {
namespace {

std::vector<std::string> Split(std::string_view Line) {
  const TJwcTokens t = TokenizeJwcLine(Line);
  return std::vector<std::string>(t.Token.begin(), t.Token.begin() + t.Count);
}

TEST(TokenizeJwcLine, Lines) {
  using V = std::vector<std::string>;
  const struct {
    std::string line;
    V tokens;
  } cases[] = {
      {"hk 0", {"hk", "0"}},
      {"hzs\t841  594", {"hzs", "841", "594"}},
      {"   lg1", {"lg1"}},                               // leading blanks are skipped
      {"0 0 100 0 ", {"0", "0", "100", "0", ""}},      // a trailing blank opens a token that counts
      {"0 0 100 0  \t ", {"0", "0", "100", "0", ""}},  // but only one
      {"ch 10 20 1 0 \"ab cd", {"ch", "10", "20", "1", "0", "ab cd"}},
      {"ch 10 20 1 0 ab cd", {"ch", "10", "20", "1", "0", "ab", "cd"}},
      {"cn\"$<MS ゴシック>", {"cn$<MS ゴシック>"}},  // the quote ends splitting and is dropped
      {"file=C:\\jww\\my drawing \"1\".jww", {"file=C:\\jww\\my drawing \"1\".jww"}},
      {"a=b c", {"a=b c"}},
      {"ch 1 2 1 0 \"\"x\" =", {"ch", "1", "2", "1", "0", "\"x\" ="}},  // only the first quote goes
      {"ch 1 2 1 0 \"a\tb", {"ch", "1", "2", "1", "0", "ab"}},  // a TAB after the quote is dropped
      {"ab\x83", {"ab"}},                                      // a lone final lead byte is dropped
      {"\x83", {""}},
      {"ソ表 x", {"ソ表", "x"}},                                // 0x5C second bytes stay in their pairs
      {"a\x81 b\x81\t\x81\"c", {"a\x81 b\x81\t\x81\"c"}},       // a pair is kept whatever its second byte
      {"h\x01k\x1A 0\x7F", {"hk", "0\x7F"}},                   // control bytes go, 0x7F stays
      {"a\xFE" "b\xFF", {"ab"}},
      {"\xA6\xDD x", {"\xA6\xDD", "x"}},  // half-width katakana are single bytes
      {"\"", {""}},
      {"   ", {""}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.line), c.tokens) << c.line;
}

TEST(TokenizeJwcLine, KeepsTheFirst32Tokens) {
  std::string line;
  for (int i = 0; i < 40; ++i) line += std::to_string(i) + " ";
  line += "\"rest of the line";
  const TJwcTokens t = TokenizeJwcLine(line);
  ASSERT_EQ(t.Count, 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(t.Token[i], std::to_string(i));
}

}  // namespace
}  // namespace frametool
