#include "jww/NameRules.h"

#include <gtest/gtest.h>

#include <string>

namespace jww {
namespace {

TEST(NameRules, MbcsPosFindsOnlyAtCharacterBoundaries) {
  const struct {
    std::string sub, s;
    int pos;
  } cases[] = {
      {"\\", "\x83\x5C", 0},  // ソ holds no backslash
      {"\\", "\x83\x5C\\", 3},
      {"\\", "a\\", 2},
      {"\x5C\x83", "\x83\x5C\x83\x5C", 0},  // would match from a second byte
      {"\x83\x5C", "a\x83\x5C", 2},
      {"名", "【名】", 3},
      {"【名】", "【名】A", 1},
      {"【名】", "x【名】A", 2},
      {"abc", "ab", 0},
      {"", "abc", 0},
      {"a", "", 0},
      {"A", "a", 0},        // no case folding
      {"\xE0", "\xE0", 1},  // a lone final lead byte is a character of its own
  };
  for (const auto& c : cases) EXPECT_EQ(MbcsPos(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
}

TEST(NameRules, ForbiddenNameChars) {
  ASSERT_EQ(ForbiddenNameChars.size(), 16u);
  for (const char c : ForbiddenNameChars) {
    EXPECT_TRUE(HasForbiddenNameChar(std::string("ab") + c + "cd")) << c;
  }
  EXPECT_FALSE(HasForbiddenNameChar("ソ"));
  EXPECT_FALSE(HasForbiddenNameChar("A101　図面"));  // full-width blank is allowed
  EXPECT_FALSE(HasForbiddenNameChar(""));
  EXPECT_TRUE(HasForbiddenNameChar("ソ\\"));
  EXPECT_TRUE(HasForbiddenNameChar("a b"));
  EXPECT_FALSE(HasForbiddenNameChar("_-()=!#$%&"));
}

TEST(NameRules, PlainFileName) {
  for (const char* ok : {"logo.bmp", "a", "\x95\x5F.jpg", "表紙.bmp", "ソ", "\x81\x5C", "CONSOLE.bmp", "COM0", "com10.txt", "a.b.c", "...a"})
    EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "c:d", "a\tb", "\x81\x2F", "\x81:", "表\\b", "CON", "con.txt",
                          "Prn.bmp", "aux", "NUL.tar.gz", "COM1", "lpt9.jpg", "CON .txt", "a.", "a ", "x\x7F."})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// Windows opens the device for any name whose part before the first dot,
// blanks at its end taken off, is a device's name.
TEST(NameRules, DeviceNames) {
  for (const char* device : {"CON", "con", "Prn.bmp", "aux", "NUL.tar.gz", "COM1", "com9.txt", "LPT1", "lpt9.jpg",
                             "CON .jww", "nul  .a.b", "AUX ", "CON."})
    EXPECT_TRUE(IsDeviceName(device)) << device;
  for (const char* name : {"", "CONSOLE.bmp", "COM0", "COM10", "LPT", "com10.txt", " CON", "CON_1", "CON 1", "A.CON",
                           "\\CON", "ＣＯＮ"})
    EXPECT_FALSE(IsDeviceName(name)) << name;
}

TEST(NameRules, ColonOrControlByte) {
  for (const char* bad : {"a:b", ":", "a\tb", "\x01", "x\x1F", "\x81:"})
    EXPECT_TRUE(HasColonOrControlByte(bad)) << bad;
  for (const char* ok : {"", "a b", "ソ", "\x81\x7F", "x\x7F", "【名】A"}) EXPECT_FALSE(HasColonOrControlByte(ok)) << ok;
}

}  // namespace
}  // namespace jww
