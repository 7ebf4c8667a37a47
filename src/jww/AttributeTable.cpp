/*
 * Builds and edits the display attribute table: fixed-length vectors of 256 layers, 265 pen
 * entries and 50 line patterns, filled with defaults by Reset from the constructor. Pen numbers
 * reach the pen vector only through PenIndex, and line patterns only through Pattern, which
 * rejects an index outside both the stored count and the vector. The indexed setters ignore an
 * out-of-range index or pen number rather than fail. A pattern's TotalLength is cached, so
 * UpdateLinePatternLength must run after its segments change. DecodeLinePattern turns a 32-bit run
 * mask into signed segments for the feeders.
 */
#include "jww/AttributeTable.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace jww {

namespace {

constexpr int32_t kLayerCount = 256;
// Pens 1..9 take entries 0..8 and pens 101..356 take entries 9..264, so there are 9 + 256 = 265
// entries.
constexpr int32_t kPenCount = 265;
constexpr int32_t kLinePatternCount = 50;

constexpr int32_t kWhite = RgbColor(255, 255, 255);
constexpr int32_t kBlack = RgbColor(0, 0, 0);
constexpr int32_t kGray = RgbColor(128, 128, 128);

// Only the low four bits count, so any value gives one of the 16 digits.
char HexDigit(int32_t v) { return "0123456789ABCDEF"[v & 15]; }

// The layer index is group * 16 + layer: index 37 gives "[2] " here and "(5) " from
// LayerCaptionPrefix.
std::string GroupCaptionPrefix(int32_t Index) { return std::string("[") + HexDigit(Index / 16) + "] "; }
std::string LayerCaptionPrefix(int32_t Index) { return std::string("(") + HexDigit(Index % 16) + ") "; }

// The default colour of one pen number for each background mode; SetDefaultColors picks White for
// mode 0 and Black for mode 1.
struct PresetColor {
  int32_t Pen;
  int32_t White;  // on a white background
  int32_t Black;  // on a black background
};

constexpr PresetColor kPresetColors[] = {
    {1, RgbColor(0, 192, 192), RgbColor(0, 255, 255)},
    {2, RgbColor(0, 0, 0), RgbColor(255, 255, 255)},
    {3, RgbColor(0, 192, 0), RgbColor(0, 255, 0)},
    {4, RgbColor(192, 192, 0), RgbColor(255, 255, 0)},
    {5, RgbColor(192, 0, 192), RgbColor(192, 0, 192)},
    {6, RgbColor(0, 0, 255), RgbColor(32, 32, 255)},
    {7, RgbColor(0, 128, 128), RgbColor(0, 128, 128)},
    {8, RgbColor(255, 0, 128), RgbColor(160, 0, 0)},
    {9, RgbColor(255, 128, 255), RgbColor(192, 128, 128)},
    {101, RgbColor(0, 0, 0), RgbColor(255, 255, 255)},
    {102, RgbColor(255, 0, 0), RgbColor(255, 0, 0)},
    {103, RgbColor(0, 255, 0), RgbColor(0, 255, 0)},
    {104, RgbColor(0, 0, 255), RgbColor(0, 0, 255)},
    {105, RgbColor(255, 255, 0), RgbColor(255, 255, 0)},
    {106, RgbColor(255, 0, 255), RgbColor(255, 0, 255)},
    {107, RgbColor(0, 255, 255), RgbColor(0, 255, 255)},
    {108, RgbColor(0, 0, 0), RgbColor(255, 255, 255)},
    {109, RgbColor(192, 0, 128), RgbColor(192, 0, 128)},
    {110, RgbColor(192, 128, 64), RgbColor(192, 128, 64)},
    {111, RgbColor(255, 128, 0), RgbColor(255, 128, 0)},
    {112, RgbColor(128, 192, 128), RgbColor(128, 192, 128)},
    {113, RgbColor(0, 128, 255), RgbColor(0, 128, 255)},
    {114, RgbColor(128, 64, 255), RgbColor(128, 64, 255)},
    {115, RgbColor(192, 192, 192), RgbColor(192, 192, 192)},
    {116, RgbColor(128, 128, 128), RgbColor(128, 128, 128)},
};

// These are entries 0..8, that is pens 1..9. Every other pen keeps the 0.18 width and 0.2 radius
// that are set before these values are copied.
constexpr double kPenWidths[9] = {0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5, 0.01};
constexpr double kPenPointRadii[9] = {0.2, 0.3, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2};

}  // namespace

TgraAttribute::TgraAttribute()
    : Layers(kLayerCount),
      LayerCount(kLayerCount),
      Pens(kPenCount),
      PenCount(kPenCount),
      LinePatterns(kLinePatternCount),
      LinePatternCount(kLinePatternCount) {
  // The vectors are already sized here, so the loops in Reset fill every entry.
  Reset();
}

void TgraAttribute::Reset() {
  OptionA = 0;
  OptionD = 0;
  IndexA = -1;
  IndexB = -1;
  IndexC = -1;
  BackgroundMode = 0;
  BackgroundColor = kWhite;
  ForegroundColor = kBlack;
  GrayColor = kGray;
  // Colours come after BackgroundMode and ForegroundColor are reset, because SetDefaultColors
  // reads both.
  ResetLayers();
  SetDefaultColors();
  SetDefaultWidths();
  SetDefaultPointRadii();
  SetDefaultLinePatterns();
}

void TgraAttribute::SetOptionA(uint8_t Value) { OptionA = Value; }

void TgraAttribute::ResetLayers() {
  for (size_t i = 0; i < Layers.size(); ++i) {
    TqelLayer& layer = Layers[i];
    layer.State = 1;
    layer.Scale = 1.0;
    layer.GroupCaption = GroupCaptionPrefix(static_cast<int32_t>(i));
    layer.LayerCaption = LayerCaptionPrefix(static_cast<int32_t>(i));
  }
}

void TgraAttribute::SetDefaultColors() {
  for (TgraPen& pen : Pens) pen.Color = ForegroundColor;
  // A mode other than 0 or 1 leaves every pen at the foreground colour.
  if (BackgroundMode != 0 && BackgroundMode != 1) return;
  for (const PresetColor& preset : kPresetColors) {
    // Preset pen 101 lands on entry 9 and pen 116 on entry 24; the check below skips any entry
    // past the end of Pens.
    const int32_t entry = PenIndex(preset.Pen);
    if (entry >= 0 && entry < static_cast<int32_t>(Pens.size()))
      Pens[entry].Color = BackgroundMode == 0 ? preset.White : preset.Black;
  }
}

void TgraAttribute::SetDefaultWidths() {
  for (TgraPen& pen : Pens) pen.Width = 0.18;
  // Both bounds limit the copy to the nine table values and to the length of the vector.
  for (size_t i = 0; i < 9 && i < Pens.size(); ++i) Pens[i].Width = kPenWidths[i];
}

void TgraAttribute::SetDefaultPointRadii() {
  for (TgraPen& pen : Pens) pen.PointRadius = 0.2;
  for (size_t i = 0; i < 9 && i < Pens.size(); ++i) Pens[i].PointRadius = kPenPointRadii[i];
}

void TgraAttribute::SetBackgroundMode(int32_t Mode) {
  // Only BackgroundMode and the two colours change; GrayColor stays as it is.
  if (Mode == 0) {
    BackgroundMode = 0;
    BackgroundColor = kWhite;
    ForegroundColor = kBlack;
  } else if (Mode == 1) {
    BackgroundMode = 1;
    BackgroundColor = kBlack;
    ForegroundColor = kWhite;
  }
}

// Any non-zero Value stores true.
void TgraAttribute::SetOptionB(int32_t Value) { OptionB = Value != 0; }

void TgraAttribute::SetOptionC(int32_t Value) { OptionC = Value != 0; }

int32_t TgraAttribute::PenIndex(int32_t PenNo) const {
  if (PenNo >= 1 && PenNo <= 9) return PenNo - 1;
  // Pen 101 maps to entry 9 and pen 356 to entry 264, right after the entries of pens 1..9.
  if (PenNo >= 101 && PenNo <= 356) return PenNo - 92;
  return -1;
}

void TgraAttribute::SetLayer(int32_t Index, int32_t State, double Scale, const std::string& GroupName,
                             const std::string& LayerName) {
  // The count and the vector length are both public fields, so each is checked.
  if (Index < 0 || Index >= LayerCount || Index >= static_cast<int32_t>(Layers.size())) return;
  TqelLayer& layer = Layers[Index];
  // A state of 0 or 4 is stored as 1.
  layer.State = State >= 1 && State <= 3 ? State : 1;
  layer.Scale = Scale > 0.0 ? Scale : 1.0;  // a NaN is not above 0 either
  // Index 18 with GroupName "A" gives "[1] A", and with LayerName "B" gives "(2) B".
  layer.GroupCaption = GroupCaptionPrefix(Index) + GroupName;
  layer.LayerCaption = LayerCaptionPrefix(Index) + LayerName;
}

void TgraAttribute::SetPen(int32_t PenNo, int32_t Color, double Width, double PointRadius) {
  const int32_t entry = PenIndex(PenNo);
  // PenIndex returns -1 for a pen number it rejects, and that entry is dropped here with the other
  // out-of-range ones. Colour, width and radius are stored as given.
  if (entry < 0 || entry >= PenCount || entry >= static_cast<int32_t>(Pens.size())) return;
  TgraPen& pen = Pens[entry];
  pen.Color = Color;
  pen.Width = Width;
  pen.PointRadius = PointRadius;
}

void TgraAttribute::SetDefaultLinePatterns() {
  // Every pattern starts empty, so the indexes never set below (0, 18 and 33..49) stay solid with
  // a count of 0.
  for (TgraLinePattern& p : LinePatterns) p = TgraLinePattern{};

  // The count goes in first because SetLinePatternSegment drops any segment at or beyond the
  // current count.
  auto set = [this](int32_t index, double unit, std::initializer_list<double> segments) {
    SetLinePatternCount(index, static_cast<int32_t>(segments.size()));
    int32_t k = 0;
    for (double s : segments) SetLinePatternSegment(index, k++, s * unit);
  };

  // Patterns 1..8 are given in units of 0.36 mm: pattern 2, {2, -4, 2}, becomes 0.72, -1.44 and
  // 0.72 mm.
  constexpr double u = 0.36;
  set(1, u, {1, -2, 1});
  set(2, u, {2, -4, 2});
  set(3, u, {3, -2, 3});
  set(4, u, {5, -2, 2, -2, 5});
  set(5, u, {13, -2, 2, -2, 13});
  set(6, u, {4, -2, 1, -2, 1, -2, 4});
  set(7, u, {12, -2, 1, -2, 1, -2, 12});
  set(8, u, {0.5, -3, 0.5});

  // The random lines: a 2 is a dash of one pitch, a 0 a gap of one pitch.
  static constexpr char kRandomDigits[] = "22002200202200202022002200202020";
  constexpr double kPitches[5] = {0.6, 1.2, 1.8, 2.4, 3.0};
  constexpr double kAmplitudes[5] = {0.3, 0.3, 0.6, 0.6, 0.6};
  for (int32_t r = 0; r < 5; ++r) {
    const int32_t index = 9 + r;
    // As in set, the count comes before the segments so that the segments are not dropped.
    SetLinePatternCount(index, 32);
    SetLinePatternAmplitude(index, kAmplitudes[r]);
    for (int32_t k = 0; k < 32; ++k)
      SetLinePatternSegment(index, k, (kRandomDigits[k] - '0' - 1) * kPitches[r]);
  }

  set(14, 1, {8.4, -1.2, 1.6, -1.2, 8.4});
  set(15, 1, {10.6, -1.6, 1.2, -1.6, 1.2, -1.6, 10.6});
  set(16, 1, {13.6, -1.6, 13.6});
  set(17, 1, {22, -3, 22});

  set(19, 1, {6, -1.5});
  set(20, 1, {6, -6});
  set(21, 1, {12, -1.5, 0.25, -1.5});
  set(22, 1, {12, -1.5, 0.25, -1.5, 0.25, -1.5});
  set(23, 1, {12, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
  set(24, 1, {0.25, -1.5});
  set(25, 1, {12, -1.5, 3.5, -1.5});
  set(26, 1, {12, -1.5, 3.5, -1.5, 3.5, -1.5});
  set(27, 1, {6, -1.5, 0.25, -1.5});
  set(28, 1, {6, -1.5, 6, -1.5, 0.25, -1.5});
  set(29, 1, {6, -1.5, 0.25, -1.5, 0.25, -1.5});
  set(30, 1, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5});
  set(31, 1, {6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});
  set(32, 1, {6, -1.5, 6, -1.5, 0.25, -1.5, 0.25, -1.5, 0.25, -1.5});

  // Lengths are summed last, once every pattern is in place. An empty pattern gets 0, and pattern
  // 19, {6, -1.5}, gets 7.5.
  for (int32_t i = 0; i < LinePatternCount; ++i) UpdateLinePatternLength(i);
}

// Returns null for an index past either the stored count or the vector, so every caller tests the
// result.
TgraLinePattern* TgraAttribute::Pattern(int32_t Index) {
  if (Index < 0 || Index >= LinePatternCount || Index >= static_cast<int32_t>(LinePatterns.size()))
    return nullptr;
  return &LinePatterns[Index];
}

void TgraAttribute::SetLinePatternCount(int32_t Index, int32_t Count) {
  // A count of 40 is stored as 32 and -3 as 0. Segments past the new count are kept but are no
  // longer summed.
  if (TgraLinePattern* p = Pattern(Index)) p->SegmentCount = std::clamp(Count, 0, TgraLinePattern::kMaxSegments);
}

void TgraAttribute::SetLinePatternAmplitude(int32_t Index, double Value) {
  if (TgraLinePattern* p = Pattern(Index)) p->Amplitude = Value;
}

void TgraAttribute::SetLinePatternSegment(int32_t Index, int32_t Segment, double Length) {
  TgraLinePattern* p = Pattern(Index);
  // Set the count before the segments, because a segment at or past SegmentCount is ignored.
  if (p == nullptr || Segment < 0 || Segment >= p->SegmentCount || Segment >= TgraLinePattern::kMaxSegments)
    return;
  p->Segments[Segment] = Length;
}

void TgraAttribute::UpdateLinePatternLength(int32_t Index) {
  TgraLinePattern* p = Pattern(Index);
  if (p == nullptr) return;
  // The count is a public field; hold it to the table even if someone wrote it directly.
  const int32_t n = std::clamp(p->SegmentCount, 0, TgraLinePattern::kMaxSegments);
  double total = 0.0;
  // Gaps are negative, so their magnitudes are added: pattern 1's 0.36, -0.72 and 0.36 give 1.44.
  for (int32_t k = 0; k < n; ++k) total += std::fabs(p->Segments[k]);
  p->TotalLength = total;
}

// Each run uses at least one bit, so at most 32 runs are written and Segments never overflows.
// Bits 0xF0000000 with Unit 0.5 give 2.0 and -14.0 and return 2; a zero Bits gives one gap of -32
// * Unit.
int32_t DecodeLinePattern(uint32_t Bits, double Unit, double (&Segments)[TgraLinePattern::kMaxSegments]) {
  int32_t count = 0;
  int bit = 31;
  while (bit >= 0) {
    const bool set = (Bits >> bit) & 1u;
    int run = 0;
    // The run ends at the first bit that differs from the run's first bit, or after bit 0.
    while (bit >= 0 && (((Bits >> bit) & 1u) != 0) == set) {
      ++run;
      --bit;
    }
    Segments[count++] = (set ? run : -run) * Unit;
  }
  return count;
}

}  // namespace jww
