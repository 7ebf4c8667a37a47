// The batch files through which Jw_cad starts the programs: their form, as
// Jw_cad and cmd.exe read it, and for each use the directives that make Jw_cad
// write into "JWC_TEMP.TXT" what that run mode reads (and read back what it
// writes). A directive missing here costs the user a run that silently draws
// nothing or draws it wrong; one too many asks for a selection or a point that
// nothing uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/ExchangeText.h"
#include "support/TestFiles.h"
#include "vcl/Encoding.h"

namespace {

using jwwtest::CrlfLines;

struct TBatchFile {
  const char* Name;
  /// The one line that starts a program, as cmd.exe runs it.
  const char* Program;
  /// The directives, each without its "#"; a prompt's text is not compared.
  std::vector<std::string> Directives;
};

// Every run mode: "#jww" (Jw_cad asks for it), "#cd" (the program starts
// from the batch file's folder and reads "JWC_TEMP.TXT" beside itself).
// Every mode that draws: "#bz", so that its paper sizes, its 1 mm offsets and
// its text sizes are paper millimetres whatever the layer group's scale (the
// program then writes "bz" back first); "#gn", so that the file names the
// layer group and layer to draw on (and their states) even when it holds no
// entity. Frames: "#zw", or Jw_cad ignores the width 200 that makes a frame a
// paper frame. Texts: "#zc", since their place follows the base point they set.
const std::vector<TBatchFile> kBatchFiles = {
    // One frame at indicated point 1; no selection.
    {"Kalvoring1.BAT", "Kalvoring.exe 1", {"jww", "cd", "h0", "gn", "zw", "bz", "1"}},
    // A frame at each of up to 99 points.
    {"Kalvoring2.BAT", "Kalvoring.exe 2", {"jww", "cd", "h0", "gn", "zw", "bz", "1", "99#"}},
    // Tiled from the origin over "hzs": the origin at the paper's lower left,
    // the paper's size, and the two counts typed (quoted, so that a stray
    // "&" or ">" typed is no command for cmd.exe).
    {"Kalvoring3.BAT", "Kalvoring.exe 3 \"%~1\" \"%~2\"", {"jww", "cd", "h0", "hp", "gn", "zs", "zw", "bz", "c", "c"}},
    // A name text at point 1, the name typed with the input method on; the
    // layer list of mode 5 comes from the layer states of "#gn". The name
    // goes whole, with the blank Jw_cad puts after it (the program takes it
    // off): cmd.exe would cut "a,b" or "a b" into two parameters, and the
    // program would take "a" where it must refuse the name.
    {"Kalvoring4.BAT", "Kalvoring.exe 4 \"%*\"", {"jww", "cd", "h0", "gn", "zc", "bz", "1", "f"}},
    {"Kalvoring5.BAT", "Kalvoring.exe 5 \"%*\"", {"jww", "cd", "h0", "gn", "zc", "bz", "1", "f"}},
    // Numbers for every frame, as Brenvolt numbers every frame of the
    // drawing: all entities of all layer groups, with their line widths.
    {"Kalvoring6.BAT", "Kalvoring.exe 6", {"jww", "cd", "h4", "g1", "gn", "zw", "zc", "bz"}},
    // The settings dialog reads nothing of the file and leaves it as it was.
    {"Kalvoring7.BAT", "Kalvoring.exe 7", {"jww", "cd", "h0"}},
    // The saved drawing being edited, named by "file=".
    {"BrenvoltG.BAT", "Brenvolt.exe /G", {"jww", "cd", "hf", "h0"}},
};

std::string Folder() { return JWCAD_DIR "/"; }

std::string Upper(std::string S) {
  for (char& c : S) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return S;
}

bool IsAscii(const std::string& S) {
  return std::all_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// The text of a REM line ("REM" or "@REM", any letter case, then a blank or
/// nothing); false for any other line.
bool RemText(const std::string& Line, std::string& Text) {
  const size_t at = Line.rfind('@', 0) == 0 ? 1 : 0;
  if (Upper(Line.substr(at, 3)) != "REM") return false;
  if (Line.size() > at + 3 && Line[at + 3] != ' ') return false;
  Text = Line.size() > at + 4 ? Line.substr(at + 4) : "";
  return true;
}

struct TDirective {
  std::string Name;
  std::string Prompt;
};

/// Jw_cad's reading: a line that starts with "REM" (any letter case) and a
/// blank, with "#" in its first 10 bytes, gives one directive, the word after
/// "#"; "#e" ends them. "@REM #..." is no directive line: Jw_cad then does not
/// even list the file.
std::vector<TDirective> Directives(const std::vector<std::string>& Lines) {
  std::vector<TDirective> out;
  for (const std::string& line : Lines) {
    const size_t hash = line.find('#');
    if (Upper(line.substr(0, 4)) != "REM " || hash == std::string::npos || hash >= 10) continue;
    const size_t blank = line.find(' ', hash);
    TDirective d{line.substr(hash + 1, blank == std::string::npos ? std::string::npos : blank - hash - 1), ""};
    if (blank != std::string::npos) d.Prompt = line.substr(blank + 1);
    if (d.Name == "e") break;
    out.push_back(d);
  }
  return out;
}

/// The lines that cmd.exe runs: not REM lines, and none that a goto jumps
/// over; false when a goto finds no label below it.
bool RunLines(const std::vector<std::string>& Lines, std::vector<std::string>& Run) {
  std::string text;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (RemText(Lines[i], text)) continue;
    Run.push_back(Lines[i]);
    if (Upper(Lines[i]).rfind("GOTO ", 0) == 0) {
      const std::string label = ":" + Upper(Lines[i].substr(5));
      while (++i < Lines.size() && Upper(Lines[i]) != label) {
      }
      if (i == Lines.size()) return false;
      Run.push_back(Lines[i]);
    }
  }
  return true;
}

TEST(BatchFiles, TheFolderHoldsOneFilePerUse) {
  std::set<std::string> expected, found;
  for (const TBatchFile& b : kBatchFiles) expected.insert(b.Name);
  for (const auto& e : std::filesystem::directory_iterator(Folder())) found.insert(e.path().filename().string());
  EXPECT_EQ(found, expected);
}

TEST(BatchFiles, ShiftJisWithCrLfAndADescriptionFirst) {
  for (const TBatchFile& b : kBatchFiles) {
    SCOPED_TRACE(b.Name);
    EXPECT_TRUE(IsAscii(b.Name));
    const std::string bytes = jwwtest::ReadFileBytes(Folder() + b.Name);
    EXPECT_TRUE(vcl::IsValidSjis(bytes));
    std::vector<std::string> lines;
    ASSERT_TRUE(CrlfLines(bytes, lines)) << "every line must end with CR LF, the file too";
    // Jw_cad's chooser shows line 1 as the file's description: a REM line
    // with text, and no directive.
    std::string description;
    ASSERT_TRUE(RemText(lines[0], description)) << lines[0];
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(lines[0].substr(0, 10).find('#'), std::string::npos);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      // Jw_cad lists no file with a directive on an "@REM" line.
      std::string text;
      if (i > 0 && RemText(line, text) && line[0] == '@') {
        EXPECT_EQ(line.substr(0, 10).find('#'), std::string::npos) << line;
      }
      // A caret at the end (also the second byte of a Shift-JIS character,
      // for a cmd.exe that reads another code page) joins the next line to
      // this one, even to a REM line, and the program line could vanish.
      EXPECT_TRUE(line.empty() || line.back() != '^') << line;
    }
  }
}

TEST(BatchFiles, EachModeGetsExactlyTheDirectivesItReads) {
  for (const TBatchFile& b : kBatchFiles) {
    SCOPED_TRACE(b.Name);
    std::vector<std::string> lines;
    ASSERT_TRUE(CrlfLines(jwwtest::ReadFileBytes(Folder() + b.Name), lines));
    std::vector<std::string> names;
    for (const TDirective& d : Directives(lines)) {
      names.push_back(d.Name);
      // Points and typed texts are asked for with a prompt, and only they.
      const bool prompts = d.Name == "c" || d.Name == "f" || d.Name == "hc" ||
                           (!d.Name.empty() && std::isdigit(static_cast<unsigned char>(d.Name[0])) && d.Name.back() != '#');
      EXPECT_EQ(!d.Prompt.empty(), prompts) << "#" << d.Name;
    }
    std::vector<std::string> expected = b.Directives;
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST(BatchFiles, CmdRunsTheProgramBesideIt) {
  for (const TBatchFile& b : kBatchFiles) {
    SCOPED_TRACE(b.Name);
    std::vector<std::string> lines, run;
    ASSERT_TRUE(CrlfLines(jwwtest::ReadFileBytes(Folder() + b.Name), lines));
    ASSERT_TRUE(RunLines(lines, run)) << "a goto without its label";
    std::vector<std::string> programs;
    for (const std::string& line : run) {
      // ASCII only, so that no code page of cmd.exe can change what it runs.
      EXPECT_TRUE(IsAscii(line)) << line;
      if (Upper(line).find(".EXE") != std::string::npos) programs.push_back(line);
    }
    EXPECT_EQ(programs, std::vector<std::string>{b.Program});
  }
}

}  // namespace
