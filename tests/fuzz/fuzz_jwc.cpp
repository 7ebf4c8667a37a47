// Any content of "JWC_TEMP.TXT" reads without a fault, as Kalvoring reads it:
// the program itself runs on it (under the scripted backend), in run mode 6,
// whose frame finder takes each line once as it is read, or in one of the
// run modes that keep the line table; what it writes back reads as lines and
// texts only, and mode 6 numbers exactly the frames that the same lines give
// when kept in the table. Besides, the commands made from every line and text
// read are written and read back as the same lines and texts.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frames/SheetFrames.h"
#include "frametool/ExchangeFile.h"
#include "frametool/FrameToolWindow.h"
#include "frametool/Kalvoring.h"
#include "vcl/TestBackend.h"

namespace {

struct TScratch {
  std::string Folder;
  std::string Program;   // Kalvoring, as the backend names it; never a file
  std::string Exchange;  // its JWC_TEMP.TXT
  std::string Settings;  // its Kalvoring.dat
  std::string Commands;  // the commands written from what was read
  TScratch() {
    char tmpl[] = "/tmp/fuzzjwcXXXXXX";
    if (!mkdtemp(tmpl)) __builtin_trap();
    Folder = tmpl;
    Program = Folder + "/Kalvoring.exe";
    Exchange = Folder + "/JWC_TEMP.TXT";
    Settings = Folder + "/Kalvoring.dat";
    Commands = Folder + "/commands.txt";
  }
  // At the end of a run; after a crash the files stay to be looked at.
  ~TScratch() {
    unlink(Exchange.c_str());
    unlink(Settings.c_str());
    unlink(Commands.c_str());
    rmdir(Folder.c_str());
  }
};

bool WriteFile(const std::string& Path, const void* Data, size_t Size) {
  FILE* f = std::fopen(Path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(Data, 1, Size, f) == Size;
  return std::fclose(f) == 0 && ok;
}

bool WriteFile(const std::string& Path, const std::string& Text) {
  return WriteFile(Path, Text.data(), Text.size());
}

/// The scripted backend with the Linux build's exit codes: 1 for a run that
/// drew nothing.
struct TBackend : vcl::TTestBackend {
  int ExitCode(int Status) override { return Status; }
};

/// Kalvoring started by Jw_cad in Mode on the exchange file of the scratch
/// folder, with a paper size and base point of the input's choosing; its
/// exit code.
int RunKalvoring(const TScratch& Scratch, int Mode, size_t Choice) {
  // Paper index, base index: the settings file's third and fourth lines.
  if (!WriteFile(Scratch.Settings, "100\r\n100\r\n" + std::to_string(Choice % 10) + "\r\n" +
                                       std::to_string(Choice / 10 % 9) + "\r\n"))
    __builtin_trap();
  TBackend backend;
  backend.ExePath = Scratch.Program;
  // A tile count, or a name.
  backend.Args = {std::to_string(Mode), "2"};
  vcl::TScopedBackend scope(backend);
  return frametool::KalvoringMain();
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
  if (!WriteFile(scratch.Exchange, Data, Size)) return 0;

  TJwcData jwc;
  if (!jwc.LoadJwcTemp(scratch.Exchange)) __builtin_trap();

  // Half the inputs number frames, the others run one of the modes that keep
  // the line table.
  static const std::vector<int32_t> tableModes = TForm1::RunModeNumbers(false);
  const int mode = Size % 2 == 0 ? ModeOrderCheck : tableModes[Size / 2 % tableModes.size()];
  const int exitCode = RunKalvoring(scratch, mode, Size / 10);
  if (exitCode != 0 && exitCode != 1) __builtin_trap();
  TJwcData answer;
  if (!answer.LoadJwcTemp(scratch.Exchange)) __builtin_trap();
  if (answer.JwcOrderCount != answer.JwcLineCount + answer.JwcTextCount) __builtin_trap();
  // A run that drew nothing leaves no command of its mode.
  if (exitCode == 1 && answer.JwcOrderCount != 0) __builtin_trap();
  if (mode == ModeOrderCheck && exitCode == 0) {
    // Kalvoring reads no Brenvolt.dat here: rows from the top.
    frames::TFrameSides sides;
    sides.AddLines(jwc.JwcLines, static_cast<size_t>(jwc.JwcLineCount));
    std::vector<frames::TFrameRect> frames;
    frames::FindFrames(sides, 0, frames);
    if (frames.empty() || answer.JwcLineCount != 0) __builtin_trap();
    if (answer.JwcTextCount != static_cast<int32_t>(frames.size())) __builtin_trap();
    for (int32_t i = 0; i < answer.JwcTextCount; ++i)
      if (answer.JwcTexts[i].Text != std::to_string(i + 1)) __builtin_trap();
  }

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
  if (!out.SaveJwcTemp(scratch.Commands)) __builtin_trap();

  // Jw_cad reads the commands back: every line and text must come out whole.
  TJwcData back;
  if (!back.LoadJwcTemp(scratch.Commands)) __builtin_trap();
  if (back.JwcLineCount != LinesWritten || back.JwcTextCount != TextsWritten) __builtin_trap();
  if (back.JwcOrderCount != LinesWritten + TextsWritten) __builtin_trap();
  return 0;
}
