// Output names under every scheme, zero fill and frames of two names.
#include <gtest/gtest.h>

#include "separator/OutputNames.h"

namespace separator {
namespace {

// By this table the stem is the source name without its extension, joined to the number by
// Separator. Schemes 2 and 5 need a name and fall back to scheme 1's form when Name is empty;
// schemes 3, 4 and 6 simply drop the name part.
TEST(OutputName, EverySchemeWithAndWithoutAName) {
  struct Case {
    int Scheme;
    const char* Name;
    const char* Expected;
  };
  const Case cases[] = {
      {0, "A", "3_plan"},  {0, "", "3_plan"},    {1, "A", "plan_3"},   {1, "", "plan_3"},
      {2, "A", "plan_A"},  {2, "", "plan_3"},    {3, "A", "3_plan_A"}, {3, "", "3_plan"},
      {4, "A", "plan_3_A"}, {4, "", "plan_3"},   {5, "A", "A"},        {5, "", "plan_3"},
      {6, "A", "3_A"},     {6, "", "3"},
  };
  for (const Case& c : cases) {
    TOutputNameParts p;
    p.SourceName = "plan.jww";
    p.Name = c.Name;
    p.Separator = "_";
    p.Number = 3;
    p.NameScheme = c.Scheme;
    p.FrameCount = 3;
    EXPECT_EQ(OutputName(p), c.Expected) << "scheme " << c.Scheme << " name '" << c.Name << "'";
  }
}

// The fill width is the digit count of StartNumber + FrameCount. For example 1 + 9 = 10 gives two
// digits, so 1 becomes 01, and 995 + 10 = 1005 gives four; a number already that wide, such as
// 1004, stays as it is.
TEST(OutputName, ZeroFillFollowsFramesPlusStartNumber) {
  struct Case {
    int Start, Frames, Number;
    const char* Expected;
  };
  const Case cases[] = {
      {1, 8, 1, "1"},       {1, 9, 1, "01"},       {1, 9, 9, "09"},      {1, 99, 5, "005"},
      {0, 10, 0, "00"},     {995, 10, 995, "0995"}, {995, 10, 1004, "1004"}, {9999, 99999, 9999, "009999"},
  };
  for (const Case& c : cases) {
    TOutputNameParts p;
    p.SourceName = "plan.jww";
    p.Number = c.Number;
    p.NameScheme = 6;
    p.ZeroPad = 1;
    p.FrameCount = c.Frames;
    p.StartNumber = c.Start;
    EXPECT_EQ(OutputName(p), c.Expected) << c.Start << " + " << c.Frames;
  }
}

TEST(OutputName, TwoNamesNumberTheirOutputs) {
  TOutputNameParts p;
  p.SourceName = "図面.v2.jww";  // the extension is the last dot's
  p.Separator = "";
  p.Number = 3;
  p.NameScheme = 3;
  p.ZeroPad = 1;
  p.FrameCount = 9;
  p.StartNumber = 1;
  p.NameCount = 2;
  p.NameIndex = 1;
  p.Name = "B";
  // NameIndex 1 of two names adds -2 after the number, and 1 + 9 = 10 fills it to two digits. The
  // empty separator puts B straight after the stem, and only the text after the last dot is
  // removed.
  EXPECT_EQ(OutputName(p), "03-2図面.v2B");
  p.SourceName = "noext";
  p.NameScheme = 0;
  p.ZeroPad = 0;
  EXPECT_EQ(OutputName(p), "3-2noext");
}

}  // namespace
}  // namespace separator
