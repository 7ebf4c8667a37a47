// The drawing commands written back into "JWC_TEMP.TXT". An attribute command
// is written only when its value changes, or when none of its kind has been
// written since ResetWriteState.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frametool/ExchangeFile.h"
#include "frametool/ExchangeFileInternal.h"
#include "jww/TextNumbers.h"
#include "vcl/Files.h"
#include "vcl/SysUtils.h"

namespace frametool {

namespace {

/// Upper-case hexadecimal without leading zeros, of the 32-bit pattern.
std::string HexText(int32_t Value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(static_cast<uint32_t>(Value)));
  return buf;
}

/// Writes the command when the flag is set or the value changed; then the
/// value is current and the flag clear.
bool Changes(bool& Flag, int32_t& Current, int32_t Value) {
  if (!Flag && Current == Value) return false;
  Current = Value;
  Flag = false;
  return true;
}

}  // namespace

void TCommandWriter::Append(std::string_view Line, bool TextCommand) {
  TJwcOutLine& entry = GrowTable(OutLines, OutLineCount);
  std::string& out = entry.Line;
  for (char c : Line) {
    if (out.size() > MaxCommandBytes) break;
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  // Cut at the last whole character within the limit: half a character would
  // leave a lead byte that takes the line end with it.
  if (out.size() > MaxCommandBytes) {
    size_t whole = 0;
    while (whole < MaxCommandBytes) {
      const size_t next = whole + (jww::IsMbcsLeadByte(static_cast<unsigned char>(out[whole])) ? 2 : 1);
      if (next > MaxCommandBytes) break;
      whole = next;
    }
    out.resize(whole);
  }
  entry.TextCommand = TextCommand;
}

std::string TCommandWriter::NumberText(double Value) {
  std::string text = jww::FloatToText(Value);
  // Only the largest magnitudes can round beyond the range of a double, which
  // the reader then takes for 0.
  if (!std::isfinite(Value) || (std::fabs(Value) >= 1e300 && jww::StrToFloatZero(text) == 0))
    NumbersReadable = false;
  return text;
}

void TCommandWriter::ResetWriteState() { static_cast<TJwcWriteState&>(*this) = TJwcWriteState(); }

void TCommandWriter::FreeJwcData() { std::vector<TJwcOutLine>().swap(OutLines); }

void TCommandWriter::PutCommand(std::string_view Line) { Append(Line, false); }

void TCommandWriter::PutLayerGroup(int32_t Group) {
  if (!Changes(FirstFlags[FirstLayerGroup], CurAttrs.LayerGroup, Group)) return;
  PutCommand("lg" + HexText(Group));
  // A new layer group needs its layer named again.
  FirstFlags[FirstLayer] = true;
}

void TCommandWriter::PutLayer(int32_t Layer) {
  if (Changes(FirstFlags[FirstLayer], CurAttrs.Layer, Layer)) PutCommand("ly" + HexText(Layer));
}

void TCommandWriter::PutLineColor(int32_t Color, int32_t Map) {
  const int32_t c = Map == 1 ? MapColorCode(Color) : Color;
  if (Changes(FirstFlags[FirstPenColor], CurAttrs.PenColor, c)) PutCommand("lc" + jww::IntToText(c));
}

void TCommandWriter::PutLineType(int32_t LineType, int32_t Map) {
  const int32_t t = Map == 1 ? MapLineTypeCode(LineType) : LineType;
  if (Changes(FirstFlags[FirstPenStyle], CurAttrs.PenStyle, t)) PutCommand("lt" + jww::IntToText(t));
}

void TCommandWriter::PutLineWidth(int32_t Width) {
  int32_t w = Width == -1 ? First->PenWidth : Width;
  if (w < 0 || w > 30000) w = 0;
  if (Changes(FirstFlags[FirstPenWidth], CurAttrs.PenWidth, w)) PutCommand("lw" + jww::IntToText(w));
}

void TCommandWriter::PutTextKind(int32_t Kind, int32_t Color, int32_t Map, double Width, double Height,
                                 double Gap) {
  if (Map == 1) Color = MapColorCode(Color);
  if (Kind < 0 || Kind > 10) {
    // The kind the file gave first, whatever it is.
    Kind = First->TextKind;
    if (Kind == 0) {
      Width = First->FreeWidth;
      Height = First->FreeHeight;
      Gap = First->FreeGap;
      Color = First->FreeColor;
    }
  }
  const bool freeChanged =
      Kind == 0 && (Width != CurAttrs.FreeWidth || Height != CurAttrs.FreeHeight ||
                    Gap != CurAttrs.FreeGap || Color != CurAttrs.FreeColor);
  if (!FirstFlags[FirstTextKind] && Kind == CurAttrs.TextKind && !freeChanged) return;
  if (Kind != 0) {
    PutCommand("cn" + jww::IntToText(Kind));
  } else {
    PutCommand("cn0 " + NumberText(Width) + " " + NumberText(Height) + " " + NumberText(Gap) + " " +
               NumberText(Color));
    CurAttrs.FreeWidth = Width;
    CurAttrs.FreeHeight = Height;
    CurAttrs.FreeGap = Gap;
    CurAttrs.FreeColor = Color;
  }
  CurAttrs.TextKind = Kind;
  FirstFlags[FirstTextKind] = false;
}

void TCommandWriter::PutBasePoint(int32_t Code) {
  if (Code < 0 || Code > 8) Code = 0;
  if (Changes(FirstFlags[FirstBasePoint], CurAttrs.BasePoint, Code)) PutCommand("cc" + jww::IntToText(Code));
}

void TCommandWriter::PutFontName(std::string_view FontName) {
  const std::string name(
      FontName.empty() || FontName == "<>" ? std::string_view(First->FontName) : FontName);
  if (!FirstFlags[FirstFontName] && name == CurAttrs.FontName) return;
  PutCommand("cn\"$" + name);
  CurAttrs.FontName = name;
  FirstFlags[FirstFontName] = false;
}

bool TCommandWriter::LineDropped(double X1, double Y1, double X2, double Y2) {
  return std::fabs(X2 - X1) < ZeroLength && std::fabs(Y2 - Y1) < ZeroLength;
}

void TCommandWriter::PutLine(double X1, double Y1, double X2, double Y2) {
  if (LineDropped(X1, Y1, X2, Y2)) return;
  PutCommand(NumberText(X1) + " " + NumberText(Y1) + " " + NumberText(X2) + " " + NumberText(Y2));
}

void TCommandWriter::PutText(int32_t SubType, std::string_view Text, double X, double Y, double DX, double DY) {
  if (std::fabs(DX) <= ZeroLength && std::fabs(DY) <= ZeroLength) return;
  if (jww::RemoveSpaces(Text).empty()) return;
  const std::string_view keyword =
      SubType >= 0 && SubType <= 9 ? TextKeywords[SubType] : TextKeywords[0];
  Append(std::string(keyword) + " " + NumberText(X) + " " + NumberText(Y) + " " + NumberText(DX) + " " +
             NumberText(DY) + " \"",
         true);
  PutCommand(Text);
}

int32_t TCommandWriter::MapColorCode(int32_t Color) const {
  if (Color <= 0) return First->PenColor;
  if (Color <= 9) return Color;
  return static_cast<int32_t>(static_cast<int64_t>(Color) + 91);
}

int32_t TCommandWriter::MapLineTypeCode(int32_t LineType) const {
  if (LineType <= 0) return First->PenStyle;
  if (LineType <= 9) return LineType;
  if (LineType <= 18) return LineType + 1;
  return static_cast<int32_t>(static_cast<int64_t>(LineType) + 12);
}

bool TCommandWriter::SaveJwcTemp(const std::string& Path) const {
  std::string content;
  const int32_t count = std::min<int32_t>(OutLineCount, static_cast<int32_t>(OutLines.size()));
  if (count <= 0) {
    content = "hq\r\n";
  } else {
    for (int32_t i = 0; i < count; ++i) {
      const TJwcOutLine& entry = OutLines[i];
      content += entry.Line;
      if (entry.TextCommand) {
        // The text follows on the same line; only the pair is joined.
        if (i + 1 == count) break;
        content += OutLines[++i].Line;
      }
      content += "\r\n";
    }
  }
  // A read-only mark on Jw_cad's export would keep it from being replaced,
  // and Jw_cad would read its own export back.
  vcl::ClearReadOnly(Path);
  // Jw_cad reads either the whole new file or, when it cannot be written,
  // its own export as it was, which begins with "hq" ("not run").
  return vcl::ReplaceFile(Path, content) == vcl::TReplaceResult::Replaced;
}

}  // namespace frametool
