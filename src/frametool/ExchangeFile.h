// Kalvoring's side of the exchange with Jw_cad: TJwcData, what "JWC_TEMP.TXT"
// holds once read (ExchangeTables.cpp), its reader (ExchangeReader.cpp), and
// TCommandWriter, the writer of the drawing commands that go back into it
// (CommandWriter.cpp).
//
// The records here are frametool::TJwwEnt*, the entities as that text file
// gives them. The drawing model's records of a saved drawing have names of
// the same look the other way round, jww::TEntJww* (jww/Records.h), and are
// another thing: neither is ever converted into the other.
//
// The window owns one TJwcData and one TCommandWriter for its run; tests make
// their own. A new object holds every default (each written once, as a member
// initialiser), so that going back to the defaults is assigning a new object.
// The reader fills the data's CurAttrs, FirstAttrs and FirstFlags; the writer
// keeps its own CurAttrs and FirstFlags for what its commands have set, and
// reads the data's FirstAttrs for its fall-backs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Files.h"

namespace frametool {

// ---------------------------------------------------------------- tables

/// A growable table of records held in blocks of 1000 entries: it grows a
/// block at a time and never moves what it holds, so a large exchange file
/// costs its records and no copy of them while the table grows.
template <class T>
class TJwcTable {
 public:
  static constexpr size_t kBlock = 1000;

  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  T& operator[](size_t I) { return Blocks[I / kBlock][I % kBlock]; }
  const T& operator[](size_t I) const { return Blocks[I / kBlock][I % kBlock]; }

  /// N entries; entries added are value-initialised, as in a vector.
  void resize(size_t N) {
    const size_t blocks = (N + kBlock - 1) / kBlock;
    if (blocks < Blocks.size()) Blocks.resize(blocks);
    for (size_t i = Size; i < N && i < Blocks.size() * kBlock; ++i) (*this)[i] = T{};
    while (Blocks.size() < blocks) Blocks.push_back(std::make_unique<T[]>(kBlock));
    Size = N;
  }
  /// Empties the table and gives its storage back.
  void clear() {
    std::vector<std::unique_ptr<T[]>>().swap(Blocks);
    Size = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> Blocks;
  size_t Size = 0;
};

// ---------------------------------------------------------------- records

/// One text kind (1 to 10) as Jw_cad states it.
struct TJwwTextKind {
  double Width = 0;
  double Height = 0;
  double Gap = 0;  // character spacing
  int32_t Color = 0;
};

/// Marker of an indicated point: the letters after the point number.
enum THpMark : int32_t { MarkNone = 0, MarkDash = 1, MarkLn = 2, MarkCi = 3, MarkCh = 4 };

/// One indicated point "hpN".
struct THpPoint {
  uint8_t Present = 0;  // 1 once an "hp" line stored the point
  double X = 0;
  double Y = 0;
  int32_t Mark = MarkNone;
};

/// The fields every entity record begins with.
struct TJwwEntHead {
  int32_t GroupNo = 0;
  int32_t LayerGroup = 0;
  int32_t Layer = 0;
  int32_t PenColor = 0;  // line colour; a text's or a point's colour in those records
  int32_t PenStyle = 0;  // line type
  int32_t PenWidth = 0;  // line width
  int32_t Flags = 0;     // the EntFlags bits
};

/// One entity in reading order; Index is the 0-based position in its kind's table.
struct TJwwEntOrder {
  int32_t Kind = 0;
  int32_t Index = 0;
};

/// The entity kinds, each with its own table.
enum TJwwEntKind : int32_t {
  KindLine = 1,
  KindCircle = 2,  // "ci" with three numbers
  KindArc = 3,     // "ci" with seven numbers
  KindText = 4,
  KindPoint = 5,    // "pt" with two numbers
  KindPointEx = 6,  // "pt" with five numbers
  KindDim = 7,
  KindBlock = 8,
  KindSolid2 = 9,   // "sl" solid of two points
  KindSolid3 = 10,  // "sl" solid of three points
  KindSolid4 = 11,  // "sl" solid of four points
  KindSolidSc = 12,
  KindSolidSe = 13,
  KindSolidSo = 14,
  KindSolidSg = 15,
};

struct TJwwEntLine : TJwwEntHead {
  int32_t Polyline = 0;  // the polyline number while one was open, else 0
  double StartX = 0;
  double StartY = 0;
  double EndX = 0;
  double EndY = 0;
};

struct TJwwEntCircle : TJwwEntHead {
  double X = 0;
  double Y = 0;
  double R = 0;
};

struct TJwwEntArc : TJwwEntHead {
  std::array<double, 7> Values{};  // the seven numbers of the "ci" line in order
};

/// A text of a record holds at most this many bytes; a longer one read is cut
/// there, byte for byte, as the 255-byte text fields of Jw_cad's records are.
inline constexpr size_t TextFieldBytes = 255;

struct TJwwEntText : TJwwEntHead {
  int32_t SubType = 0;  // 0 "ch" to 9 "c2"
  int32_t BasePoint = 0;
  int32_t TextKind = 0;
  double Width = 0;
  double Height = 0;
  double Gap = 0;
  double X = 0;
  double Y = 0;
  double DX = 0;  // direction vector
  double DY = 0;
  std::string FontName;  // at most TextFieldBytes
  std::string Text;      // at most TextFieldBytes
};

struct TJwwEntPoint : TJwwEntHead {
  double X = 0;
  double Y = 0;
};

struct TJwwEntPointEx : TJwwEntHead {
  double X = 0;
  double Y = 0;
  std::array<double, 2> Values{};
  int32_t IntValue = 0;
};

struct TJwwEntDim : TJwwEntHead {
  TJwwEntLine DimLine;
  TJwwEntText DimText;  // SubType 2
};

struct TJwwEntBlk : TJwwEntHead {
  double X = 0;
  double Y = 0;
  std::string Name;
};

/// A solid of any of the kinds 9 to 15. Values holds 4, 6, 8, 7, 7, 8 or 8
/// numbers for kinds 9 to 15 (the rest stay 0); for kinds 9 to 11 they are the
/// corners in order, x1, y1, x2, y2, ... IntValue is used by kinds 12 and 13.
struct TJwwEntSolid : TJwwEntHead {
  int32_t SxfColor = 0;
  std::array<double, 8> Values{};
  int32_t IntValue = 0;
};

/// "<ＭＳ ゴシック>", the font of texts when the file names none.
inline constexpr std::string_view DefaultFontName = "<ＭＳ ゴシック>";

/// The drawing attributes: the first value met in the file (FirstAttrs) and the
/// current one (CurAttrs). The free-size values belong to text kind 0.
/// BasePoint is used in CurAttrs only. The defaults are those of CurAttrs
/// before any line or command set it.
struct TJwcAttrs {
  int32_t LayerGroup = 0;
  int32_t Layer = 0;
  int32_t PenColor = 1;
  int32_t PenStyle = 1;
  int32_t PenWidth = 0;
  int32_t TextKind = 1;
  double FreeWidth = 2;
  double FreeHeight = 2;
  double FreeGap = 0;
  int32_t FreeColor = 1;
  int32_t BasePoint = 0;
  std::string FontName{DefaultFontName};
};

/// Indices into FirstFlags. The first six are turned off by the reader at the
/// first value of their attribute; the writer uses the first eight.
enum TFirstFlag : int {
  FirstLayerGroup = 0,
  FirstLayer,
  FirstPenColor,
  FirstPenStyle,
  FirstPenWidth,
  FirstTextKind,
  FirstBasePoint,
  FirstFontName,
};

struct TTileArea {
  double Width = 0;
  double Height = 0;
};

/// N copies of Value, for the defaults of the fixed tables.
template <class T, size_t N>
constexpr std::array<T, N> Filled(const T& Value) {
  std::array<T, N> a{};
  a.fill(Value);
  return a;
}

// ---------------------------------------------------------------- reading

/// The tokens of one line: blanks and TABs separate them until the first
/// double quote (dropped) or "=" (kept) of the line, after which the rest of
/// the line is one token. A line of more than 32 tokens keeps its first 32.
struct TJwcTokens {
  static constexpr int Capacity = 32;
  std::array<std::string, Capacity> Token;
  int Count = 0;  // the last token index reached, plus 1
};
TJwcTokens TokenizeJwcLine(std::string_view Line);

/// Takes the line records of the file one by one, in reading order, in place
/// of the line table: a run that looks at the lines only once need not hold
/// them. Given one, the reader leaves JwcLines and JwcLineCount empty and
/// puts no entry for a line into JwcOrder; every other record is kept as
/// always.
using TJwcLineConsumer = std::function<void(const TJwwEntLine&)>;

/// What "JWC_TEMP.TXT" holds once read: the values Jw_cad states in it, the
/// layers, the indicated points, the attributes, and the entities by kind in
/// their reading order; with the reader's state from one line to the next.
struct TJwcData {
  std::string JwcFileName;                                    // "file="
  double HkValue = 0;                                         // "hk"
  std::array<double, 16> HsValues = Filled<double, 16>(1.0);  // "hs": HsValues[0] is value 1
  TTileArea TileArea{1189, 841};  // "hzs": the area tiled by run mode 3
  // TextKinds[0] is text kind 1.
  std::array<TJwwTextKind, 10> TextKinds = Filled<TJwwTextKind, 10>(TJwwTextKind{3, 3, 0, 2});
  bool BzFlag = false;               // "bz"
  std::array<double, 4> HnValues{};  // "hn": HnValues[0] is value 1
  std::array<int32_t, 16> LayerGroupStates{};
  std::array<std::string, 16> LayerGroupNames;
  std::array<int32_t, 256> LayerStates{};  // index group * 16 + layer
  std::array<std::string, 256> LayerNames;
  std::array<THpPoint, 100> HpPoints{};  // slot n is "hpN"; slot 0 stays empty
  TJwcAttrs FirstAttrs{.FontName = {}};  // no font met yet
  TJwcAttrs CurAttrs;
  /// The first six on: no first value of their attribute met yet.
  std::array<bool, 10> FirstFlags{true, true, true, true, true, true};
  int32_t GroupNo = 0;     // "hhp"
  int32_t EntFlags = 0;    // "z1" to "z5": bits 1, 2, 4, 8, 16
  int32_t PolylineNo = 0;  // raised by every "pl"
  bool InPolyline = false;
  bool DimPending = false;  // "msg" seen, dimension not yet complete
  int32_t PointColor = 1;   // "pn"
  int32_t SxfColor = 0;     // "lc10" with a second value
  /// The line of a dimension that has none: from (0, 0) to (1, 0), colour 1,
  /// line type 1.
  TJwwEntLine PendingDimLine{{.PenColor = 1, .PenStyle = 1}, 0, 0, 0, 1, 0};

  // Growable tables: the table's size is the storage, which grows in steps of
  // 1000 entries and keeps its spare entries; the count says how many are used.
  TJwcTable<TJwwEntOrder> JwcOrder;
  int32_t JwcOrderCount = 0;
  TJwcTable<TJwwEntLine> JwcLines;
  int32_t JwcLineCount = 0;
  TJwcTable<TJwwEntCircle> JwcCircles;
  int32_t JwcCircleCount = 0;
  TJwcTable<TJwwEntArc> JwcArcs;
  int32_t JwcArcCount = 0;
  TJwcTable<TJwwEntText> JwcTexts;
  int32_t JwcTextCount = 0;
  TJwcTable<TJwwEntPoint> JwcPoints;
  int32_t JwcPointCount = 0;
  TJwcTable<TJwwEntPointEx> JwcPointsEx;
  int32_t JwcPointExCount = 0;
  TJwcTable<TJwwEntDim> JwcDims;
  int32_t JwcDimCount = 0;
  TJwcTable<TJwwEntBlk> JwcBlocks;
  int32_t JwcBlockCount = 0;
  TJwcTable<TJwwEntSolid> JwcSolids2;
  int32_t JwcSolid2Count = 0;
  TJwcTable<TJwwEntSolid> JwcSolids3;
  int32_t JwcSolid3Count = 0;
  TJwcTable<TJwwEntSolid> JwcSolids4;
  int32_t JwcSolid4Count = 0;
  TJwcTable<TJwwEntSolid> JwcSolidsSc;
  int32_t JwcSolidScCount = 0;
  TJwcTable<TJwwEntSolid> JwcSolidsSe;
  int32_t JwcSolidSeCount = 0;
  TJwcTable<TJwwEntSolid> JwcSolidsSo;
  int32_t JwcSolidSoCount = 0;
  TJwcTable<TJwwEntSolid> JwcSolidsSg;
  int32_t JwcSolidSgCount = 0;

  /// Every value back to its default, every table empty with its storage
  /// released: a new object in place of this one.
  void InitJwcData();
  /// Releases the storage of the tables; the counts stay.
  void FreeJwcData();
  /// Appends {Kind, Index} to JwcOrder.
  void AddEntityOrder(int32_t Kind, int32_t Index);
  /// Fills the head from GroupNo, the current layer group, layer, line colour,
  /// type and width, and EntFlags.
  void StampEntityHeader(TJwwEntHead& Head) const;

  /// Tokenizes one line and applies the first keyword row that takes it; a
  /// line that none takes changes nothing. A line record goes to Lines when
  /// one is given, else into the line table.
  void ParseJwcLine(std::string_view Line, const TJwcLineConsumer& Lines = nullptr);
  /// Reads the whole file line by line, the line records to Lines when one is
  /// given. False when it does not exist or cannot be read (with the reason
  /// for the latter); what was read before a failure stays (or was handed
  /// over).
  vcl::TFileResult LoadJwcTemp(const std::string& FileName, const TJwcLineConsumer& Lines = nullptr);
};

// ---------------------------------------------------------------- writing

/// A command of the list keeps at most this many bytes; a longer one is cut
/// at the last whole character within them.
inline constexpr size_t MaxCommandBytes = 255;

/// One command of the list written back to Jw_cad; at most MaxCommandBytes.
struct TJwcOutLine {
  std::string Line;
  bool TextCommand = false;  // a text command: its text follows on the same line
};

/// What the commands written since the last ResetWriteState have set.
struct TJwcWriteState {
  TJwcAttrs CurAttrs;
  /// On: no command of that kind written yet, so the next one is written
  /// whatever its value. The writer uses the first eight.
  std::array<bool, 10> FirstFlags = Filled<bool, 10>(true);
  /// Off once a command was given a number that Jw_cad could not read back.
  bool NumbersReadable = true;
};

/// The drawing commands for Jw_cad: the command list, and the write state by
/// which an attribute command is written only when its value changes, or when
/// none of its kind has been written since ResetWriteState.
class TCommandWriter : public TJwcWriteState {
 public:
  /// FirstAttrs: those of the file read, the fall-backs of several commands;
  /// they must outlive the writer.
  explicit TCommandWriter(const TJwcAttrs& FirstAttrs) : First(&FirstAttrs) {}

  /// The command list, growing like the tables of TJwcData.
  std::vector<TJwcOutLine> OutLines;
  int32_t OutLineCount = 0;

  /// The write state back to its start: the next attribute command of every
  /// kind is written whatever its value. The command list stays.
  void ResetWriteState();
  /// Releases the storage of the command list; the count stays.
  void FreeJwcData();

  /// Appends the line as it is (cut to MaxCommandBytes; a CR or LF would start
  /// another command in the file, so they are left out).
  void PutCommand(std::string_view Line);
  void PutLayerGroup(int32_t Group);
  void PutLayer(int32_t Layer);
  // Map, the mapping switch, belongs to the command interface: kept, though every run mode passes 0.
  /// Map 1 passes the colour through MapColorCode first.
  void PutLineColor(int32_t Color, int32_t Map);
  /// Map 1 passes the type through MapLineTypeCode first.
  void PutLineType(int32_t LineType, int32_t Map);
  /// -1 is the first line width of the file; outside 0 to 30000 gives 0.
  void PutLineWidth(int32_t Width);
  /// Kind 0 is the free size with its width, height, spacing and colour; a
  /// kind outside 0 to 10 is the first text kind of the file.
  void PutTextKind(int32_t Kind, int32_t Color, int32_t Map, double Width, double Height, double Gap);
  /// A code outside 0 to 8 gives 0.
  void PutBasePoint(int32_t Code);
  /// An empty name or "<>" is the first font of the file.
  void PutFontName(std::string_view FontName);
  /// Jw_cad takes a difference below this for none: a line whose ends differ
  /// by less both ways is not written, nor a text whose direction is no longer
  /// than this both ways.
  static constexpr double ZeroLength = 1e-8;
  /// True for a line that PutLine leaves out.
  static bool LineDropped(double X1, double Y1, double X2, double Y2);
  /// Nothing for a line that LineDropped.
  void PutLine(double X1, double Y1, double X2, double Y2);
  /// Nothing for a direction of at most ZeroLength in both components or a blank text.
  void PutText(int32_t SubType, std::string_view Text, double X, double Y, double DX, double DY);
  int32_t MapColorCode(int32_t Color) const;
  int32_t MapLineTypeCode(int32_t LineType) const;
  /// False once a command since ResetWriteState was given a number that
  /// Jw_cad could not read back as one: not finite, or beyond the range of a
  /// double once written with 15 digits (the largest double is).
  bool OutNumbersReadable() const { return NumbersReadable; }
  /// Writes the command list ("hq" when it is empty) with CR LF line ends, a
  /// text command and its text on one line, replacing the file whole (also a
  /// read-only one). On a failure the file is left as it was and the result is
  /// false.
  bool SaveJwcTemp(const std::string& Path) const;

 private:
  void Append(std::string_view Line, bool TextCommand);
  /// A double in the general number form; one that would not read back as a
  /// finite number marks the commands as unreadable.
  std::string NumberText(double Value);

  const TJwcAttrs* First;
};

}  // namespace frametool
