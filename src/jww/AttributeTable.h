// Display attribute table of the drawing being processed: layer states and
// captions, pen colours and widths, line patterns in millimetres, and the
// background mode. The separator refills it from every drawing it reads;
// nothing in the programs reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jww {

class TJwwData;

/// One layer entry; index group * 16 + layer.
struct TqelLayer {
  int32_t State = 0;  ///< 1, 2 or 3 (3 the most restricted)
  double Scale = 0.0;  ///< reciprocal of the layer group's scale denominator
  std::string GroupCaption;
  std::string LayerCaption;
};

struct TgraPen {
  int32_t Color = 0;  ///< RGB: R + 256 G + 65536 B
  double Width = 0.0;  ///< mm
  double PointRadius = 0.0;  ///< mm
};

/// A dash pattern: positive segments are dashes, negative ones gaps (mm).
struct TgraLinePattern {
  static constexpr int32_t kMaxSegments = 32;
  int32_t SegmentCount = 0;  ///< 0 (solid) to 32
  double Amplitude = 0.0;  ///< mm; the random lines only
  double Segments[kMaxSegments] = {};
  double TotalLength = 0.0;  ///< sum of |Segments[0 .. SegmentCount-1]|
};

/// RGB value of the three components.
constexpr int32_t RgbColor(int32_t R, int32_t G, int32_t B) { return R + 256 * G + 65536 * B; }

class TgraAttribute {
 public:
  /// Tables at their fixed lengths, then Reset.
  TgraAttribute();

  uint8_t OptionA = 0;
  uint8_t OptionD = 0;
  int32_t IndexA = -1;
  int32_t IndexB = -1;
  int32_t IndexC = -1;
  int32_t BackgroundMode = 0;  ///< 0 white background, 1 black
  int32_t BackgroundColor = 0;
  int32_t ForegroundColor = 0;
  int32_t GrayColor = 0;
  bool OptionB = false;
  bool OptionC = false;
  std::vector<TqelLayer> Layers;
  int32_t LayerCount = 0;
  std::vector<TgraPen> Pens;
  int32_t PenCount = 0;
  std::vector<TgraLinePattern> LinePatterns;
  int32_t LinePatternCount = 0;

  /// Options and colours to their defaults, then every table to its defaults.
  /// OptionB and OptionC are left as they are.
  void Reset();
  void SetOptionA(uint8_t Value);
  /// Every layer: state 1, scale 1, captions "[g] " and "(l) ".
  void ResetLayers();
  /// Every pen the foreground colour, then the presets of the background mode.
  void SetDefaultColors();
  void SetDefaultWidths();
  void SetDefaultPointRadii();
  /// 0 white background, 1 black; any other value changes nothing. Pen
  /// colours are not touched.
  void SetBackgroundMode(int32_t Mode);
  void SetOptionB(int32_t Value);
  void SetOptionC(int32_t Value);
  /// Entry of pen 1..9 (0..8) or 101..356 (9..264); -1 for any other number.
  int32_t PenIndex(int32_t PenNo) const;
  /// Ignored for an index outside the table. A state outside 1..3 is stored
  /// as 1, a scale not above 0 as 1.0.
  void SetLayer(int32_t Index, int32_t State, double Scale, const std::string& GroupName,
                const std::string& LayerName);
  /// Ignored for a pen number without an entry.
  void SetPen(int32_t PenNo, int32_t Color, double Width, double PointRadius);
  void SetDefaultLinePatterns();
  // The four line-pattern operations ignore an index outside the table.
  /// Count is held to 0..32.
  void SetLinePatternCount(int32_t Index, int32_t Count);
  void SetLinePatternAmplitude(int32_t Index, double Value);
  /// Ignored for a segment outside the pattern's current count.
  void SetLinePatternSegment(int32_t Index, int32_t Segment, double Length);
  void UpdateLinePatternLength(int32_t Index);

 private:
  TgraLinePattern* Pattern(int32_t Index);
};

/// Segments of a 32-bit dash pattern in units of Unit: the runs of equal bits
/// from bit 31 down to bit 0, a run of n set bits giving n * Unit and a run of
/// n clear bits -n * Unit. Returns the number of runs (1 to 32).
int32_t DecodeLinePattern(uint32_t Bits, double Unit, double (&Segments)[TgraLinePattern::kMaxSegments]);

// Feeders of the separator window. They read the drawing's header tables and
// write into the display attribute table they are handed; a drawing whose
// tables were never read leaves the defaults.

/// Pens 1..9 and 101..356 and the background mode. Mode 1 takes the screen
/// settings, 2 the printer settings; the background colour is the screen one
/// for Mode 1 and the printer one for any higher mode.
void LoadPens(const TJwwData& Drawing, TgraAttribute& GraAttribute, int32_t Mode);
/// The 50 line patterns. Mode 1 takes the screen pitches, any other the
/// printer ones; DefaultDotSize is the dot size in mm when the drawing gives
/// none.
void LoadLineTypes(const TJwwData& Drawing, TgraAttribute& GraAttribute, int32_t Mode, double DefaultDotSize);

}  // namespace jww
