#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "JwcTestSupport.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace frametool {
namespace {

using V = std::vector<std::string>;

class CommandWriter : public JwcTables {
 protected:
  void SetUp() override {
    JwcTables::SetUp();
    ResetWriteState();
  }
};

TEST_F(CommandWriter, AttributeCommandsAreWrittenOnceUntilTheyChange) {
  const struct {
    const char* name;
    std::function<void()> calls;
    V commands;
  } cases[] = {
      {"layer group twice", [] { PutLayerGroup(3); PutLayerGroup(3); }, {"lg3"}},
      {"layer group and layer twice",
       [] { PutLayerGroup(3); PutLayerGroup(3); PutLayer(0); PutLayer(0); }, {"lg3", "ly0"}},
      {"the layer again after a new layer group",
       [] { PutLayerGroup(3); PutLayer(0); PutLayerGroup(2); PutLayer(0); PutLayer(0); },
       {"lg3", "ly0", "lg2", "ly0"}},
      {"hexadecimal", [] { PutLayerGroup(10); PutLayer(15); PutLayer(9); }, {"lgA", "lyF", "ly9"}},
      {"the first call writes whatever the value",
       [] { PutLineColor(1, 0); PutLineType(1, 0); PutLineWidth(0); PutBasePoint(0); PutTextKind(1, 0, 0, 0, 0, 0); },
       {"lc1", "lt1", "lw0", "cc0", "cn1"}},
      {"frame attributes",
       [] { PutLineColor(9, 0); PutLineType(19, 0); PutLineWidth(200);
            PutLineColor(9, 0); PutLineType(19, 0); PutLineWidth(200);
            PutLineColor(2, 0); PutLineType(2, 0); PutLineWidth(1); },
       {"lc9", "lt19", "lw200", "lc2", "lt2", "lw1"}},
      {"line width limits", [] { PutLineWidth(40000); PutLineWidth(-5); PutLineWidth(30000); },
       {"lw0", "lw30000"}},
      {"base point limits", [] { PutBasePoint(9); PutBasePoint(-1); PutBasePoint(8); PutBasePoint(4); },
       {"cc0", "cc8", "cc4"}},
      {"free text size",
       [] { PutTextKind(0, 9, 0, 5, 5, 0); PutTextKind(0, 9, 0, 5, 5, 0); PutTextKind(0, 9, 0, 5, 6, 0);
            PutTextKind(1, 2, 0, 5, 6, 0); PutTextKind(0, 9, 0, 5, 6, 0); PutTextKind(0, 8, 0, 5, 6, 0);
            PutTextKind(0, 8, 0, 5, 6, 0.5); },
       {"cn0 5 5 0 9", "cn0 5 6 0 9", "cn1", "cn0 5 6 0 9", "cn0 5 6 0 8", "cn0 5 6 0.5 8"}},
      {"a numbered kind keeps the free size",
       [] { PutTextKind(0, 9, 0, 5, 5, 0); PutTextKind(3, 1, 0, 7, 7, 7); PutTextKind(0, 9, 0, 5, 5, 0); },
       {"cn0 5 5 0 9", "cn3", "cn0 5 5 0 9"}},
      {"font", [] { PutFontName("<MS 明朝>"); PutFontName("<MS 明朝>"); PutFontName("<MS ゴシック>"); },
       {"cn\"$<MS 明朝>", "cn\"$<MS ゴシック>"}},
      {"no font named in the file", [] { PutFontName("<>"); PutFontName(""); }, {"cn\"$"}},
  };
  for (const auto& c : cases) {
    InitJwcData();
    ResetWriteState();
    c.calls();
    EXPECT_EQ(Commands(), c.commands) << c.name;
  }
}

TEST_F(CommandWriter, FallBacksToTheFirstValuesOfTheFile) {
  Parse({"lc3", "lt4", "lw50", "cn3", "cn\"$<MS 明朝>"});
  ResetWriteState();
  PutLineWidth(-1);
  PutTextKind(12, 9, 0, 5, 5, 0);
  PutTextKind(-1, 9, 0, 5, 5, 0);
  PutFontName("<>");
  PutFontName("");
  PutLineColor(0, 1);
  PutLineType(-2, 1);
  EXPECT_EQ(Commands(), V({"lw50", "cn3", "cn\"$<MS 明朝>", "lc3", "lt4"}));
}

TEST_F(CommandWriter, AFirstFreeTextKindBringsItsSizes) {
  Parse({"cn0 4 4.5 0.25 6"});
  ResetWriteState();
  PutTextKind(11, 9, 0, 5, 5, 0);
  EXPECT_EQ(Commands(), V({"cn0 4 4.5 0.25 6"}));
}

TEST_F(CommandWriter, ResetHandsTheReadAttributesOver) {
  // The reader leaves layer group 3 and colour 9 current; the writer still
  // writes its first commands.
  Parse({"lg3", "ly0", "lc9", "cn\"$<MS ゴシック>"});
  ResetWriteState();
  EXPECT_EQ(CurAttrs.LayerGroup, 0);
  EXPECT_EQ(CurAttrs.FontName, DefaultFontName);
  PutLayerGroup(3);
  PutLayer(0);
  PutLineColor(9, 0);
  PutFontName(DefaultFontName);
  EXPECT_EQ(Commands(), V({"lg3", "ly0", "lc9", "cn\"$<ＭＳ ゴシック>"}));
  EXPECT_EQ(FirstAttrs.LayerGroup, 3);  // kept for the run modes
}

TEST_F(CommandWriter, MapCodes) {
  FirstAttrs.PenColor = 5;
  FirstAttrs.PenStyle = 6;
  const struct {
    int32_t in, color, type;
  } cases[] = {{-3, 5, 6}, {0, 5, 6}, {1, 1, 1}, {9, 9, 9}, {10, 101, 11}, {18, 109, 19},
               {19, 110, 31}, {INT32_MAX, INT32_MIN + 90, INT32_MIN + 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(MapColorCode(c.in), c.color) << c.in;
    EXPECT_EQ(MapLineTypeCode(c.in), c.type) << c.in;
  }
  PutLineColor(10, 1);
  PutLineType(19, 1);
  PutLineColor(10, 2);  // only 1 maps
  PutTextKind(0, 12, 1, 1, 1, 0);
  EXPECT_EQ(Commands(), V({"lc101", "lt31", "lc10", "cn0 1 1 0 103"}));
}

TEST_F(CommandWriter, Lines) {
  PutLine(0, 0, 0.5e-8, 0.9e-8);   // shorter than 1e-8 both ways
  PutLine(0, 0, 0, 1e-8);          // exactly 1e-8 is written
  PutLine(5, 0, 5, 10);            // vertical
  PutLine(-210, -148.5, 210, -148.5);
  PutLine(1.0 / 3, 0.00005, 2.5e-5, 1e15);
  PutLine(0.0001, -0.0, 405.333333333333, 1.5e20);
  EXPECT_EQ(Commands(), V({"0 0 0 1E-8", "5 0 5 10", "-210 -148.5 210 -148.5",
                           "0.333333333333333 5E-5 2.5E-5 1E15", "0.0001 0 405.333333333333 1.5E20"}));
}

TEST_F(CommandWriter, Texts) {
  PutText(0, "x", 1, 1, 0, 0);             // no direction
  PutText(0, "x", 1, 1, 1e-8, -1e-8);      // at most 1e-8
  PutText(0, " 　\t", 1, 1, 1, 0);         // blank text
  PutText(0, "【名】図面", 101, 201, 1, 0);
  PutText(2, " a b ", 1, 1, 0, 1);         // the text goes unchanged
  PutText(9, "c", 1, 1, 2e-8, 0);
  PutText(10, "d", 1, 1, 1, 0);            // an unknown subtype is "ch"
  EXPECT_EQ(Commands(), V({"ch 101 201 1 0 \"", "【名】図面", "cs 1 1 0 1 \"", " a b ",
                           "c2 1 1 2E-8 0 \"", "c", "ch 1 1 1 0 \"", "d"}));
  EXPECT_TRUE(OutLines[0].TextCommand);
  EXPECT_FALSE(OutLines[1].TextCommand);
}

TEST_F(CommandWriter, NumbersThatDoNotReadBackAreNoted) {
  const double inf = HUGE_VAL;
  const double max = 1.7976931348623157e308;  // written with 15 digits: beyond the range
  const struct {
    const char* name;
    std::function<void()> put;
    bool readable;
  } cases[] = {
      {"far out, but a number", [] { PutLine(-1e300, 0, 1.7976931348623e308, 0); }, true},
      {"tiny", [] { PutText(0, "x", 5e-324, 0, 1, 0); }, true},
      {"the largest double", [max] { PutLine(0, 0, max, 0); }, false},
      {"minus the largest double", [max] { PutText(0, "x", -max, 0, 1, 0); }, false},
      {"infinite", [inf] { PutTextKind(0, 9, 0, inf, 5, 0); }, false},
      {"not a number", [inf] { PutLine(0, 0, inf - inf, 1); }, false},
      {"not written at all", [inf] { PutText(0, " ", inf, 0, 1, 0); }, true},
  };
  for (const auto& c : cases) {
    ResetWriteState();
    c.put();
    EXPECT_EQ(OutNumbersReadable(), c.readable) << c.name;
  }
  ResetWriteState();
  EXPECT_TRUE(OutNumbersReadable());
}

TEST_F(CommandWriter, EntriesAreCutTo255BytesAndHoldNoLineBreak) {
  PutText(0, std::string(300, 'x'), 0, 0, 1, 0);
  PutCommand("ab\r\nhq\rc\nd");
  ASSERT_EQ(OutLineCount, 3);
  EXPECT_EQ(OutLines[1].Line, std::string(255, 'x'));
  EXPECT_EQ(OutLines[2].Line, "abhqcd");
  // Never inside a character: "ソ" would straddle the limit; a lead byte
  // that ends a short line stays.
  PutCommand(std::string(254, 'y') + "ソ");
  EXPECT_EQ(OutLines[3].Line, std::string(254, 'y'));
  PutFontName(std::string(200, 'f') + std::string(30, 'a') + "表表表表表表表表表表表表表");
  EXPECT_EQ(OutLines[4].Line, "cn\"$" + std::string(200, 'f') + std::string(30, 'a') + "表表表表表表表表表表");
  PutCommand("ab\x83");
  EXPECT_EQ(OutLines[5].Line, "ab\x83");
}

class JwcSaving : public JwcFiles {
 protected:
  void SetUp() override {
    JwcFiles::SetUp();
    ResetWriteState();
  }
  std::string Saved() {
    std::string content;
    EXPECT_TRUE(vcl::ReadWholeFile(Path("JWC_TEMP.TXT"), content));
    return content;
  }
};

TEST_F(JwcSaving, EmptyListIsHq) {
  ASSERT_TRUE(SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(), "hq\r\n");
  PutCommand("bz");
  ASSERT_TRUE(SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(), "bz\r\n");  // the old content is replaced
}

TEST_F(JwcSaving, ATextCommandAndItsTextMakeOneLine) {
  PutCommand("bz");
  PutLayerGroup(0);
  PutFontName("<font\"");  // ends in a quote, but is no text command
  PutText(0, "a \"b\"", 101, 201, 1, 0);
  PutText(0, "ends\"", 1, 2, 1, 0);
  PutCommand("");
  PutLine(0, 0, 1, 0);
  ASSERT_TRUE(SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(),
            "bz\r\nlg0\r\ncn\"$<font\"\r\nch 101 201 1 0 \"a \"b\"\r\nch 1 2 1 0 \"ends\"\r\n\r\n"
            "0 0 1 0\r\n");
  EXPECT_EQ(OutLineCount, 9);  // the list is kept
}

TEST_F(JwcSaving, WrittenCommandsReadBackAsTheyWereMeant) {
  PutLayerGroup(2);
  PutLayer(10);
  PutLineColor(9, 0);
  PutTextKind(0, 9, 0, 5, 5, 0);
  PutLine(-210, -148.5, 210, -148.5);
  PutText(0, "【名】図面 1", 1, 1, 1, 0);
  ASSERT_TRUE(SaveJwcTemp(Path("JWC_TEMP.TXT")));
  InitJwcData();
  ASSERT_TRUE(LoadJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Entities(),
            V({"1:0 line g0 2/10 c9 t1 w0 f0 pl0 -210 -148.5 210 -148.5",
               "4:0 text g0 2/10 c9 t1 w0 f0 s0 b0 k0 size 5 5 0 at 1 1 dir 1 0 "
               "font[<ＭＳ ゴシック>] [【名】図面 1]"}));
}

TEST_F(JwcSaving, AFailedWriteLeavesJwcadsFileAsItWas) {
  EXPECT_FALSE(SaveJwcTemp(Path("missing/JWC_TEMP.TXT")));
  EXPECT_FALSE(SaveJwcTemp(Dir));
  EXPECT_TRUE(vcl::DirectoryExists(Dir));

  // A file size limit makes the write fail after the new file was begun:
  // Jw_cad finds its own export, whole, which it takes for "not run".
  const std::string exported = "hq\r\nhp1 0 0\r\n";
  {
    std::ofstream(Path("JWC_TEMP.TXT"), std::ios::binary) << exported;
  }
  for (int i = 0; i < 100; ++i) PutLine(0, i, 1000, i);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = SaveJwcTemp(Path("JWC_TEMP.TXT"));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Saved(), exported);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);  // no temporary file left

  // A read-only export in a folder we may write is replaced.
  std::filesystem::permissions(Path("JWC_TEMP.TXT"), std::filesystem::perms::owner_read);
  ASSERT_TRUE(SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved().substr(0, 11), "0 0 1000 0\r");
}

}  // namespace
}  // namespace frametool
