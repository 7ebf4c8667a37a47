/*
 * Builds the sample and benchmark drawings in a TJwwData. Every builder resets the drawing, sizes
 * its tables through SizeTables and sets the version, then appends records through small helpers
 * that all end in jwwbuild::Add, so kind counts, entity order and entity count match a loaded
 * file. Frames come from AddFrame; WriteDrawing builds the block tree and saves.
 */
#include "SampleDrawings.h"

#include <cmath>
#include <numbers>

namespace sample {

namespace {

using namespace jww;

void SizeTables(TJwwData& D) {
  D.SizeHeaderTables();
  for (int g = 0; g < 16; ++g) {
    D.LayerGroups[g].State = 2;
    D.LayerGroups[g].Scale = 1;
  }
  for (auto& l : D.Layers) l.State = 2;
  // Only pens 1 to 9 get width 1; index 0 keeps what SizeHeaderTables gave it.
  for (int i = 1; i <= 9; ++i) D.PenSettings[i].ScreenWidth = D.PenSettings[i].PrinterWidth = 1;
}

using jwwbuild::Add;
using jwwbuild::AddFrame;

TEntJwwBase Base(uint8_t Style, uint16_t Color, uint16_t Layer = 0) { return jwwbuild::MakeBase(Style, Color, 0, Layer); }

void Line(TJwwData& D, double X1, double Y1, double X2, double Y2, uint16_t Color = 1, uint8_t Style = 1,
          uint16_t Width = 0, uint16_t Layer = 0) {
  TEntJwwLine l = jwwbuild::MakeLine(X1, Y1, X2, Y2, Color, Style, Width);
  l.Layer = Layer;
  Add(D, l);
}

TEntJwwText MakeText(double X, double Y, const std::string& S, uint16_t Color, int32_t Kind, uint16_t Layer = 0) {
  TEntJwwText t;
  static_cast<TEntJwwBase&>(t) = Base(1, Color, Layer);
  t.StartX = X;
  t.StartY = Y;
  t.EndX = X + 3.0 * static_cast<double>(S.size());
  t.EndY = Y;
  t.TextKind = Kind;
  t.SizeX = t.SizeY = 5;
  t.FontName = "ＭＳ ゴシック";
  t.Text = S;
  return t;
}

void Text(TJwwData& D, double X, double Y, const std::string& S, uint16_t Color = 1, int32_t Kind = 1,
          uint16_t Layer = 0) {
  Add(D, MakeText(X, Y, S, Color, Kind, Layer));
}

void Arc(TJwwData& D, double X, double Y, double R, bool Full, uint16_t Layer = 0) {
  TEntJwwArc a;
  static_cast<TEntJwwBase&>(a) = Base(1, 2, Layer);
  a.CenterX = X;
  a.CenterY = Y;
  a.Radius = R;
  a.Flatness = 1;
  // Angles are in radians: a partial arc starts at 0.25 and spans 2.5, a full one spans 2π with
  // FullCircle set.
  a.StartAngle = Full ? 0 : 0.25;
  a.ArcAngle = Full ? 2 * std::numbers::pi : 2.5;
  a.FullCircle = Full ? 1 : 0;
  Add(D, a);
}

void Point(TJwwData& D, double X, double Y, uint16_t Layer = 0) {
  TEntJwwPoint p;
  static_cast<TEntJwwBase&>(p) = Base(1, 3, Layer);
  p.X = X;
  p.Y = Y;
  p.Scale = 1;
  Add(D, p);
}

void Solid(TJwwData& D, double X, double Y, double S, uint16_t Layer = 0) {
  TEntJwwSolid s;
  static_cast<TEntJwwBase&>(s) = Base(1, 4, Layer);
  s.X1 = X;
  s.Y1 = Y;
  s.X2 = X + S;
  s.Y2 = Y;
  // The third and fourth corners coincide at (X + S, Y + S), so the solid is a right triangle.
  s.X3 = s.X4 = X + S;
  s.Y3 = s.Y4 = Y + S;
  Add(D, s);
}

void Dimension(TJwwData& D, double X, double Y, double Length) {
  TEntJwwDimension d;
  static_cast<TEntJwwBase&>(d) = Base(1, 1);
  static_cast<TEntJwwBase&>(d.DimLine) = Base(1, 1);
  d.DimLine.StartX = X;
  d.DimLine.StartY = Y;
  d.DimLine.EndX = X + Length;
  d.DimLine.EndY = Y;
  // The measure text is the length truncated to an integer, 100 giving "100", placed 5 left of the
  // line's middle and 1 above it.
  d.DimText = MakeText(X + Length / 2 - 5, Y + 1, std::to_string(static_cast<int>(Length)), 1, 1);
  Add(D, d);
}

void Insert(TJwwData& D, double X, double Y, int32_t BlockNo, uint16_t Layer = 0) {
  TEntJwwBlockInsert b = jwwbuild::MakeInsert(BlockNo, X, Y);
  b.Layer = Layer;
  Add(D, b);
}

// A north arrow: a circle, a line and the letter N.
void NorthArrowBlock(TJwwData& D) {
  TEntJwwBlockDef& def = jwwbuild::AddBlockDef(D, 1, "方位記号");
  TEntJwwArc circle;
  static_cast<TEntJwwBase&>(circle) = Base(1, 1);
  circle.Radius = 8;
  circle.Flatness = 1;
  circle.ArcAngle = 2 * std::numbers::pi;
  circle.FullCircle = 1;
  Add(def, circle);
  TEntJwwLine line;
  static_cast<TEntJwwBase&>(line) = Base(1, 1);
  line.StartY = -8;
  line.EndY = 8;
  Add(def, line);
  Add(def, MakeText(-2, 9, "N", 1, 1));
}

// A few entities of each kind inside the frame at (X0, Y0), on layers 0 and 1.
void Contents(TJwwData& D, double X0, double Y0, const std::string& Title) {
  Line(D, X0 + 20, Y0 + 20, X0 + 120, Y0 + 20);
  Line(D, X0 + 20, Y0 + 20, X0 + 20, Y0 + 100, 1, 1, 0, 1);
  Arc(D, X0 + 70, Y0 + 60, 25, true);
  Arc(D, X0 + 150, Y0 + 60, 30, false, 1);
  Point(D, X0 + 70, Y0 + 60);
  Text(D, X0 + 20, Y0 + 130, Title);
  Dimension(D, X0 + 20, Y0 + 10, 100);
  Solid(D, X0 + 130, Y0 + 100, 20, 1);
  Insert(D, X0 + 180, Y0 + 130, 1);
}

}  // namespace

void BuildSampleDrawing(TJwwData& D) {
  D.Reset();
  SizeTables(D);
  D.Header.Version = 600;
  NorthArrowBlock(D);
  // Upper row: A3 landscape and A4 portrait; lower row: A2 and A4 landscape.
  AddFrame(D, 0, 460, 420, 297);
  Contents(D, 0, 460, "一階平面図");
  // Colour 9, kind 0 texts beginning 【名】 name the frames; the A2 frame gets two, one carrying
  // 【Ｌ】0, and the last frame none.
  Text(D, 300, 480, "【名】平面図", 9, 0);
  AddFrame(D, 440, 460, 210, 297);
  Contents(D, 440, 460, "配置図");
  Text(D, 540, 480, "【名】配置図", 9, 0);
  AddFrame(D, 0, 0, 594, 420);
  Contents(D, 0, 0, "立面図");
  Text(D, 450, 30, "【名】立面図【Ｌ】0", 9, 0);
  Text(D, 450, 20, "【名】立面図全体", 9, 0);
  AddFrame(D, 614, 0, 297, 210);
  Contents(D, 614, 0, "仕様");
  // Outside every frame: in no output.
  Line(D, -100, -100, -50, -50);
}

void BuildBenchDrawing(TJwwData& D, int64_t Entities, int32_t Frames) {
  D.Reset();
  SizeTables(D);
  D.Header.Version = 600;
  // Frames fill a near-square grid going down from the origin at a 430 by 307 pitch, leaving 10
  // between 420 by 297 frames; 10 frames give 4 columns.
  const int32_t columns = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(Frames))));
  for (int32_t f = 0; f < Frames; ++f) {
    const double x0 = (f % columns) * 430.0, y0 = -(f / columns) * 307.0;
    AddFrame(D, x0, y0, 420, 297);
    Text(D, x0 + 300, y0 + 10, "【名】S" + std::to_string(f + 1), 9, 0);
  }
  uint64_t seed = 12345;
  auto next = [&seed](double Range) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // A 64-bit linear congruential step from a fixed seed, so every run gives the same drawing;
    // the top 53 bits over 2^53 give a fraction in [0, 1), scaled by Range.
    return static_cast<double>(seed >> 11) / 9007199254740992.0 * Range;
  };
  // Each frame already holds 5 records, four sides and a name, so 1000 entities over 10 frames
  // leave 950; a negative rest adds nothing.
  const int64_t rest = Entities - 5LL * Frames;
  for (int64_t k = 0; k < rest; ++k) {
    const int32_t f = static_cast<int32_t>(k % Frames);
    // Frames are filled in turn with a margin of 5, so a line starts below 395 and ends before 415
    // across a 420 frame.
    const double x = (f % columns) * 430.0 + 5 + next(390), y = -(f / columns) * 307.0 + 5 + next(270);
    const uint16_t layer = static_cast<uint16_t>(k % 4);
    // Of every 20 records 2 are arcs, 1 a point, 2 texts, 1 a solid and 14 lines; only k divisible
    // by 40 gives a full circle, and layers cycle 0 to 3.
    switch (k % 20) {
      case 0:
      case 1:
        Arc(D, x, y, 1 + next(10), k % 40 == 0, layer);
        break;
      case 2:
        Point(D, x, y, layer);
        break;
      case 3:
      case 4:
        Text(D, x, y, "文字" + std::to_string(k), 1, 1, layer);
        break;
      case 5:
        Solid(D, x, y, 1 + next(10), layer);
        break;
      default:
        Line(D, x, y, x + next(20), y + next(20), 1, 1, 0, layer);
        break;
    }
  }
}

void BuildNearFramesDrawing(TJwwData& D, int32_t Copies) {
  D.Reset();
  SizeTables(D);
  D.Header.Version = 600;
  for (int32_t k = 0; k < Copies; ++k) {
    AddFrame(D, 0, 0, 420, 297, [](TEntJwwLine& Side, int K) {
      // Side 3 runs from (0, 297) down to the origin; ending it at 1e-6 leaves it just short of
      // the first side's start in every copy.
      if (K == 3) Side.EndY = 1e-6;
    });
  }
}

void BuildOpenFrameLinesDrawing(TJwwData& D, int32_t Lines) {
  D.Reset();
  SizeTables(D);
  D.Header.Version = 600;
  for (int32_t k = 0; k < Lines; ++k) {
    const double x = (k % 1000) * 10.0, y = (k / 1000) * 10.0;
    // Horizontal and vertical sides that end 1 mm short of each other.
    if (k % 2 == 0) {
      // k = 0 gives (0, 0) to (8, 0) and k = 1 gives (10, 1) to (10, 9), so consecutive lines sit
      // in different cells and none touch.
      Add(D, jwwbuild::MakeFrameSide(x, y, x + 8, y));
    } else {
      Add(D, jwwbuild::MakeFrameSide(x, y + 1, x, y + 9));
    }
  }
}

void BuildImageTextDrawing(TJwwData& D, int32_t Frames, int32_t Texts) {
  D.Reset();
  SizeTables(D);
  D.Header.Version = 700;
  for (int32_t f = 0; f < Frames; ++f) AddFrame(D, f * 430.0, 0, 420, 297);
  for (int32_t k = 0; k < Texts; ++k) {
    const int32_t f = k % Frames;
    // Texts go round the frames; a frame's n-th text sits at (10 + n % 300, 10 + n / 300 % 250)
    // inside it, repeating after 75000.
    const double x = f * 430.0 + 10 + (k / Frames) % 300, y = 10 + (k / Frames / 300) % 250;
    Text(D, x, y, "^@BM%temp%img" + std::to_string(k % 10) + ".bmp,100,100,0,0,1,0");
  }
}

bool WriteDrawing(TJwwData& D, const std::string& Path, int32_t Version) {
  D.BuildBlockTree();
  return D.SaveToFile(Path, Version);
}

}  // namespace sample
