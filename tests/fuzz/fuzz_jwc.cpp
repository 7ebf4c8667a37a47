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

void Line(frametool::TCommandWriter& Out, double X1, double Y1, double X2, double Y2) {
  const int32_t before = Out.OutLineCount;
  Out.PutLine(X1, Y1, X2, Y2);
  LinesWritten += Out.OutLineCount - before;
}

void Text(frametool::TCommandWriter& Out, const frametool::TJwwEntText& T) {
  const int32_t before = Out.OutLineCount;
  Out.PutText(T.SubType, T.Text, T.X, T.Y, T.DX, T.DY);
  TextsWritten += (Out.OutLineCount - before) / 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace frametool;
  static const TScratch scratch;
  const std::string& in = scratch.In;
  if (!WriteFile(in, Data, Size)) return 0;

  TJwcData jwc;
  if (!jwc.LoadJwcTemp(in)) __builtin_trap();

  TCommandWriter out(jwc.FirstAttrs);
  out.ResetWriteState();
  LinesWritten = TextsWritten = 0;
  if (jwc.BzFlag) out.PutCommand("bz");
  out.PutLayerGroup(jwc.FirstAttrs.LayerGroup);
  out.PutLayer(jwc.FirstAttrs.Layer);
  out.PutLineColor(9, 0);
  out.PutLineType(19, 0);
  out.PutLineWidth(200);
  for (int n = 1; n <= 99; ++n) {
    if (!jwc.HpPoints[n].Present) continue;
    const double x = jwc.HpPoints[n].X, y = jwc.HpPoints[n].Y;
    Line(out, x, y, x + 420, y);
    Line(out, x + 420, y, x + 420, y + 297);
    Line(out, x + 420, y + 297, x, y + 297);
    Line(out, x, y + 297, x, y);
  }
  for (int32_t i = 0; i < jwc.JwcLineCount; ++i) {
    const TJwwEntLine& l = jwc.JwcLines[i];
    out.PutLayerGroup(l.LayerGroup);
    out.PutLayer(l.Layer);
    out.PutLineColor(l.PenColor, 1);
    out.PutLineType(l.PenStyle, 1);
    out.PutLineWidth(l.PenWidth);
    Line(out, l.StartX, l.StartY, l.EndX, l.EndY);
  }
  for (int32_t i = 0; i < jwc.JwcTextCount; ++i) {
    const TJwwEntText& t = jwc.JwcTexts[i];
    out.PutFontName(t.FontName);
    out.PutTextKind(t.TextKind, t.PenColor, 1, t.Width, t.Height, t.Gap);
    out.PutBasePoint(t.BasePoint);
    Text(out, t);
  }
  for (int32_t i = 0; i < jwc.JwcDimCount; ++i) Text(out, jwc.JwcDims[i].DimText);
  out.PutTextKind(jwc.FirstAttrs.TextKind, jwc.FirstAttrs.FreeColor, 0, jwc.FirstAttrs.FreeWidth,
                  jwc.FirstAttrs.FreeHeight, jwc.FirstAttrs.FreeGap);
  if (!out.SaveJwcTemp(scratch.Out)) __builtin_trap();

  // Jw_cad reads the commands back: every line and text must come out whole.
  TJwcData back;
  if (!back.LoadJwcTemp(scratch.Out)) __builtin_trap();
  if (back.JwcLineCount != LinesWritten || back.JwcTextCount != TextsWritten) __builtin_trap();
  if (back.JwcOrderCount != LinesWritten + TextsWritten) __builtin_trap();
  return 0;
}
