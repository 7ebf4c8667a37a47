// Random inputs for comparing the outputs of two builds byte for byte
// (compare-builds.sh): drawings of every format version with paper frames,
// name texts and entities of most kinds around them, each beside separator
// settings; and exchange files with a run mode, the frame tool's settings and
// the separator's numbering direction. The same seed gives the same inputs.
//   random_inputs FOLDER COUNT SEED
// FOLDER/b-N/ holds "図面.jww" (or "plan.jww") and Brenvolt.dat; FOLDER/k-N/
// holds JWC_TEMP.TXT, Kalvoring.dat, Brenvolt.dat and "args", one argument of
// Kalvoring a line (Shift-JIS, like every text here).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "jww/Drawing.h"
#include "separator/OutputNames.h"
#include "support/ExchangeText.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"

namespace {

std::mt19937_64 Random;

int Pick(int From, int To) { return std::uniform_int_distribution<int>(From, To)(Random); }
double Real(double From, double To) { return std::uniform_real_distribution<double>(From, To)(Random); }
bool Chance(double P) { return std::bernoulli_distribution(P)(Random); }
template <class T>
const T& OneOf(const std::vector<T>& Items) {
  return Items[static_cast<size_t>(Pick(0, static_cast<int>(Items.size()) - 1))];
}

std::string Lines(const std::vector<std::string>& Values) {
  std::string s;
  for (const std::string& v : Values) s += v + "\r\n";
  return s;
}

std::string Number(double V) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", V);
  return buffer;
}

// Frame sizes of the A series, both ways, and a few of no paper size.
const std::vector<std::pair<double, double>> kSheets = {
    {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}, {210, 297}, {297, 420}, {100, 60}, {2000, 100}};

// Names of name texts: accepted ones, repeated ones, refused ones, layer lists.
// (Names whose handling changed on purpose, a trailing blank or a device name,
// stay out, so that two builds of one behaviour agree on every input.)
const std::vector<std::string> kNames = {
    "平面図", "立面図", "A-1", "plan", "同じ", "同じ", "ソフト", "a.b", "x y", "", "c:d", "表",
    "B【Ｌ】01", "C【Ｌ】3A", "D【Ｌ】", "E【Ｌ】FF0", "long" + std::string(80, 'n')};

// A frame whose sides run either way, on any layer, and now and then broken:
// some of its sides of another width.
void Frame(jww::TJwwData& D, double X, double Y, double W, double H) {
  const bool broken = Chance(0.1);
  jwwtest::AddFrame(D, X, Y, W, H, [broken](jww::TEntJwwLine& Side, int) {
    if (!Chance(0.5)) {
      std::swap(Side.StartX, Side.EndX);
      std::swap(Side.StartY, Side.EndY);
    }
    if (broken && Chance(0.3)) Side.PenWidth = 100;
    Side.LayerGroup = static_cast<uint16_t>(Pick(0, 15));
    Side.Layer = static_cast<uint16_t>(Pick(0, 15));
  });
}

jww::TEntJwwBase Base(int Color = 0) {
  return jwwtest::MakeBase(static_cast<uint8_t>(Pick(1, 9)), static_cast<uint16_t>(Color ? Color : Pick(1, 9)),
                           static_cast<uint16_t>(Pick(0, 3) * 50), static_cast<uint16_t>(Pick(0, 15)),
                           static_cast<uint16_t>(Pick(0, 15)));
}

void Entity(jww::TJwwData& D, double X, double Y, int32_t Blocks) {
  switch (Pick(0, 6)) {
    case 0: {
      jww::TEntJwwLine l = jwwtest::MakeLine(X, Y, X + Real(-300, 300), Y + Real(-300, 300));
      static_cast<jww::TEntJwwBase&>(l) = Base();
      // Now and then a stray line of the frame attributes.
      if (Chance(0.05)) jwwtest::SetFrameAttributes(l);
      jwwtest::Add(D, l);
      break;
    }
    case 1: {
      jww::TEntJwwArc a;
      static_cast<jww::TEntJwwBase&>(a) = Base();
      a.CenterX = X, a.CenterY = Y, a.Radius = Real(1, 200);
      a.FullCircle = Chance(0.5) ? 1 : 0;
      a.StartAngle = a.FullCircle ? 0 : Real(0, 6);
      a.ArcAngle = a.FullCircle ? 6.283185307179586 : Real(0.1, 6);
      a.Flatness = Chance(0.3) ? Real(0.2, 1) : 1;
      a.TiltAngle = Chance(0.3) ? Real(0, 3) : 0;
      jwwtest::Add(D, a);
      break;
    }
    case 2: {
      jww::TEntJwwPoint p;
      static_cast<jww::TEntJwwBase&>(p) = Base();
      p.X = X, p.Y = Y, p.Scale = 1;
      jwwtest::Add(D, p);
      break;
    }
    case 3: {
      static const std::vector<std::string> texts = {"壁芯", "note", "【名】外", "【名】", "寸法 100", "ｶﾅ"};
      jww::TEntJwwText t = jwwtest::MakeText(X, Y, OneOf(texts), static_cast<uint16_t>(Pick(1, 9)),
                                             Chance(0.5) ? 0 : Pick(1, 10));
      t.LayerGroup = static_cast<uint16_t>(Pick(0, 15));
      t.Layer = static_cast<uint16_t>(Pick(0, 15));
      jwwtest::Add(D, t);
      break;
    }
    case 4: {
      jww::TEntJwwSolid s;
      static_cast<jww::TEntJwwBase&>(s) = Base();
      s.X1 = X, s.Y1 = Y, s.X2 = X + Real(1, 100), s.Y2 = Y, s.X3 = X + Real(1, 100), s.Y3 = Y + Real(1, 100);
      s.X4 = X, s.Y4 = Y + Real(1, 100);
      jwwtest::Add(D, s);
      break;
    }
    default:
      if (Blocks > 0) {
        jww::TEntJwwBlockInsert b = jwwtest::MakeInsert(Pick(1, Blocks), X, Y);
        b.LayerGroup = static_cast<uint16_t>(Pick(0, 15));
        jwwtest::Add(D, b);
      } else {
        jwwtest::Add(D, jwwtest::MakeLine(X, Y, X + 10, Y + 10, static_cast<uint16_t>(Pick(1, 8))));
      }
      break;
  }
}

std::string RandomDrawing(int32_t& Version) {
  static const std::vector<int32_t> versions = {220, 230, 300, 351, 420, 600, 700};
  Version = OneOf(versions);
  jww::TJwwData d;
  jwwtest::FillDistinctHeader(d, Version);
  const int32_t blocks = Pick(0, 2);
  for (int32_t b = 1; b <= blocks; ++b) {
    jww::TEntJwwBlockDef& def = jwwtest::AddBlockDef(d, b, b == 1 ? "部品" : "part");
    jwwtest::Add(def, jwwtest::MakeLine(0, 0, Real(1, 50), Real(1, 50), 2));
    jwwtest::Add(def, jwwtest::MakeText(1, 1, "ブロック", 3, 1));
  }
  // Frames on a grid of rows and columns, some overlapping, some apart.
  const int frames = Pick(0, 6);
  const auto sheet = OneOf(kSheets);
  std::vector<std::array<double, 4>> placed;
  for (int f = 0; f < frames; ++f) {
    const auto size = Chance(0.8) ? sheet : OneOf(kSheets);
    const double x = (f % 3) * (sheet.first + Real(0, 30)) + (Chance(0.1) ? Real(-50, 50) : 0);
    const double y = -(f / 3) * (sheet.second + Real(0, 30));
    Frame(d, x, y, size.first, size.second);
    placed.push_back({x, y, size.first, size.second});
  }
  // Entities in and around the frames, name texts inside them.
  const int entities = Pick(0, 120);
  for (int e = 0; e < entities; ++e) {
    double x = Real(-200, 3000), y = Real(-2000, 900);
    if (!placed.empty() && Chance(0.7)) {
      const auto& f = OneOf(placed);
      x = f[0] + Real(0, f[2]), y = f[1] + Real(0, f[3]);
    }
    Entity(d, x, y, blocks);
  }
  for (const auto& f : placed) {
    const int names = Pick(0, 3);
    for (int n = 0; n < names; ++n) {
      jww::TEntJwwText t = jwwtest::MakeText(f[0] + Real(1, f[2] - 1), f[1] + Real(1, f[3] - 1),
                                             "【名】" + OneOf(kNames), 9, Chance(0.9) ? 0 : 100 * Pick(1, 3));
      t.LayerGroup = static_cast<uint16_t>(Chance(0.7) ? 0 : Pick(0, 15));
      t.Layer = static_cast<uint16_t>(Pick(0, 15));
      jwwtest::Add(d, t);
    }
  }
  return jwwtest::TJwwBuilder::Drawing(d, Version);
}

// Brenvolt.dat with outputs beside the source drawing and no printing or
// question, every other option at random.
std::string SeparatorSettings() {
  static const std::vector<std::string> separators = {"_", "－", "", "ab", "-", "＿"};
  static const std::vector<std::string> margins = {"0", "5", "2.5", "100", "-3"};
  return Lines({"100", "100", "0", "0", "1", "0", "", OneOf(separators),
                std::to_string(Pick(0, separator::NameSchemeCount - 1)),
                std::to_string(Pick(0, 1)), std::to_string(Pick(0, 12)), "0", std::to_string(Pick(0, 1)),
                std::to_string(Pick(0, 1)), OneOf(margins), "0", std::to_string(Pick(0, 1))});
}

std::string ExchangeFile() {
  std::vector<std::string> l = {"hq"};
  if (Chance(0.7)) l.push_back("bz");
  if (Chance(0.3)) l.push_back("hk " + Number(Real(0, 90)));
  if (Chance(0.9)) {
    l.push_back("lg" + std::string(1, "0123456789ABCDEF"[Pick(0, 15)]));
    for (int i = Pick(0, 6); i > 0; --i)
      l.push_back("ly" + std::string(1, "0123456789ABCDEF"[Pick(0, 15)]) + " " + std::to_string(Pick(0, 2)));
  }
  if (Chance(0.5)) l.push_back("cn" + std::to_string(Pick(1, 10)));
  if (Chance(0.5)) l.push_back(Chance(0.5) ? "cn$<ＭＳ 明朝>" : "cn$Osaka");
  for (int p = 1, n = Pick(0, 4); p <= n; ++p)
    l.push_back("hp" + std::to_string(p) + (Chance(0.1) ? "-" : "") + " " + Number(Real(-500, 3000)) + " " +
                Number(Real(-500, 2000)));
  if (Chance(0.7)) l.push_back("hzs " + Number(Real(100, 3000)) + " " + Number(Real(100, 2000)));
  // Frames among the lines, on a grid, with lines of other kinds between.
  const auto sheet = OneOf(kSheets);
  for (int f = 0, n = Pick(0, 6); f < n; ++f) {
    const double x = (f % 3) * (sheet.first + Real(0, 20)), y = -(f / 3) * (sheet.second + Real(0, 20));
    const double w = sheet.first, h = sheet.second;
    l.insert(l.end(), {jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine, Chance(0.9) ? jwwtest::FrameWidthLine : "lw100"});
    l.push_back(Number(x) + " " + Number(y) + " " + Number(x + w) + " " + Number(y));
    l.push_back(Number(x + w) + " " + Number(y) + " " + Number(x + w) + " " + Number(y + h));
    if (Chance(0.3)) l.insert(l.end(), {"lc1", "lt1", "lw0", "0 0 10 10", jwwtest::FrameColorLine, jwwtest::FrameLineTypeLine,
                                          jwwtest::FrameWidthLine});
    l.push_back(Number(x + w) + " " + Number(y + h) + " " + Number(x) + " " + Number(y + h));
    l.push_back(Number(x) + " " + Number(y + h) + " " + Number(x) + " " + Number(y));
  }
  if (Chance(0.5)) l.insert(l.end(), {"lc2", "lt1", "lw0", "5 5 50 50", "ci 10 10 5"});
  if (Chance(0.3)) l.push_back("ch 10 10 1 0 \"文字");
  return Lines(l);
}

std::vector<std::string> KalvoringArguments() {
  static const std::vector<std::string> names = {"平面図", "A-1", "plan", "a,b", "x y", "c:d", "ソフト", "表"};
  switch (Pick(0, 9)) {
    case 0: return {"1"};
    case 1: return {"2"};
    case 2: return {"3"};
    case 3: return {"3", std::to_string(Pick(0, 4)), std::to_string(Pick(0, 4))};
    case 4: return {"4", OneOf(names)};
    case 5: return {"5", OneOf(names)};
    case 6:
    case 7: return {"6"};
    case 8: return {"9"};
    default: return {"4"};
  }
}

std::string FrameToolSettings() {
  return Lines({"100", "100", std::to_string(Pick(0, 9)), std::to_string(Pick(0, 8)), Number(Pick(1, 10) * 0.5),
                Number(Pick(1, 10) * 0.5), Number(Pick(0, 4) * 0.25)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: random_inputs FOLDER COUNT SEED\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const int count = std::atoi(argv[2]);
  Random.seed(std::strtoull(argv[3], nullptr, 10));
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path b = root / ("b-" + std::to_string(i));
    std::filesystem::create_directories(b);
    int32_t version = 0;
    const std::string drawing = RandomDrawing(version);
    // "図面.jww" in UTF-8 now and then, the Linux file system's form.
    const std::string source = Chance(0.3) ? "\xe5\x9b\xb3\xe9\x9d\xa2.jww" : "plan.jww";
    ok = jwwtest::WriteFileBytes((b / source).string(), drawing) &&
         jwwtest::WriteFileBytes((b / "Brenvolt.dat").string(), SeparatorSettings()) && ok;
    const std::filesystem::path k = root / ("k-" + std::to_string(i));
    std::filesystem::create_directories(k);
    std::string args;
    for (const std::string& a : KalvoringArguments()) args += a + "\n";
    ok = jwwtest::WriteFileBytes((k / "JWC_TEMP.TXT").string(), ExchangeFile()) &&
         jwwtest::WriteFileBytes((k / "Kalvoring.dat").string(), FrameToolSettings()) &&
         jwwtest::WriteFileBytes((k / "Brenvolt.dat").string(), SeparatorSettings()) &&
         jwwtest::WriteFileBytes((k / "args").string(), args) && ok;
  }
  return ok ? 0 : 1;
}
