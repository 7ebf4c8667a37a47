// Writes the seed corpus of fuzz_jww into the folder given, built from the
// file layout with the test fixture builder:
// - small drawings of every layout threshold, one entity of each kind;
// - large drawings, up to a few hundred KB, as real ones are: thousands of
//   entities of every kind over all layers and layer groups, paper frames and
//   name texts, nested and recursive blocks, SXF dimensions, embedded images,
//   and the header and record values that the writer clamps or maps;
// - the rarer file forms: archive strings and texts past 255 bytes, 32-bit
//   counts, class records of unknown classes, 32-bit class references.
// Shift-JIS text is spelled in bytes, since this build keeps literals in UTF-8.
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "support/JwwBuilder.h"

namespace {

using namespace jww;
using jwwtest::TImageEntry;
using jwwtest::TJwwBuilder;

#define NAME_MARK "\x81\x79\x96\xbc\x81\x7a"   // 【名】
#define LAYER_MARK "\x81\x79\x82\x6b\x81\x7a"  // 【Ｌ】
#define ZUMEN "\x90\x7d\x96\xca"               // 図面
#define MS_GOTHIC "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"

std::string Folder;
int SeedNo = 0;

bool Write(const std::string& Bytes) {
  const std::string path = Folder + "seed" + std::to_string(SeedNo++) + ".jww";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Values that the reader or the writer tells apart: line types kept, mapped
// from SXF or replaced; colours kept, mapped, replaced, and a solid's RGB.
constexpr uint8_t kLineStyles[] = {1, 2, 5, 9, 11, 15, 19, 31, 35, 37, 44, 45, 46, 62, 0, 10, 20, 63, 100};
constexpr uint16_t kColors[] = {1, 2, 5, 9, 101, 105, 108, 116, 117, 200, 356, 0, 10, 357, 500};
constexpr uint16_t kWidths[] = {0, 1, 50, 200, 30000, 30001};

template <class T, size_t N>
T Pick(const T (&Values)[N], int64_t K) {
  return Values[static_cast<size_t>(K) % N];
}

// Attributes of the k-th entity: every layer of every group, now and then
// one beyond the tables.
TEntJwwBase Attrs(int64_t K) {
  TEntJwwBase b;
  b.GroupNo = static_cast<int32_t>(K % 7);
  b.PenStyle = Pick(kLineStyles, K);
  b.PenColor = Pick(kColors, K / 3);
  b.PenWidth = Pick(kWidths, K / 5);
  b.Layer = static_cast<uint16_t>(K % 97 == 0 ? 16 : K % 16);
  b.LayerGroup = static_cast<uint16_t>(K % 89 == 0 ? 17 : (K / 16) % 16);
  b.Flags = static_cast<uint16_t>(K % 5 == 0 ? 0x20 : 0);
  return b;
}

TEntJwwLine Line(int64_t K, double X1, double Y1, double X2, double Y2) {
  TEntJwwLine l;
  static_cast<TEntJwwBase&>(l) = Attrs(K);
  l.StartX = X1, l.StartY = Y1, l.EndX = X2, l.EndY = Y2;
  return l;
}

TEntJwwArc Arc(int64_t K, double X, double Y) {
  TEntJwwArc a;
  static_cast<TEntJwwBase&>(a) = Attrs(K);
  a.CenterX = X, a.CenterY = Y, a.Radius = 1 + K % 13;
  const bool full = K % 3 == 0;
  a.StartAngle = full ? 0 : 0.1 * static_cast<double>(K % 60);
  a.ArcAngle = full ? 2 * std::numbers::pi : 0.3 + 0.05 * static_cast<double>(K % 100);
  a.TiltAngle = K % 4 == 0 ? 0.5 : 0;
  a.Flatness = K % 4 == 0 ? 0.5 : 1;
  a.FullCircle = full;
  return a;
}

TEntJwwPoint Point(int64_t K, double X, double Y) {
  TEntJwwPoint p;
  static_cast<TEntJwwBase&>(p) = Attrs(K);
  p.PenStyle = static_cast<uint8_t>(K % 3 == 0 ? 100 : K % 3 == 1 ? 1 : 7);
  p.X = X, p.Y = Y;
  p.Temporary = K % 4 == 0;
  if (p.PenStyle == 100) p.Code = static_cast<int32_t>(K % 20), p.Angle = 0.25, p.Scale = 1.5;
  return p;
}

TEntJwwText Text(int64_t K, double X, double Y, std::string_view S) {
  TEntJwwText t = jwwtest::MakeText(X, Y, S, Pick(kColors, K), static_cast<int32_t>(K % 12));
  static_cast<TEntJwwBase&>(t) = Attrs(K);
  t.PenStyle = static_cast<uint8_t>(K % 11);  // 10 is written as 1
  t.SizeX = 2 + K % 5, t.SizeY = 2 + K % 7, t.Spacing = 0.5 * static_cast<double>(K % 3);
  t.Angle = K % 6 == 0 ? 90 : 0;
  t.FontName = K % 3 == 0 ? std::string_view(MS_GOTHIC) : K % 3 == 1 ? std::string_view("Arial^m") : "";
  return t;
}

// The texts a drawing holds: plain ones, Shift-JIS, name texts (also ones
// refused as names), image texts, "^m" pairs, control bytes, half-width
// katakana and the bytes no character begins with.
std::string TextOf(int64_t K) {
  switch (K % 10) {
    case 0:
      return "text " + std::to_string(K);
    case 1:
      return ZUMEN " \x82\xa0\x95\x5c" + std::to_string(K);
    case 2:
      return NAME_MARK "S" + std::to_string(K);
    case 3:
      return NAME_MARK "S" + std::to_string(K) + LAYER_MARK "0123ABCF";
    case 4:
      return NAME_MARK "bad/name" + std::to_string(K);
    case 5:
      return "^@BM%temp%img" + std::to_string(K % 5) + ".bmp,100,100,0,0,1,0";
    case 6:
      return "^@BM%temp%LOGO.BMP,50,50,0,0,1,0";
    case 7:
      return "caret^m^mpair " + std::to_string(K);
    case 8:
      return "tab\tand\x01\x02 control, \xb1\xdf half-width, \xfe\xff";
    default:
      return std::string(60 + K % 190, static_cast<char>('a' + K % 26));
  }
}

TEntJwwDimension Dimension(int64_t K, int32_t V, double X, double Y) {
  TEntJwwDimension d;
  static_cast<TEntJwwBase&>(d) = Attrs(K);
  d.DimLine = Line(K + 1, X, Y, X + 10 + K % 90, Y);
  d.DimText = Text(K + 2, X + 5, Y + 1, std::to_string(10 + K % 90));
  d.DimText.FontName = MS_GOTHIC;
  if (V < 420) return d;
  d.SxfMode = static_cast<int16_t>(K % 3);  // 0: no SXF part
  d.SxfLine1 = Line(K + 3, X, Y, X, Y - 5);
  d.SxfLine2 = Line(K + 4, X + 10, Y, X + 10, Y - 5);
  int i = 0;
  for (TEntJwwPoint* p : {&d.SxfPoint1, &d.SxfPoint2, &d.SxfPoint3, &d.SxfPoint4}) {
    *p = Point(K + i, X + i, Y);
    p->PenStyle = static_cast<uint8_t>((K + i++) % 2 == 0 ? 100 : 1);
    if (p->PenStyle != 100) p->Code = 0, p->Angle = 0, p->Scale = 0;
  }
  return d;
}

TEntJwwSolid Solid(int64_t K, double X, double Y) {
  TEntJwwSolid s;
  static_cast<TEntJwwBase&>(s) = Attrs(K);
  s.PenColor = static_cast<uint16_t>(K % 4 == 0 ? 10 : Pick(kColors, K));
  s.PenStyle = static_cast<uint8_t>(K % 5 == 0 ? 101 : 1);  // above 100: round
  s.X1 = X, s.Y1 = Y, s.X2 = X + 4, s.Y2 = Y, s.X3 = X + 4, s.Y3 = Y + 3;
  // Now and then a triangle: its last two corners coincide.
  s.X4 = K % 3 == 0 ? s.X3 : X, s.Y4 = K % 3 == 0 ? s.Y3 : Y + 3;
  if (s.PenColor == 10) s.Color = static_cast<int32_t>(0x102030 * (K % 7));
  return s;
}

TEntJwwBlockInsert Insert(int64_t K, int32_t BlockNo, double X, double Y) {
  TEntJwwBlockInsert b = jwwtest::MakeInsert(BlockNo, X, Y);
  static_cast<TEntJwwBase&>(b) = Attrs(K);
  b.ScaleX = K % 3 == 0 ? 2 : 1, b.ScaleY = K % 4 == 0 ? -1 : 1;
  b.Angle = 0.1 * static_cast<double>(K % 63);
  return b;
}

// A hash of K, so that the kind K picks is not tied to the attributes and
// variants that K picks by its remainders.
uint64_t Mix(int64_t K) {
  uint64_t z = static_cast<uint64_t>(K) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// One entity of the kind K picks, at (X, Y), into the drawing or a
// definition; most of them lines, as in a real drawing.
template <class Owner>
void AddEntity(Owner& O, int64_t K, int32_t V, const std::vector<int32_t>& BlockNos, double X,
               double Y) {
  switch (Mix(K) % 20) {
    case 0:
    case 1:
      jwwbuild::Add(O, Arc(K, X, Y));
      break;
    case 2:
    case 3:
      jwwbuild::Add(O, Point(K, X, Y));
      break;
    case 4:
    case 5:
    case 6:
      jwwbuild::Add(O, Text(K, X, Y, TextOf(K)));
      break;
    case 7:
      jwwbuild::Add(O, Dimension(K, V, X, Y));
      break;
    case 8:
    case 9:
      jwwbuild::Add(O, Solid(K, X, Y));
      break;
    case 10:
      if (!BlockNos.empty()) {
        const int32_t no = BlockNos[static_cast<size_t>(K) % BlockNos.size()];
        jwwbuild::Add(O, Insert(K, no, X, Y));
        break;
      }
      [[fallthrough]];
    default:
      jwwbuild::Add(O, Line(K, X, Y, X + K % 17, Y + K % 11));
      break;
  }
}

// Header values that the writer clamps, fills or maps, on top of values it
// keeps; names past 255 bytes, with control bytes, "^m" pairs, carets
// alone, full-width blanks or a lone lead byte.
void OddHeader(TJwwData& D, int32_t V, int32_t MaxDrawWidthRaw) {
  TEntJwwHeader& h = D.Header;
  h.Memo = std::string(300, 'm') + "\r\n" ZUMEN;
  h.MaxDrawWidthRaw = MaxDrawWidthRaw;
  h.PackedSettingTens = V % 2 == 0 ? 0 : 3;
  D.Layers[17].Name = std::string(300, 'L');
  D.Layers[18].Name = std::string{'a', '\x01', 'b'};
  D.Layers[19].Name = "lead\x82";
  D.Layers[20].Name = "^m";
  D.Layers[21].Name.clear();
  D.Layers[22].Name = ZUMEN "\x95\x5c";
  D.Layers[23].Name = "^x^";
  D.Layers[24].Name = std::string("\x81\x40") + "a\x81\x40";
  D.LayerGroups[3].Name = std::string(256, 'G');
  D.LayerGroups[4].Name = "^m^m";
  D.PenSettings[2].ScreenWidth = 0;
  D.PenSettings[3].ScreenWidth = 17;
  D.PenSettings[4].ScreenColor = -1;
  D.PenSettings[5].PrinterColor = 0x1000000;
  D.PenSettings[6].PrinterWidth = 0;
  D.PenSettings[7].PrinterWidth = 501;
  D.PenSettings[8].PointRadius = 0;
  D.PenSettings[9].PointRadius = 12.5;
  if (V < 420) return;
  D.ColorsEx[5].Name.clear();
  D.ColorsEx[20].Name.clear();
  D.ColorsEx[21].Name = "^m";
  D.ColorsEx[22].Name = "\x81\x40 \x81\x40";
  D.ColorsEx[23].Name = "\x81\x41\x82\x40\xb1";
  D.LineTypesEx[5].PatternType = 3;
  D.LineTypesEx[5].Pattern = 0;
  D.LineTypesEx[20].PatternType = 3;
  D.LineTypesEx[21].Name.clear();
  D.LineTypesEx[22].Name = " \x81\x40^m";
}

// A grid of paper frames, A3 and A4, each with its name texts.
void Frames(TJwwData& D, int32_t Count, int64_t& K) {
  for (int32_t f = 0; f < Count; ++f) {
    const double x = (f % 4) * 450.0, y = -(f / 4) * 320.0;
    const double w = f % 3 == 2 ? 297 : 420, h = f % 3 == 2 ? 210 : 297;
    jwwbuild::AddFrame(D, x, y, w, h, [f](TEntJwwLine& Side, int) { Side.Layer = static_cast<uint16_t>(f % 16); });
    const std::string names[] = {NAME_MARK ZUMEN + std::to_string(f),
                                 NAME_MARK "P" + std::to_string(f) + LAYER_MARK "01"};
    for (int n = 0; n < 1 + f % 2; ++n) {
      TEntJwwText t = jwwtest::MakeText(x + 300, y + 10 + 10 * n, names[n], 9, 100 * n);
      t.LayerGroup = static_cast<uint16_t>(f % 16);
      jwwbuild::Add(D, t);
    }
    ++K;
  }
}

// The block definitions of a rich drawing, by number: 10 a leaf of every
// kind (its image text names an image that only it refers to), 11 inserts of
// 10, 12 (a time stamp with its top bit) inserts of 11 and 10, 13 an insert of
// itself and of 14, 14 an insert of 13, 15 used by nothing, a second 10 that
// no look-up finds, and 16 without entities.
void Blocks(TJwwData& D, int32_t V, int32_t LeafEntities) {
  TEntJwwBlockDef& leaf = jwwtest::AddBlockDef(D, 10, "leaf " ZUMEN);
  for (int64_t k = 0; k < LeafEntities; ++k) AddEntity(leaf, k, V, {}, k % 30, k % 20);
  jwwbuild::Add(leaf, jwwtest::MakeText(0, 0, "^@BM%temp%blockimg.bmp,10,10,0,0,1,0", 7));
  auto withInserts = [&](int32_t No, std::string_view Name, std::initializer_list<int32_t> Inner) {
    TEntJwwBlockDef& def = jwwtest::AddBlockDef(D, No, Name);
    static_cast<TEntJwwBase&>(def) = Attrs(No);
    def.Referenced = No;
    int64_t k = No;
    for (int32_t inner : Inner) {
      jwwbuild::Add(def, Insert(k, inner, 5.0 * static_cast<double>(k), 2.0 * static_cast<double>(k)));
      ++k;
    }
    jwwbuild::Add(def, Line(k, 0, 0, 10, 10));
    return &def;
  };
  withInserts(11, "mid", {10, 10});
  withInserts(12, "top", {11, 10})->TimeStamp = 0x80000001u;
  withInserts(13, "self", {13, 14});
  withInserts(14, "loop", {13});
  withInserts(15, "unused", {10});
  withInserts(10, "dup", {12});
  jwwtest::AddBlockDef(D, 16, "");
}

// A drawing as a user's: its header, frames, about Entities entities spread
// over them, inserts of the blocks above and of a number no block has.
void MakeRichDrawing(TJwwData& D, int32_t V, int32_t Entities, int32_t FrameCount, int32_t MaxDrawWidthRaw) {
  D.Reset();
  jwwtest::FillDistinctHeader(D, V);
  OddHeader(D, V, MaxDrawWidthRaw);
  int64_t k = 0;
  Frames(D, FrameCount, k);
  Blocks(D, V, 60);
  const std::vector<int32_t> blockNos = {10, 11, 12, 13, 16, 999};
  for (; k < Entities; ++k) {
    const int32_t f = static_cast<int32_t>(k % FrameCount);
    const double x = (f % 4) * 450.0 + 10 + static_cast<double>(k * 7 % 380);
    const double y = -(f / 4) * 320.0 + 10 + static_cast<double>(k * 13 % 270);
    AddEntity(D, k, V, blockNos, x, y);
  }
}

// The images a rich drawing carries: sizes around the copy block, an empty
// and a negative size, names that are no plain file names, a device name, a
// two-byte character whose second byte is that of the backslash, a name
// twice, and names that the same key begins.
std::vector<TImageEntry> RichImages() {
  auto bytes = [](size_t N, int Seed) {
    std::string b(N, '\0');
    for (size_t i = 0; i < N; ++i) b[i] = static_cast<char>(i * 31 + static_cast<size_t>(Seed));
    if (N >= 2) b[0] = 'B', b[1] = 'M';
    return b;
  };
  return {{"img0.bmp", bytes(5000, 1)},
          {"img1.bmp", bytes(2048, 2)},
          {"img2.bmp", bytes(4097, 3)},
          {"img3.bmp", bytes(1, 4)},
          {"img4.bmp", ""},
          {"blockimg.bmp", bytes(700, 5)},
          {"Logo.bmp", bytes(300, 6)},
          {"logo.bmp2", bytes(200, 7)},
          {"unused.bmp", bytes(100, 8)},
          {"", bytes(10, 9)},
          {"..\\up.bmp", bytes(20, 10)},
          {"c:drive.bmp", bytes(20, 11)},
          {"sub/dir.bmp", bytes(20, 12)},
          {"CON.bmp", bytes(20, 13)},
          {"LPT1", bytes(20, 14)},
          {"dot.", bytes(20, 15)},
          {"\x95\x5c" ZUMEN ".bmp", bytes(30, 16)},
          {"ctl\x01.bmp", bytes(30, 17)},
          {"img0.bmp", bytes(40, 18)},
          {"negative.bmp", "", -5}};
}

// The objects of the order entries From to To of O, one by one.
template <class Owner>
void PutObjects(TJwwBuilder& B, const Owner& O, size_t From, size_t To) {
  for (size_t i = From; i < To && i < O.EntityOrder.size(); ++i) {
    const TEntJwwOrderItem& o = O.EntityOrder[i];
    const size_t x = static_cast<size_t>(o.Index);
    switch (o.Kind) {
      case kKindLine:
        B.Line(O.Lines[x]);
        break;
      case kKindArc:
        B.Arc(O.Arcs[x]);
        break;
      case kKindPoint:
        B.Point(O.Points[x]);
        break;
      case kKindText:
        B.Text(O.Texts[x]);
        break;
      case kKindDimension:
        B.Dimension(O.Dimensions[x]);
        break;
      case kKindSolid:
        B.Solid(O.Solids[x]);
        break;
      case kKindBlockInsert:
        B.BlockInsert(O.BlockInserts[x]);
        break;
      default:
        break;
    }
  }
}

// A text object whose text is longer than a record holds.
void LongText(TJwwBuilder& B, std::string_view S) {
  const TEntJwwText t = Text(3, 1, 2, "");
  B.ClassTag("CDataMoji").BaseRecord(t);
  B.F64(t.StartX).F64(t.StartY).F64(t.EndX).F64(t.EndY).I32(t.TextKind);
  B.F64(t.SizeX).F64(t.SizeY).F64(t.Spacing).F64(t.Angle);
  B.CString(t.FontName.View()).CString(S);
}

// A rich drawing in the rarer forms: counts in their 32-bit form, class
// records of unknown classes amid the objects (Unknown of them before the
// first object, so that past 32766 every class is referred to in the 32-bit
// form), texts of 255 and more bytes with a two-byte character across the
// cut.
std::string OddForms(const TJwwData& D, int32_t V, int32_t Unknown, const std::vector<TImageEntry>& Images) {
  TJwwBuilder b(V);
  b.Header(D);
  const size_t n = D.EntityOrder.size();
  const std::string longTexts[] = {std::string(254, 'x') +
                                       "\x82\xa0"
                                       "after the cut",
                                   std::string(255, 'y'), std::string(1000, 'z')};
  b.U16(0xFFFF).U32(static_cast<uint32_t>(n + std::size(longTexts)));
  for (int32_t u = 0; u < Unknown; ++u) b.UnknownClass("C");
  PutObjects(b, D, 0, n / 2);
  b.UnknownClass("CDataUnknown");
  for (const std::string& s : longTexts) LongText(b, s);
  PutObjects(b, D, n / 2, n);
  b.U16(0xFFFF).U32(static_cast<uint32_t>(D.BlockDefs.size()));
  for (const TEntJwwBlockDef& def : D.BlockDefs) b.BlockDef(def);
  if (V >= 700) b.Images(Images);
  return b.Bytes();
}

// Object lists of a small drawing that a damaged file holds: tags that
// name no class (below the class references, or an index no class record
// took, in both forms) before the objects of the drawing and of a
// definition, which the reader takes for objects of no kind; and lists that
// end the load: a negative 32-bit count, a class name longer than any, a
// definition count far beyond what the file holds.
std::vector<std::string> DamagedLists() {
  TJwwData d;
  jwwtest::MakeSampleDrawing(d, 600);
  const size_t n = d.EntityOrder.size();
  std::vector<std::string> files;
  {
    TJwwBuilder b(600);
    b.Header(d).Count(static_cast<uint32_t>(n)).U16(0x0005).U16(0x8000 + 50).U16(0x7FFF).U32(0x80000000u | 900);
    PutObjects(b, d, 0, n);
    b.Count(static_cast<uint32_t>(d.BlockDefs.size()));
    for (const TEntJwwBlockDef& def : d.BlockDefs) {
      b.BlockDef(def, false).U16(0x0005);
      PutObjects(b, def, 0, def.EntityOrder.size());
    }
    files.push_back(b.Bytes());
  }
  files.push_back(TJwwBuilder(600).Header(d).U16(0xFFFF).U32(0x80000000u).Bytes());
  {
    TJwwBuilder b(600);
    b.Header(d).Count(1).U16(0xFFFF).U16(600).U16(3000).Raw(std::string(3000, 'C'));
    files.push_back(b.Bytes());
  }
  {
    TJwwBuilder b(600);
    b.Header(d).Count(0).U16(0xFFFF).U32(0x7FFFFFF0u);
    files.push_back(b.Bytes());
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  Folder = std::string(argv[1]) + "/";
  bool ok = true;
  for (int32_t v : {220, 223, 225, 230, 250, 300, 350, 351, 420, 600, 700}) {
    TJwwData d;
    jwwtest::MakeSampleDrawing(d, v);
    ok &= Write(TJwwBuilder::Drawing(d, v, jwwtest::SampleImages()));
  }
  // Below the versions read: the load ends after the version.
  ok &= Write(TJwwBuilder(200).Raw("JwwData.").I32(200).Zeros(64).Bytes());

  // Large drawings; the one of version 600 holds more objects in one list
  // than the reader samples before it sizes its arrays from the rest.
  struct TRich {
    int32_t Version, Entities, Frames, MaxDrawWidthRaw;
  };
  const std::vector<TImageEntry> images = RichImages();
  for (const TRich& r : {TRich{230, 1500, 4, -250}, TRich{351, 2500, 6, -150}, TRich{420, 2500, 8, -450},
                         TRich{600, 4500, 12, -600}, TRich{700, 3000, 12, 7}}) {
    TJwwData d;
    MakeRichDrawing(d, r.Version, r.Entities, r.Frames, r.MaxDrawWidthRaw);
    ok &= Write(TJwwBuilder::Drawing(d, r.Version, images));
  }
  for (const int32_t v : {351, 700}) {
    TJwwData d;
    MakeRichDrawing(d, v, 400, 4, v < 700 ? -100 : -250);
    const std::string odd = OddForms(d, v, 40, images);
    ok &= Write(odd);
    if (v < 700) continue;
    // Drawings that end early: in the entity list, in a block definition, in
    // an image being extracted.
    const size_t header = TJwwBuilder(v).Header(d).Size();
    for (const size_t cut : {header + 5000, odd.size() - 16000, odd.size() - 2000}) ok &= Write(odd.substr(0, cut));
  }
  {
    TJwwData d;
    MakeRichDrawing(d, 600, 300, 2, -450);
    ok &= Write(OddForms(d, 600, 32800, {}));
  }
  for (const std::string& bytes : DamagedLists()) ok &= Write(bytes);
  return ok ? 0 : 1;
}
