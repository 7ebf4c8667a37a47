// Writes the inputs of the Windows programs' runs under Wine into a folder:
// drawings (one with a Japanese file name, one whose name texts name
// nothing), a file that is no drawing, the
// separator's settings (for its runs and for its window), and the frame
// tool's exchange file (as JWC_TEMP.in) and settings. The same inputs go to the Linux build, whose outputs
// the Windows ones must equal byte for byte.
// The scripts find a line of the separator's settings through the program's
// own layout: wine_fixtures --settings-line NAME prints the number of the
// line that holds the option NAME.
//   wine_fixtures FOLDER
//   wine_fixtures --settings-line NAME
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "jww/Drawing.h"
#include "separator/SeparatorSettings.h"
#include "support/ExchangeText.h"
#include "support/JwwBuilder.h"

namespace {

bool Write(const std::string& Path, const std::string& Bytes) {
  std::ofstream out(Path, std::ios::binary);
  out << Bytes;
  return static_cast<bool>(out.flush());
}

jww::TEntJwwLine OnLayer(jww::TEntJwwLine L, uint16_t Group, uint16_t Layer) {
  L.LayerGroup = Group;
  L.Layer = Layer;
  return L;
}

// Three A3 frames: the first named in Japanese with a block insert in it, the
// second with two names (one limited to layers 0 and 1), the third without a
// name; entities on several layers, one crossing two frames.
std::string Plan() {
  jww::TJwwData d;
  d.SizeHeaderTables();
  jww::TEntJwwBlockDef& def = jwwtest::AddBlockDef(d, 1, "部品");
  jwwtest::Add(def, jwwtest::MakeLine(0, 0, 20, 20, 2));
  jwwtest::AddFrame(d, 0, 0, 420, 297);
  jwwtest::AddFrame(d, 430, 0, 420, 297);
  jwwtest::AddFrame(d, 0, -310, 420, 297);
  jwwtest::Add(d, jwwtest::MakeText(10, 280, "【名】平面図", 9, 0));
  jwwtest::Add(d, jwwtest::MakeText(440, 280, "【名】立面図", 9, 0));
  jwwtest::Add(d, jwwtest::MakeText(440, 260, "【名】B【Ｌ】01", 9, 0));
  jwwtest::Add(d, jwwtest::MakeLine(20, 20, 200, 150, 3));
  jwwtest::Add(d, jwwtest::MakeText(30, 100, "壁　芯", 2, 1));
  jwwtest::Add(d, jwwtest::MakeInsert(1, 100, 50));
  jwwtest::Add(d, OnLayer(jwwtest::MakeLine(450, 20, 600, 20, 1), 0, 1));
  jwwtest::Add(d, OnLayer(jwwtest::MakeLine(450, 40, 600, 40, 1), 0, 2));
  jwwtest::Add(d, OnLayer(jwwtest::MakeLine(400, 100, 500, 100, 4), 0, 0));
  jwwtest::Add(d, jwwtest::MakeText(20, -200, "三枚目", 5, 1));
  return jwwtest::TJwwBuilder::Drawing(d, 600);
}

// An older version, two A4 frames one above the other.
std::string Site() {
  jww::TJwwData d;
  d.SizeHeaderTables();
  jwwtest::AddFrame(d, 0, 0, 297, 210);
  jwwtest::AddFrame(d, 0, 220, 297, 210);
  jwwtest::Add(d, jwwtest::MakeLine(10, 10, 100, 100, 1));
  jwwtest::Add(d, jwwtest::MakeLine(10, 230, 100, 330, 6));
  jwwtest::Add(d, jwwtest::MakeText(20, 400, "site", 1, 1));
  return jwwtest::TJwwBuilder::Drawing(d, 420);
}

// One A3 frame with seventeen name texts, one more than a frame takes, and a
// text that begins with "【名】" for each way of naming nothing: another
// colour, not of free size, its start on the frame's line, outside every frame.
std::string Names() {
  jww::TJwwData d;
  d.SizeHeaderTables();
  jwwtest::AddFrame(d, 0, 0, 420, 297);
  jwwtest::Add(d, jwwtest::MakeLine(10, 10, 100, 100, 1));
  for (int i = 0; i < 17; ++i) {
    jwwtest::Add(d, jwwtest::MakeText(20, 20 + 10 * i, "【名】N" + std::to_string(i), 9, 0));
  }
  jwwtest::Add(d, jwwtest::MakeText(200, 200, "【名】Color", 3, 0));
  jwwtest::Add(d, jwwtest::MakeText(200, 210, "【名】Kind", 9, 1));
  jwwtest::Add(d, jwwtest::MakeText(0, 220, "【名】OnTheFrame", 9, 0));
  jwwtest::Add(d, jwwtest::MakeText(500, 230, "【名】Outside", 9, 100));
  return jwwtest::TJwwBuilder::Drawing(d, 600);
}

// Beside the source drawings, file names of the naming scheme with number,
// separator, source and name text, zero fill from 1, the auxiliary frame with
// a 5 mm margin, rows from the top.
const char* const RunSettings[] = {"150", "90", "0", "0", "1", "0", "", "－", "3", "1", "1", "0", "1", "0", "5", "0", "0"};
// For the window: a given folder with a Japanese name, every option changed
// from its default, columns from the left.
const char* const WindowSettings[] = {"120", "80", "0", "0", "0", "1", "C:\\図面\\出力", "＿", "5", "1", "12",
                                      "1", "1", "1", "2.5", "1", "1"};
// Whole files, one value for each line of the layout.
static_assert(std::size(RunSettings) == separator::SettingsLineCount);
static_assert(std::size(WindowSettings) == separator::SettingsLineCount);

// Jw_cad's exchange file as the frame tool gets it: "bz", the first layer
// group and layer, layer states, a text kind with a Japanese font, two
// indicated points, the tiling area, and two paper frames among its lines.
const char* const FrameToolExchange[] = {
    "bz", "lg1", "ly2 1", "ly3 2", "ly5 0", "lyA 1", "cn3", "cn$<ＭＳ 明朝>", "hp1 10 20", "hp2 500 0",
    "hzs 1000 700", jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine, jwwtest::FrameWidthLine, "0 0 841 0", "841 0 841 594", "841 594 0 594", "0 594 0 0",
    "900 0 1320 0", "1320 0 1320 297", "1320 297 900 297", "900 297 900 0", "lc1", "lt1", "lw0", "10 10 100 100",
};
// A3 by its centre, name texts of 4 mm with 0.5 mm spacing.
const char* const FrameToolSettings[7] = {"110", "90", "3", "4", "4", "4", "0.5"};

// The settings file's lines by the names of their options, for the scripts;
// the macro spells each name once, so a name and its number cannot disagree.
#define SETTINGS_LINE(Name) {#Name, separator::Line##Name}
constexpr struct {
  const char* Name;
  int Line;
} NamedSettingsLines[] = {
    SETTINGS_LINE(FormLeft),
    SETTINGS_LINE(FormTop),
    SETTINGS_LINE(SaveToDesktop),
    SETTINGS_LINE(SaveToDocuments),
    SETTINGS_LINE(SaveToSourceFolder),
    SETTINGS_LINE(SaveToFolder),
    SETTINGS_LINE(SaveFolder),
    SETTINGS_LINE(Separator),
    SETTINGS_LINE(NameScheme),
    SETTINGS_LINE(ZeroPad),
    SETTINGS_LINE(StartNumber),
    SETTINGS_LINE(PrintAfter),
    SETTINGS_LINE(DrawFFFrame),
    SETTINGS_LINE(SkipEmptyNumbers),
    SETTINGS_LINE(Margin),
    SETTINGS_LINE(ConfirmSaved),
    SETTINGS_LINE(NumberingDirection),
};
#undef SETTINGS_LINE
static_assert(std::size(NamedSettingsLines) == separator::SettingsLineCount);

template <size_t N>
std::string Lines(const char* const (&Values)[N]) {
  std::string s;
  for (const char* l : Values) s += std::string(l) + "\r\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--settings-line") == 0) {
    for (const auto& l : NamedSettingsLines) {
      if (std::strcmp(l.Name, argv[2]) == 0) return std::printf("%d\n", l.Line) > 0 ? 0 : 1;
    }
    std::fprintf(stderr, "wine_fixtures: no settings line %s\n", argv[2]);
    return 2;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: wine_fixtures FOLDER | --settings-line NAME\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // "図面.jww" in UTF-8, the Linux file system's form.
  const bool ok = Write(dir + "\xe5\x9b\xb3\xe9\x9d\xa2.jww", Plan()) && Write(dir + "site.jww", Site()) &&
                  Write(dir + "names.jww", Names()) &&
                  Write(dir + "notes.txt", "not a drawing\r\n") && Write(dir + "Brenvolt.dat", Lines(RunSettings)) && Write(dir + "Brenvolt-window.dat", Lines(WindowSettings)) &&
                  Write(dir + "JWC_TEMP.in", Lines(FrameToolExchange)) &&
                  Write(dir + "Kalvoring.dat", Lines(FrameToolSettings));
  return ok ? 0 : 1;
}
