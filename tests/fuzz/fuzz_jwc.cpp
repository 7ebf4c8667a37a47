// Any content of "JWC_TEMP.TXT" reads without a fault, and the commands made
// from what was read are written and read back as the same lines and texts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "frametool/ExchangeFile.h"

namespace {

struct TScratch {
  std::string Folder;
  std::string In;
  std::string Out;
  TScratch() {
    char tmpl[] = "/tmp/fuzzjwcXXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    Folder = tmpl;
    In = Folder + "/in.txt";
    Out = Folder + "/JWC_TEMP.TXT";
  }
  // At the end of a run; after a crash the files stay to be looked at.
  ~TScratch() {
    unlink(In.c_str());
    unlink(Out.c_str());
    rmdir(Folder.c_str());
  }
};

bool WriteFile(const std::string& Path, const uint8_t* Data, size_t Size) {
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(Data, 1, Size, f) == Size;
  return std::fclose(f) == 0 && ok;
}

int32_t LinesWritten = 0;
int32_t TextsWritten = 0;

void Line(double X1, double Y1, double X2, double Y2) {
  const int32_t before = frametool::OutLineCount;
  frametool::PutLine(X1, Y1, X2, Y2);
  LinesWritten += frametool::OutLineCount - before;
}

void Text(const frametool::TJwwEntText& T) {
  const int32_t before = frametool::OutLineCount;
  frametool::PutText(T.SubType, T.Text, T.X, T.Y, T.DX, T.DY);
  TextsWritten += (frametool::OutLineCount - before) / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace frametool;
  static const TScratch scratch;
  const std::string& in = scratch.In;
  const std::string& out = scratch.Out;
  if (!WriteFile(in, Data, Size)) return 0;

  InitJwcData();
  if (!LoadJwcTemp(in)) __builtin_trap();

  ResetWriteState();
  LinesWritten = TextsWritten = 0;
  if (BzFlag) PutCommand("bz");
  PutLayerGroup(FirstAttrs.LayerGroup);
  PutLayer(FirstAttrs.Layer);
  PutLineColor(9, 0);
  PutLineType(19, 0);
  PutLineWidth(200);
  for (int n = 1; n <= 99; ++n) {
    if (!HpPoints[n].Present) continue;
    const double x = HpPoints[n].X, y = HpPoints[n].Y;
    Line(x, y, x + 420, y);
    Line(x + 420, y, x + 420, y + 297);
    Line(x + 420, y + 297, x, y + 297);
    Line(x, y + 297, x, y);
  }
  for (int32_t i = 0; i < JwcLineCount; ++i) {
    const TJwwEntLine& l = JwcLines[i];
    PutLayerGroup(l.LayerGroup);
    PutLayer(l.Layer);
    PutLineColor(l.PenColor, 1);
    PutLineType(l.PenStyle, 1);
    PutLineWidth(l.PenWidth);
    Line(l.StartX, l.StartY, l.EndX, l.EndY);
  }
  for (int32_t i = 0; i < JwcTextCount; ++i) {
    const TJwwEntText& t = JwcTexts[i];
    PutFontName(t.FontName);
    PutTextKind(t.TextKind, t.PenColor, 1, t.Width, t.Height, t.Gap);
    PutBasePoint(t.BasePoint);
    Text(t);
  }
  for (int32_t i = 0; i < JwcDimCount; ++i) Text(JwcDims[i].DimText);
  PutTextKind(FirstAttrs.TextKind, FirstAttrs.FreeColor, 0, FirstAttrs.FreeWidth,
              FirstAttrs.FreeHeight, FirstAttrs.FreeGap);
  if (!SaveJwcTemp(out)) __builtin_trap();

  // Jw_cad reads the commands back: every line and text must come out whole.
  InitJwcData();
  if (!LoadJwcTemp(out)) __builtin_trap();
  if (JwcLineCount != LinesWritten || JwcTextCount != TextsWritten) __builtin_trap();
  if (JwcOrderCount != LinesWritten + TextsWritten) __builtin_trap();
  InitJwcData();
  return 0;
}
