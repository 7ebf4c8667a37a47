// The run modes: paper frames at indicated points or tiled over an area, name
// texts for the separator, and frame numbers in the separator's order. Every
// mode draws on the first layer group and layer that "JWC_TEMP.TXT" named.
#include <algorithm>
#include <cmath>

#include "frametool/ExchangeFile.h"
#include "frametool/FrameToolWindow.h"
#include "jww/NameRules.h"
#include "jww/TextNumbers.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace frametool {

namespace {

// The most tiles in either direction.
constexpr int32_t kMaxTiles = 200;

// The four sides of a frame of size W x H, each starting where the one before
// ended: from the corner (X0, Y0) to the far corner (X1, Y1) and back to
// (X2, Y2). The way back is computed by the caller, so that the ends come out
// exactly as the arithmetic of each mode gives them. False when a side that
// has a length vanished in that arithmetic (a corner so far out that adding
// the size changes nothing): the frame cannot be drawn there.
bool PutFrameSides(TCommandWriter& Out, double X0, double Y0, double X1, double Y1, double X2, double Y2,
                   double W, double H) {
  Out.PutLine(X0, Y0, X1, Y0);
  Out.PutLine(X1, Y0, X1, Y1);
  Out.PutLine(X1, Y1, X2, Y1);
  Out.PutLine(X2, Y1, X2, Y2);
  // Along the side only: its other coordinate is the same at both ends.
  auto lost = [](double Size, double From, double To) {
    return std::fabs(Size) >= TCommandWriter::ZeroLength && TCommandWriter::LineDropped(From, 0, To, 0);
  };
  return !(lost(W, X0, X1) || lost(H, Y0, Y1) || lost(W, X2, X1) || lost(H, Y2, Y1));
}

bool PutFrame(TCommandWriter& Out, double X, double Y, double W, double H) {
  const double farX = X + W;
  const double farY = Y + H;
  return PutFrameSides(Out, X, Y, farX, farY, farX - W, farY - H, W, H);
}

// A tile count: the one given, or as many whole sheets as fit, held to 1 to
// kMaxTiles. The quotient is held to that range before it becomes an integer.
int32_t TileCount(int32_t Given, double Area, double Sheet) {
  double n = Given;
  if (Given == 0) n = Sheet != 0 ? std::trunc(Area / Sheet) : 0;
  if (!(n >= 1)) return 1;
  if (n > kMaxTiles) return kMaxTiles;
  return static_cast<int32_t>(n);
}

// The first text kind of the file, set again at the end of a text mode.
void PutFirstTextKind(TCommandWriter& Out, const TJwcAttrs& First) {
  Out.PutTextKind(First.TextKind, First.FreeColor, 0, First.FreeWidth, First.FreeHeight, First.FreeGap);
}

const char* const HexDigits = "0123456789ABCDEF";

}  // namespace

const char* const PaperNames[10] = {"Ａ０",   "Ａ１",   "Ａ２",   "Ａ３",   "Ａ４",
                                    "Ａ０縦", "Ａ１縦", "Ａ２縦", "Ａ３縦", "Ａ４縦"};

const char* const BaseNames[9] = {"左上", "左中", "左下", "中上", "中中", "中下", "右上", "右中", "右下"};

void PaperSize(int32_t PaperIndex, double& W, double& H) {
  static const double sizes[10][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210},
                                      {841, 1189}, {594, 841}, {420, 594}, {297, 420}, {210, 297}};
  W = 0;
  H = 0;
  if (PaperIndex < 0 || PaperIndex > 9) return;
  W = sizes[PaperIndex][0];
  H = sizes[PaperIndex][1];
}

void BaseOffset(int32_t BaseIndex, double W, double H, double& OX, double& OY) {
  OX = 0;
  OY = 0;
  if (BaseIndex < 0 || BaseIndex > 8) return;
  // Columns left, centre, right; within each the top, the middle, the bottom.
  const int column = BaseIndex / 3;
  const int row = BaseIndex % 3;
  if (column == 1) OX = -W / 2;
  if (column == 2) OX = -W;
  if (row == 0) OY = -H;
  if (row == 1) OY = -H / 2;
}

void TForm1::PutFrameAttributes() {
  Commands.PutLayerGroup(Jwc.FirstAttrs.LayerGroup);
  Commands.PutLayer(Jwc.FirstAttrs.Layer);
  Commands.PutLineColor(frames::FrameColor, 0);
  Commands.PutLineType(frames::FrameLineType, 0);
  Commands.PutLineWidth(frames::FrameLineWidth);
}

// Every run mode: its run, and what it needs of the line records. A mode
// that looks at the lines only once takes them as they are read, so that a
// file of millions of lines is not held whole; the others leave them to the
// line table.
constexpr TForm1::TRunModeRow TForm1::RunModes[] = {
    {ModeFrame, &TForm1::ModeFrameRun, nullptr},
    {ModeFrames, &TForm1::ModeFramesRun, nullptr},
    {ModeTiles, &TForm1::ModeTilesRun, nullptr},
    {ModeName, &TForm1::ModeNameRun, nullptr},
    {ModeNameLayers, &TForm1::ModeNameLayersRun, nullptr},
    {ModeOrderCheck, &TForm1::ModeOrderCheckRun, &TForm1::FrameSideLines},
};

std::vector<int32_t> TForm1::RunModeNumbers(bool LinesAsRead) {
  std::vector<int32_t> modes;
  for (const TRunModeRow& row : RunModes)
    if ((row.Lines != nullptr) == LinesAsRead) modes.push_back(row.Mode);
  return modes;
}

std::string TForm1::RunModeRange() {
  // The dialog in a normal window is a mode too, though not a run.
  int32_t lowest = ModeDialogNormal;
  int32_t highest = ModeDialogNormal;
  for (const TRunModeRow& row : RunModes) {
    lowest = std::min(lowest, row.Mode);
    highest = std::max(highest, row.Mode);
  }
  return jww::IntToText(lowest) + "～" + jww::IntToText(highest);
}

const TForm1::TRunModeRow* TForm1::FindRunMode(int32_t Mode) {
  for (const TRunModeRow& row : RunModes)
    if (row.Mode == Mode) return &row;
  return nullptr;
}

TJwcLineConsumer TForm1::LineConsumer() {
  const TRunModeRow* mode = FindRunMode(RunMode);
  return mode != nullptr && mode->Lines != nullptr ? (this->*mode->Lines)() : nullptr;
}

bool TForm1::RunModeCommands() {
  Commands.ResetWriteState();
  if (Jwc.BzFlag) Commands.PutCommand("bz");
  const int32_t before = Commands.OutLineCount;
  TSheet sheet;
  PaperSize(PaperIndex, sheet.W, sheet.H);
  BaseOffset(BaseIndex, sheet.W, sheet.H, sheet.OX, sheet.OY);
  bool drawn = true;
  RefusalTold = false;
  if (const TRunModeRow* mode = FindRunMode(RunMode)) {
    drawn = (this->*mode->Run)(sheet);
  } else {
    vcl::ConsoleMessage("モード" + jww::IntToText(RunMode) + "はありません（" + RunModeRange() + "）。何も作図しません", true);
  }
  if (drawn && Commands.OutNumbersReadable()) return true;
  // Jw_cad cannot use a number that is not one, nor a frame without its
  // sides: the run draws nothing, as when it is refused.
  Commands.OutLineCount = before;
  if (!RefusalTold)
    vcl::ConsoleMessage("座標が大きすぎて Jw_cad が読み戻せない数値になるため、作図しません", true);
  return false;
}

bool TForm1::ModeFrameRun(const TSheet& Sheet) {
  PutFrameAttributes();
  // Without indicated point 1 its place is the origin.
  return PutFrame(Commands, Jwc.HpPoints[1].X + Sheet.OX, Jwc.HpPoints[1].Y + Sheet.OY, Sheet.W, Sheet.H);
}

bool TForm1::ModeFramesRun(const TSheet& Sheet) {
  PutFrameAttributes();
  bool drawn = true;
  for (size_t n = 1; n < Jwc.HpPoints.size() && Jwc.HpPoints[n].Present; ++n) {
    const THpPoint& p = Jwc.HpPoints[n];
    drawn = PutFrame(Commands, p.X + Sheet.OX, p.Y + Sheet.OY, Sheet.W, Sheet.H) && drawn;
  }
  return drawn;
}

bool TForm1::ModeTilesRun(const TSheet& Sheet) {
  const double W = Sheet.W;
  const double H = Sheet.H;
  PutFrameAttributes();
  const int32_t cols = TileCount(ParamCols, Jwc.TileArea.Width, W);
  const int32_t rows = TileCount(ParamRows, Jwc.TileArea.Height, H);
  const double tileW = ParamCols == 0 ? W : Jwc.TileArea.Width / cols;
  const double tileH = ParamRows == 0 ? H : Jwc.TileArea.Height / rows;
  const double gapX = cols == 1 ? 0 : 1;
  const double gapY = rows == 1 ? 0 : 1;
  bool drawn = true;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      const double x = c * tileW;
      const double y = r * tileH;
      const double farX = x + tileW - gapX;
      const double farY = y + tileH - gapY;
      drawn = PutFrameSides(Commands, x, y, farX, farY, farX - tileW + gapX, farY - tileH + gapY, tileW - gapX,
                            tileH - gapY) &&
              drawn;
    }
  }
  return drawn;
}

bool TForm1::ModeNameRun(const TSheet&) { return PutNameText(false); }

bool TForm1::ModeNameLayersRun(const TSheet&) { return PutNameText(true); }

bool TForm1::PutNameText(bool WithLayers) {
  // The separator refuses a name with a ":", a control byte or a device's
  // name as well.
  if (ParamName.empty()) {
    if (vcl::ParamCount() >= 2) return RefuseName("名前が空のため、作図しません");
    return Refuse("ファイル名文字の名前がありません（Kalvoring " + jww::IntToText(RunMode) + " 名前）。作図しません");
  }
  if (jww::HasForbiddenNameChar(ParamName))
    return RefuseName(jww::ForbiddenNameCharsRule() + "があるため、作図しません");
  if (jww::HasColonOrControlByte(ParamName))
    return RefuseName(std::string(jww::ColonOrControlByteReason) + "、作図しません");
  // Whatever naming scheme the separator uses, the name alone may become the
  // file name, which Windows would take for a device.
  if (jww::IsDeviceName(ParamName))
    return RefuseName(std::string(jww::DeviceNamesRule) + "はファイル名にできないため、作図しません");
  std::string text = std::string(frames::NameTextPrefix) + ParamName;
  if (WithLayers) {
    text += frames::LayerListMark;
    const int32_t group = Jwc.FirstAttrs.LayerGroup;
    for (int layer = 0; layer < 16; ++layer) {
      const int32_t i = group * 16 + layer;
      if (group >= 0 && group <= 15 && Jwc.LayerStates[i] > 0) text += HexDigits[layer];
    }
  }
  // Cut to what a command keeps, the layer list (or the name's end) would be
  // lost without a trace; such a name is refused like a forbidden one.
  if (text.size() > MaxCommandBytes)
    return RefuseName("ファイル名文字が" + jww::IntToText(static_cast<int64_t>(MaxCommandBytes)) +
                      "バイトを超えるため、作図しません");

  Commands.PutLayerGroup(Jwc.FirstAttrs.LayerGroup);
  Commands.PutLayer(Jwc.FirstAttrs.Layer);
  Commands.PutFontName(Jwc.FirstAttrs.FontName);
  Commands.PutTextKind(0, frames::FrameColor, 0, NameWidth, NameHeight, NameGap);
  Commands.PutBasePoint(0);
  // Without indicated point 1 the text stands at (1, 1).
  Commands.PutText(0, text, Jwc.HpPoints[1].X + 1, Jwc.HpPoints[1].Y + 1, 1, 0);
  PutFirstTextKind(Commands, Jwc.FirstAttrs);
  return true;
}

TJwcLineConsumer TForm1::FrameSideLines() {
  return [this](const TJwwEntLine& Line) { FrameSides.AddRecord(Line); };
}

bool TForm1::ModeOrderCheckRun(const TSheet&) {
  ClearFrames();
  // The sides were taken from the lines as they were read.
  frames::FindFrames(FrameSides, NumberingDirection, Frames);
  FrameCount = static_cast<int32_t>(Frames.size());
  if (FrameCount == 0)
    return Refuse("JWC_TEMP.TXT の線に用紙枠（" + std::string(frames::FrameAttributeNames) +
                  "の長方形）がないため、番号を作図しません");

  double minW = std::fabs(Frames[0].XMax - Frames[0].XMin);
  double minH = std::fabs(Frames[0].YMax - Frames[0].YMin);
  for (const frames::TFrameRect& f : Frames) {
    minW = std::min(minW, std::fabs(f.XMax - f.XMin));
    minH = std::min(minH, std::fabs(f.YMax - f.YMin));
  }
  Commands.PutLayerGroup(Jwc.FirstAttrs.LayerGroup);
  Commands.PutLayer(Jwc.FirstAttrs.Layer);
  Commands.PutFontName(Jwc.FirstAttrs.FontName);
  Commands.PutTextKind(0, frames::FrameColor, 0, minW / 4, minH / 3, 0);
  Commands.PutBasePoint(8);
  for (int32_t i = 0; i < FrameCount; ++i)
    Commands.PutText(0, jww::IntToText(i + 1), Frames[i].XMax - 1, Frames[i].YMax - 1, 1, 0);
  PutFirstTextKind(Commands, Jwc.FirstAttrs);
  ClearFrames();
  return true;
}

bool TForm1::Refuse(const std::string& Why) {
  RefusalTold = true;
  vcl::ConsoleMessage(Why, true);
  return false;
}

bool TForm1::RefuseName(const std::string& Reason) {
  // The name as the user typed it, without the blank Jw_cad puts after it;
  // an argument that Shift-JIS cannot hold (or an empty one) by the
  // platform's own bytes.
  for (int i = 2; i <= vcl::ParamCount(); ++i) {
    if (vcl::ParamStr(i).empty()) {
      RefusalTold = true;
      vcl::ArgumentRefused(i, Reason);
      return false;
    }
  }
  return Refuse(ParamName + "：" + Reason);
}

void TForm1::ClearFrames() {
  Frames.clear();
  FrameCount = 0;
}

}  // namespace frametool
