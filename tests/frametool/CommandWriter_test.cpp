/*
 * Checks the writer that turns attributes, lines and texts into command entries of the exchange
 * file, and the save that writes those entries out. Each Put call appends entries to Out's list.
 * Attribute calls compare the value with the one last written, and invalid values fall back to
 * what the reader took from the file's first lines, so some tests Parse lines into Jwc before
 * calling ResetWriteState. SaveJwcTemp joins each text command with the entry after it and ends
 * every line with CR LF. Loading the saved file through Jwc checks that what was written reads
 * back as meant.
 */
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "JwcTestSupport.h"
#include "support/ExchangeText.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace frametool {
namespace {

using V = std::vector<std::string>;

class CommandWriter : public JwcTables {
 protected:
  // Each test starts from a cleared write state, so the first attribute call of a test writes its
  // command.
  void SetUp() override {
    JwcTables::SetUp();
    Out.ResetWriteState();
  }
};

TEST_F(CommandWriter, AttributeCommandsAreWrittenOnceUntilTheyChange) {
  const struct {
    const char* name;
    std::function<void()> calls;
    V commands;
  } cases[] = {
      {"layer group twice", [this] { Out.PutLayerGroup(3); Out.PutLayerGroup(3); }, {"lg3"}},
      {"layer group and layer twice",
       [this] { Out.PutLayerGroup(3); Out.PutLayerGroup(3); Out.PutLayer(0); Out.PutLayer(0); },
       {"lg3", "ly0"}},
      {"the layer again after a new layer group",
       [this] {
         // A new layer group makes the layer command due again, even though the layer number is 0
         // both times.
         Out.PutLayerGroup(3); Out.PutLayer(0); Out.PutLayerGroup(2); Out.PutLayer(0); Out.PutLayer(0);
       },
       {"lg3", "ly0", "lg2", "ly0"}},
      {"hexadecimal", [this] { Out.PutLayerGroup(10); Out.PutLayer(15); Out.PutLayer(9); },
       {"lgA", "lyF", "ly9"}},
      {"the first call writes whatever the value",
       [this] {
         // Each attribute is written on its first call, even with values such as 0 and 1 that
         // could match a default.
         Out.PutLineColor(1, 0); Out.PutLineType(1, 0); Out.PutLineWidth(0); Out.PutBasePoint(0);
         Out.PutTextKind(1, 0, 0, 0, 0, 0);
       },
       {"lc1", "lt1", "lw0", "cc0", "cn1"}},
      {"frame attributes",
       [this] {
         // The frame colour, type and width come out as the lines the tests share for them; the
         // repeat writes nothing, and 2, 2 and 1 are new values.
         Out.PutLineColor(9, 0); Out.PutLineType(19, 0); Out.PutLineWidth(200);
         Out.PutLineColor(9, 0); Out.PutLineType(19, 0); Out.PutLineWidth(200);
         Out.PutLineColor(2, 0); Out.PutLineType(2, 0); Out.PutLineWidth(1);
       },
       {jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine, jwwtest::FrameWidthLine, "lc2", "lt2", "lw1"}},
      {"line width limits", [this] { Out.PutLineWidth(40000); Out.PutLineWidth(-5); Out.PutLineWidth(30000); },
       {"lw0", "lw30000"}},
      {"base point limits",
       [this] { Out.PutBasePoint(9); Out.PutBasePoint(-1); Out.PutBasePoint(8); Out.PutBasePoint(4); },
       {"cc0", "cc8", "cc4"}},
      {"free text size",
       [this] {
         // Arguments are kind, colour, map switch, width, height and gap, while the command puts
         // width, height and gap before the colour, giving "cn0 5 5 0 9"; a change of height,
         // colour or gap writes the command again.
         Out.PutTextKind(0, 9, 0, 5, 5, 0); Out.PutTextKind(0, 9, 0, 5, 5, 0); Out.PutTextKind(0, 9, 0, 5, 6, 0);
         // Kind 1 writes only its number; returning to kind 0 writes the free sizes in full
         // because the kind changed.
         Out.PutTextKind(1, 2, 0, 5, 6, 0); Out.PutTextKind(0, 9, 0, 5, 6, 0); Out.PutTextKind(0, 8, 0, 5, 6, 0);
         Out.PutTextKind(0, 8, 0, 5, 6, 0.5);
       },
       {"cn0 5 5 0 9", "cn0 5 6 0 9", "cn1", "cn0 5 6 0 9", "cn0 5 6 0 8", "cn0 5 6 0.5 8"}},
      {"a numbered kind keeps the free size",
       [this] {
         // The sizes passed with kind 3 are not written, and going back to kind 0 repeats the
         // unchanged free command.
         Out.PutTextKind(0, 9, 0, 5, 5, 0); Out.PutTextKind(3, 1, 0, 7, 7, 7); Out.PutTextKind(0, 9, 0, 5, 5, 0);
       },
       {"cn0 5 5 0 9", "cn3", "cn0 5 5 0 9"}},
      {"font",
       [this] { Out.PutFontName("<MS 明朝>"); Out.PutFontName("<MS 明朝>"); Out.PutFontName("<MS ゴシック>"); },
       {"cn\"$<MS 明朝>", "cn\"$<MS ゴシック>"}},
      {"no font named in the file", [this] { Out.PutFontName("<>"); Out.PutFontName(""); }, {"cn\"$"}},
  };
  // Fresh runs before each case so the expected list holds only that case's commands.
  for (const auto& c : cases) {
    Fresh();
    c.calls();
    EXPECT_EQ(Commands(), c.commands) << c.name;
  }
}

TEST_F(CommandWriter, FallBacksToTheFirstValuesOfTheFile) {
  // Parse fills Jwc's first attributes; after the reset nothing read counts as already written.
  Parse({"lc3", "lt4", "lw50", "cn3", "cn\"$<MS 明朝>"});
  Out.ResetWriteState();
  // Width -1 falls back to 50, kinds 12 and -1 to kind 3, "<>" and "" to the first font, colour 0
  // and type -2 to 3 and 4; each second fallback repeats the value just written and adds nothing.
  Out.PutLineWidth(-1);
  Out.PutTextKind(12, 9, 0, 5, 5, 0);
  Out.PutTextKind(-1, 9, 0, 5, 5, 0);
  Out.PutFontName("<>");
  Out.PutFontName("");
  Out.PutLineColor(0, 1);
  Out.PutLineType(-2, 1);
  EXPECT_EQ(Commands(), V({"lw50", "cn3", "cn\"$<MS 明朝>", "lc3", "lt4"}));
}

TEST_F(CommandWriter, AFirstFreeTextKindBringsItsSizes) {
  Parse({"cn0 4 4.5 0.25 6"});
  Out.ResetWriteState();
  // Kind 11 falls back to the file's first kind, 0, and brings the first free sizes with it
  // instead of the 5 5 0 and colour 9 passed in.
  Out.PutTextKind(11, 9, 0, 5, 5, 0);
  EXPECT_EQ(Commands(), V({"cn0 4 4.5 0.25 6"}));
}

TEST_F(CommandWriter, ResetHandsTheReadAttributesOver) {
  // The reader leaves layer group 3 and colour 9 current; the writer still
  // writes its first commands, and again after each reset, without touching
  // what was read.
  Parse({"lg3", "ly0", "lc9", "cn\"$<MS ゴシック>"});
  for (int run = 0; run < 2; ++run) {
    // The reset sets the writer's own current attributes back to layer group 0 and the default
    // font, so the same calls write the same four commands on both runs.
    Out.ResetWriteState();
    EXPECT_EQ(Out.CurAttrs.LayerGroup, 0);
    EXPECT_EQ(Out.CurAttrs.FontName, DefaultFontName);
    Out.PutLayerGroup(3);
    Out.PutLayer(0);
    Out.PutLineColor(9, 0);
    Out.PutFontName(DefaultFontName);
  }
  // PutFontName(DefaultFontName) is expected to write this name.
  const V once = {"lg3", "ly0", "lc9", "cn\"$<ＭＳ ゴシック>"};
  V twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(Commands(), twice);
  EXPECT_EQ(Jwc.FirstAttrs.LayerGroup, 3);  // kept for the run modes
  EXPECT_EQ(Jwc.CurAttrs.PenColor, 9);
}

TEST_F(CommandWriter, MapCodes) {
  Jwc.FirstAttrs.PenColor = 5;
  Jwc.FirstAttrs.PenStyle = 6;
  const struct {
    int32_t in, color, type;
  } cases[] = {{-3, 5, 6}, {0, 5, 6}, {1, 1, 1}, {9, 9, 9}, {10, 101, 11}, {18, 109, 19},
               {19, 110, 31}, {INT32_MAX, INT32_MIN + 90, INT32_MIN + 11}};
  // Codes of 0 or less take the first colour 5 and type 6, and 1 to 9 pass through. Codes 10 to 18
  // add 91 to the colour and 1 to the type, so 18 gives 109 and 19. Code 19 adds 12 to the type
  // and gives 31.
  for (const auto& c : cases) {
    EXPECT_EQ(Out.MapColorCode(c.in), c.color) << c.in;
    EXPECT_EQ(Out.MapLineTypeCode(c.in), c.type) << c.in;
  }
  // Only switch 1 maps: colour 10 becomes 101 and type 19 becomes 31, switch 2 writes 10 as given,
  // and the text kind's colour 12 maps to 103 through its own switch.
  Out.PutLineColor(10, 1);
  Out.PutLineType(19, 1);
  Out.PutLineColor(10, 2);  // only 1 maps
  Out.PutTextKind(0, 12, 1, 1, 1, 0);
  EXPECT_EQ(Commands(), V({"lc101", "lt31", "lc10", "cn0 1 1 0 103"}));
}

TEST_F(CommandWriter, Lines) {
  // A line is dropped only when both its x and its y extent are under 1e-8.
  Out.PutLine(0, 0, 0.5e-8, 0.9e-8);   // shorter than 1e-8 both ways
  Out.PutLine(0, 0, 0, 1e-8);          // exactly 1e-8 is written
  Out.PutLine(5, 0, 5, 10);            // vertical
  Out.PutLine(-210, -148.5, 210, -148.5);
  Out.PutLine(1.0 / 3, 0.00005, 2.5e-5, 1e15);
  Out.PutLine(0.0001, -0.0, 405.333333333333, 1.5e20);
  // Numbers keep 15 significant digits. Below 1e-4 and from 1e15 up they take an exponent with no
  // plus sign or leading zeros, so 0.00005 gives 5E-5 and 1e15 gives 1E15, while 0.0001 stays
  // plain and -0.0 comes out as 0.
  EXPECT_EQ(Commands(), V({"0 0 0 1E-8", "5 0 5 10", "-210 -148.5 210 -148.5",
                           "0.333333333333333 5E-5 2.5E-5 1E15", "0.0001 0 405.333333333333 1.5E20"}));
}

TEST_F(CommandWriter, Texts) {
  // Arguments are subtype, text, x, y, dx and dy; a text is dropped when dx and dy are both at
  // most 1e-8 in size, or when it holds only blanks and tabs.
  Out.PutText(0, "x", 1, 1, 0, 0);             // no direction
  Out.PutText(0, "x", 1, 1, 1e-8, -1e-8);      // at most 1e-8
  Out.PutText(0, " 　\t", 1, 1, 1, 0);         // blank text
  Out.PutText(0, "【名】図面", 101, 201, 1, 0);
  Out.PutText(2, " a b ", 1, 1, 0, 1);         // the text goes unchanged
  // Subtype 0 writes "ch", 2 "cs" and 9 "c2"; each text makes two entries, the command ending in a
  // space and a quote, then the text.
  Out.PutText(9, "c", 1, 1, 2e-8, 0);
  Out.PutText(10, "d", 1, 1, 1, 0);            // an unknown subtype is "ch"
  EXPECT_EQ(Commands(), V({"ch 101 201 1 0 \"", "【名】図面", "cs 1 1 0 1 \"", " a b ",
                           "c2 1 1 2E-8 0 \"", "c", "ch 1 1 1 0 \"", "d"}));
  // Only the command entry is marked, and SaveJwcTemp joins a marked entry with the one after it.
  EXPECT_TRUE(Out.OutLines[0].TextCommand);
  EXPECT_FALSE(Out.OutLines[1].TextCommand);
}

// The flag turns false once a written number would not parse back as a finite double.
TEST_F(CommandWriter, NumbersThatDoNotReadBackAreNoted) {
  const double inf = HUGE_VAL;
  // Rounded to 15 digits this is 1.79769313486232E308, above the largest double.
  const double max = 1.7976931348623157e308;  // written with 15 digits: beyond the range
  const struct {
    const char* name;
    std::function<void()> put;
    bool readable;
  } cases[] = {
      {"far out, but a number", [this] { Out.PutLine(-1e300, 0, 1.7976931348623e308, 0); }, true},
      {"tiny", [this] { Out.PutText(0, "x", 5e-324, 0, 1, 0); }, true},
      {"the largest double", [this, max] { Out.PutLine(0, 0, max, 0); }, false},
      {"minus the largest double", [this, max] { Out.PutText(0, "x", -max, 0, 1, 0); }, false},
      {"infinite", [this, inf] { Out.PutTextKind(0, 9, 0, inf, 5, 0); }, false},
      {"not a number", [this, inf] { Out.PutLine(0, 0, inf - inf, 1); }, false},
      {"not written at all", [this, inf] { Out.PutText(0, " ", inf, 0, 1, 0); }, true},
  };
  for (const auto& c : cases) {
    // Each case starts from a reset so a flag from the case before cannot carry over; the final
    // check shows the reset alone brings it back.
    Out.ResetWriteState();
    c.put();
    EXPECT_EQ(Out.OutNumbersReadable(), c.readable) << c.name;
  }
  Out.ResetWriteState();
  EXPECT_TRUE(Out.OutNumbersReadable());
}

TEST_F(CommandWriter, EntriesAreCutTo255BytesAndHoldNoLineBreak) {
  // The 300 x's give a text command entry and a text entry, and only the text is cut.
  Out.PutText(0, std::string(300, 'x'), 0, 0, 1, 0);
  Out.PutCommand("ab\r\nhq\rc\nd");
  // CR and LF are removed wherever they stand in a command, not only at its end.
  ASSERT_EQ(Out.OutLineCount, 3);
  EXPECT_EQ(Out.OutLines[1].Line, std::string(255, 'x'));
  EXPECT_EQ(Out.OutLines[2].Line, "abhqcd");
  // Never inside a character: "ソ" would straddle the limit; a lead byte
  // that ends a short line stays.
  Out.PutCommand(std::string(254, 'y') + "ソ");
  EXPECT_EQ(Out.OutLines[3].Line, std::string(254, 'y'));
  // The prefix "cn\"$" and the 230 ASCII bytes take 234 bytes, leaving 21: room for ten of the
  // two-byte characters, while an eleventh would reach 256.
  Out.PutFontName(std::string(200, 'f') + std::string(30, 'a') + "表表表表表表表表表表表表表");
  EXPECT_EQ(Out.OutLines[4].Line,
            "cn\"$" + std::string(200, 'f') + std::string(30, 'a') + "表表表表表表表表表表");
  Out.PutCommand("ab\x83");
  EXPECT_EQ(Out.OutLines[5].Line, "ab\x83");
}

// Same start as CommandWriter, but with a folder for files; Saved reads the written file back byte
// for byte.
class JwcSaving : public JwcFiles {
 protected:
  void SetUp() override {
    JwcFiles::SetUp();
    Out.ResetWriteState();
  }
  std::string Saved() { return jwwtest::ReadFileBytes(Path("JWC_TEMP.TXT")); }
};

TEST_F(JwcSaving, EmptyListIsHq) {
  // With no entries the file still holds one "hq" line.
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(), "hq\r\n");
  Out.PutCommand("bz");
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(), "bz\r\n");  // the old content is replaced
}

TEST_F(JwcSaving, ATextCommandAndItsTextMakeOneLine) {
  Out.PutCommand("bz");
  Out.PutLayerGroup(0);
  Out.PutFontName("<font\"");  // ends in a quote, but is no text command
  Out.PutText(0, "a \"b\"", 101, 201, 1, 0);
  Out.PutText(0, "ends\"", 1, 2, 1, 0);
  // An empty command gives an empty line in the file.
  Out.PutCommand("");
  Out.PutLine(0, 0, 1, 0);
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved(),
            "bz\r\nlg0\r\ncn\"$<font\"\r\nch 101 201 1 0 \"a \"b\"\r\nch 1 2 1 0 \"ends\"\r\n\r\n"
            "0 0 1 0\r\n");
  EXPECT_EQ(Out.OutLineCount, 9);  // the list is kept
}

TEST_F(JwcSaving, WrittenCommandsReadBackAsTheyWereMeant) {
  Out.PutLayerGroup(2);
  Out.PutLayer(10);
  Out.PutLineColor(9, 0);
  Out.PutTextKind(0, 9, 0, 5, 5, 0);
  Out.PutLine(-210, -148.5, 210, -148.5);
  Out.PutText(0, "【名】図面 1", 1, 1, 1, 0);
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  // InitJwcData clears what the reader held, so the entities below come only from the saved file.
  Jwc.InitJwcData();
  ASSERT_TRUE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT")));
  // No font command was written, so the reader gives the text its default font, and kind 0 with 5
  // 5 0 9 reads back as size 5 5 0 and colour 9.
  EXPECT_EQ(Entities(),
            V({"1:0 line g0 2/10 c9 t1 w0 f0 pl0 -210 -148.5 210 -148.5",
               "4:0 text g0 2/10 c9 t1 w0 f0 s0 b0 k0 size 5 5 0 at 1 1 dir 1 0 "
               "font[<ＭＳ ゴシック>] [【名】図面 1]"}));
}

TEST_F(JwcSaving, EveryTextSubtypeReadsBackAsWritten) {
  // The writer's keyword of each subtype is the one the reader takes for it.
  for (int32_t subType = 0; subType <= 9; ++subType) Out.PutText(subType, "t", subType, 0, 1, 0);
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  Jwc.InitJwcData();
  ASSERT_TRUE(Jwc.LoadJwcTemp(Path("JWC_TEMP.TXT")));
  ASSERT_EQ(Jwc.JwcTextCount, 10);
  // Each text took two entries, so entry 2 * i is the command of text i, shown when its subtype
  // does not match.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Jwc.JwcTexts[i].SubType, i) << Out.OutLines[2 * i].Line;
}

TEST_F(JwcSaving, AFailedWriteLeavesJwcadsFileAsItWas) {
  // A path in a missing folder and a path that is a folder both fail, and the folder is left in
  // place.
  EXPECT_FALSE(Out.SaveJwcTemp(Path("missing/JWC_TEMP.TXT")));
  EXPECT_FALSE(Out.SaveJwcTemp(Dir));
  EXPECT_TRUE(vcl::DirectoryExists(Dir));

  // A file size limit makes the write fail after the new file was begun:
  // Jw_cad finds its own export, whole, which it takes for "not run".
  const std::string exported = "hq\r\nhp1 0 0\r\n";
  {
    // The old file stands for the export the drawing program left before the run.
    std::ofstream(Path("JWC_TEMP.TXT"), std::ios::binary) << exported;
  }
  // A hundred lines are far more than the 100 bytes the limit below allows.
  for (int i = 0; i < 100; ++i) Out.PutLine(0, i, 1000, i);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which would end the process; with the signal ignored,
  // the write returns an error instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = Out.SaveJwcTemp(Path("JWC_TEMP.TXT"));
  // Limit and handler are put back before any check, so no failure can leave them in force for
  // later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Saved(), exported);
  // Only the exported file is left in Dir.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 1);  // no temporary file left

  // A read-only export in a folder we may write is replaced.
  std::filesystem::permissions(Path("JWC_TEMP.TXT"), std::filesystem::perms::owner_read);
  // Only the owner read bit is set, yet the save succeeds; the first line is the i = 0 line, so
  // the file was replaced.
  ASSERT_TRUE(Out.SaveJwcTemp(Path("JWC_TEMP.TXT")));
  EXPECT_EQ(Saved().substr(0, 11), "0 0 1000 0\r");
}

}  // namespace
}  // namespace frametool
