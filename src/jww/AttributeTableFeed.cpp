// The separator window's feeders of the display attribute table: pens, the
// background mode and line patterns from the drawing's header tables.
#include <algorithm>
#include <cstdint>

#include "jww/AttributeTable.h"
#include "jww/Drawing.h"

namespace jww {

namespace {

// Screen dot size in mm of a drawing that stores no width of its own: newer
// drawings are drawn at the finer dot.
double StoredDotSize(const TEntJwwHeader& Header) {
  return Header.Version <= 420 || Header.PackedSettingTens <= 1 ? 0.085 : 0.042;
}

// The dot size for pens: -1..-100 give 1/100 .. 1 mm per dot, anything below a
// hundredth of a millimetre.
double PenDotSize(const TEntJwwHeader& Header) {
  const int32_t r = Header.MaxDrawWidthRaw;
  if (r >= 0) return StoredDotSize(Header);
  if (r >= -100) return -1.0 / r;
  return 0.01;
}

bool InByteRange(int32_t v, int32_t Low, int32_t High) { return v >= Low && v <= High; }

void SetPatternFromBits(TgraAttribute& Table, int32_t Index, int32_t Pattern, double Unit, double Amplitude) {
  double segments[TgraLinePattern::kMaxSegments] = {};
  const int32_t count = DecodeLinePattern(static_cast<uint32_t>(Pattern), Unit, segments);
  Table.SetLinePatternAmplitude(Index, Amplitude);
  Table.SetLinePatternCount(Index, count);
  for (int32_t k = 0; k < count; ++k) Table.SetLinePatternSegment(Index, k, segments[k]);
  Table.UpdateLinePatternLength(Index);
}

}  // namespace

void LoadPens(const TJwwData& Drawing, TgraAttribute& GraAttribute, int32_t Mode) {
  const auto& pens = Drawing.PenSettings;
  if (pens.size() < 10) return;
  const double dot = PenDotSize(Drawing.Header);

  if (Mode == 1 || Mode == 2) {
    const bool screen = Mode == 1;
    for (int32_t i = 1; i <= 9; ++i) {
      const TEntJwwPenSetting& p = pens[i];
      GraAttribute.SetPen(i, screen ? p.ScreenColor : p.PrinterColor,
                    dot * (screen ? p.ScreenWidth : p.PrinterWidth), i == 9 ? 0.18 : p.PointRadius);
    }
    const auto& colors = Drawing.ColorsEx;
    for (int32_t i = 1; i <= 256 && i < static_cast<int32_t>(colors.size()); ++i) {
      const TEntJwwColorExNo& c = colors[i];
      GraAttribute.SetPen(100 + i, screen ? c.ScreenColor : c.PrinterColor,
                    0.01 * (screen ? c.ScreenWidth : c.PrinterWidth), c.PointRadius);
    }
  }

  if (Mode >= 1) {
    const int32_t c = Mode == 1 ? pens[0].ScreenColor : pens[0].PrinterColor;
    // Truncating division; a negative colour gives negative parts and so
    // matches neither range.
    const int32_t r = c % 256;
    const int32_t g = (c / 256) % 256;
    const int32_t b = (c / 65536) % 256;
    if (InByteRange(r, 0, 20) && InByteRange(g, 0, 20) && InByteRange(b, 0, 20))
      GraAttribute.SetBackgroundMode(1);
    else if (InByteRange(r, 235, 255) && InByteRange(g, 235, 255) && InByteRange(b, 235, 255))
      GraAttribute.SetBackgroundMode(0);
  }
}

void LoadLineTypes(const TJwwData& Drawing, TgraAttribute& GraAttribute, int32_t Mode, double DefaultDotSize) {
  if (Drawing.LineTypes.empty()) return;
  const double dot = Drawing.Header.MaxDrawWidthRaw < 0 ? DefaultDotSize : StoredDotSize(Drawing.Header);
  const bool screen = Mode == 1;

  GraAttribute.SetLinePatternAmplitude(0, 0.0);
  GraAttribute.SetLinePatternCount(0, 0);
  GraAttribute.UpdateLinePatternLength(0);

  const auto& lineTypes = Drawing.LineTypes;
  for (size_t i = 0; i < 8 && i < lineTypes.size(); ++i) {
    const TEntJwwLineType& t = lineTypes[i];
    SetPatternFromBits(GraAttribute, 1 + static_cast<int32_t>(i), t.Pattern,
                       (screen ? t.Pitch : t.PrinterPitch) * dot, 0.0);
  }
  const auto& randomLines = Drawing.RandomLines;
  for (size_t i = 0; i < 5 && i < randomLines.size(); ++i) {
    const TEntJwwRandomLine& t = randomLines[i];
    SetPatternFromBits(GraAttribute, 9 + static_cast<int32_t>(i), t.Pattern,
                       (screen ? t.Pitch : t.PrinterPitch) * dot,
                       (screen ? t.Amplitude : t.PrinterAmplitude) * dot);
  }
  const auto& doubleLineTypes = Drawing.DoubleLineTypes;
  for (size_t i = 0; i < 4 && i < doubleLineTypes.size(); ++i) {
    const TEntJwwDoubleLineType& t = doubleLineTypes[i];
    SetPatternFromBits(GraAttribute, 14 + static_cast<int32_t>(i), t.Pattern,
                       (screen ? t.Pitch : t.PrinterPitch) * dot, 0.0);
  }

  // Extended line types keep their lengths in mm; odd parameters are dashes,
  // even ones gaps.
  const auto& ex = Drawing.LineTypesEx;
  for (int32_t i = 1; i <= 32 && i < static_cast<int32_t>(ex.size()); ++i) {
    const TEntJwwLineTypeExNo& t = ex[i];
    const int32_t index = 17 + i;
    const int32_t count = std::clamp<int32_t>(t.PatternType, 0, static_cast<int32_t>(t.Params.size()));
    GraAttribute.SetLinePatternAmplitude(index, 0.0);
    GraAttribute.SetLinePatternCount(index, count);
    for (int32_t k = 1; k <= count; ++k)
      GraAttribute.SetLinePatternSegment(index, k - 1, k % 2 == 0 ? -t.Params[k - 1] : t.Params[k - 1]);
    GraAttribute.UpdateLinePatternLength(index);
  }
}

}  // namespace jww
