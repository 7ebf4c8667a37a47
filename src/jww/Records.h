// The records of a JWW drawing as the program holds them in memory: the entity
// base and the seven entity kinds, block definitions, the entity order, the
// header with its tables, the block-insert tree and the embedded-image list.
//
// These are ordinary C++ structs. Their file form is produced and consumed
// field by field (RecordIO.cpp, Header.cpp), never by copying a struct's
// bytes. Every field that a file holds only in some cases is always present
// here, with the value the reader gives it when it is absent.
//
// The drawing's records are jww::TEntJww*. The frame tool's tables of
// "JWC_TEMP.TXT" have names of the same look the other way round,
// frametool::TJwwEnt* (frametool/ExchangeFile.h): a different file, with
// fields of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace jww {

/// A text field as the drawing holds entity texts: up to 255 bytes of
/// Shift-JIS text; longer texts are cut at byte 255 (a plain byte cut).
/// A short text lives inside the field, a longer one in a heap block of its
/// own length, so that a drawing of many short texts takes about the memory of
/// its file rather than 256 bytes a text.
class TShortString {
 public:
  static constexpr int Capacity = 255;

  TShortString() = default;
  TShortString(std::string_view S) { Assign(S); }  // NOLINT: a text converts freely
  TShortString(const TShortString& Other) { Assign(Other.View()); }
  TShortString(TShortString&& Other) noexcept { Take(Other); }
  TShortString& operator=(const TShortString& Other) {
    if (this != &Other) Assign(Other.View());
    return *this;
  }
  TShortString& operator=(TShortString&& Other) noexcept {
    if (this != &Other) {
      Free();
      Take(Other);
    }
    return *this;
  }
  ~TShortString() { Free(); }

  /// Stores the first min(255, |S|) bytes of S; S may lie in this field.
  void Assign(std::string_view S);
  std::string_view View() const { return {Bytes(), Length}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return Length == 0; }
  int Size() const { return Length; }

  TShortString& operator=(std::string_view S) {
    Assign(S);
    return *this;
  }
  friend bool operator==(const TShortString& A, const TShortString& B) { return A.View() == B.View(); }
  friend bool operator==(const TShortString& A, std::string_view B) { return A.View() == B; }

 private:
  // Texts up to this length are held in Inline; a longer one's block address
  // is kept in its first bytes.
  static constexpr size_t kInline = 15;
  static_assert(sizeof(char*) <= kInline);

  bool OnHeap() const { return Length > kInline; }
  char* Block() const {
    char* p;
    std::memcpy(&p, Inline, sizeof p);
    return p;
  }
  const char* Bytes() const { return OnHeap() ? Block() : Inline; }
  void Free() {
    if (OnHeap()) delete[] Block();
    Length = 0;
  }
  void Take(TShortString& Other) {
    std::memcpy(Inline, Other.Inline, sizeof Inline);
    Length = Other.Length;
    Other.Length = 0;
  }

  char Inline[kInline] = {};
  uint8_t Length = 0;
};
static_assert(sizeof(TShortString) == 16);

// ---------------------------------------------------------------------------
// Entity records. Each kind derives from the entity base, so a line's colour
// is Line.PenColor and the base of any record is a TEntJwwBase&.

/// Entity kinds of `TEntJwwOrderItem::Kind` and the writer's kind codes.
enum : int32_t {
  kKindLine = 1,
  kKindArc = 2,
  kKindPoint = 3,
  kKindText = 4,
  kKindDimension = 5,
  kKindSolid = 6,
  kKindBlockInsert = 7,
  kKindBlockDef = 8,  // only as a kind code for writing a definition's base
  kKindLeftOut = 100  // added to Kind for an entity left out of the current output
};

/// The attributes every entity record begins with.
struct TEntJwwBase {
  int32_t GroupNo = 0;
  uint8_t PenStyle = 0;     // line type; a point 1 or 100; of a solid, whether it is round (IsRoundSolid)
  uint16_t PenColor = 0;    // 1..9, SXF 101..356; a solid 10 takes its RGB `Color`
  uint16_t PenWidth = 0;    // 0 for a file of version 350 or older
  uint16_t Layer = 0;       // 0..15 within the layer group
  uint16_t LayerGroup = 0;  // 0..15
  uint16_t Flags = 0;
  friend bool operator==(const TEntJwwBase&, const TEntJwwBase&) = default;
};

/// Kind 1, class "CDataSen".
struct TEntJwwLine : TEntJwwBase {
  double StartX = 0, StartY = 0;
  double EndX = 0, EndY = 0;
  friend bool operator==(const TEntJwwLine&, const TEntJwwLine&) = default;
};

/// Kind 2, class "CDataEnko": arcs, circles, ellipses and elliptic arcs.
struct TEntJwwArc : TEntJwwBase {
  double CenterX = 0, CenterY = 0;
  double Radius = 0;  // for an ellipse the semi-axis along the tilt direction
  double StartAngle = 0;
  double ArcAngle = 0;
  double TiltAngle = 0;
  double Flatness = 0;     // ratio of the other semi-axis to Radius
  int32_t FullCircle = 0;  // 1 for a whole circle or ellipse
  friend bool operator==(const TEntJwwArc&, const TEntJwwArc&) = default;
};

/// Kind 3, class "CDataTen". Code, Angle and Scale are stored in a file only
/// when PenStyle is 100.
struct TEntJwwPoint : TEntJwwBase {
  double X = 0, Y = 0;
  int32_t Temporary = 0;
  int32_t Code = 0;
  double Angle = 0;
  double Scale = 0;
  friend bool operator==(const TEntJwwPoint&, const TEntJwwPoint&) = default;
};

/// Kind 4, class "CDataMoji".
struct TEntJwwText : TEntJwwBase {
  double StartX = 0, StartY = 0;
  double EndX = 0, EndY = 0;
  int32_t TextKind = 0;
  double SizeX = 0;
  double SizeY = 0;
  double Spacing = 0;
  double Angle = 0;
  TShortString FontName;
  TShortString Text;
  friend bool operator==(const TEntJwwText&, const TEntJwwText&) = default;
};

/// Kind 5, class "CDataSunpou". The SXF part is stored in files of version
/// 420 and later only.
struct TEntJwwDimension : TEntJwwBase {
  TEntJwwLine DimLine;
  TEntJwwText DimText;
  int16_t SxfMode = 0;  // 0: no SXF part
  TEntJwwLine SxfLine1, SxfLine2;
  TEntJwwPoint SxfPoint1, SxfPoint2, SxfPoint3, SxfPoint4;
  friend bool operator==(const TEntJwwDimension&, const TEntJwwDimension&) = default;
};

/// Kind 6, class "CDataSolid". For a round solid (IsRoundSolid) the
/// corner fields hold the centre, radius, flatness and angles instead.
struct TEntJwwSolid : TEntJwwBase {
  double X1 = 0, Y1 = 0;
  double X2 = 0, Y2 = 0;
  double X3 = 0, Y3 = 0;
  double X4 = 0, Y4 = 0;
  int32_t Color = 0;  // RGB; stored in a file only when PenColor is 10
  friend bool operator==(const TEntJwwSolid&, const TEntJwwSolid&) = default;
};

/// Solids of this line type or above are round.
constexpr uint8_t kRoundSolidStyle = 101;

/// True for a solid whose corner fields hold a centre, radius, flatness and
/// angles: only its centre is a position.
inline bool IsRoundSolid(const TEntJwwSolid& S) { return S.PenStyle >= kRoundSolidStyle; }

/// Kind 7, class "CDataBlock": places the definition numbered BlockNo with
/// its (0, 0) at (X, Y).
struct TEntJwwBlockInsert : TEntJwwBase {
  double X = 0, Y = 0;
  double ScaleX = 0, ScaleY = 0;
  double Angle = 0;
  int32_t BlockNo = 0;
  friend bool operator==(const TEntJwwBlockInsert&, const TEntJwwBlockInsert&) = default;
};

/// One entry of an entity order list: the record Index of the array of Kind.
/// A Kind raised by 100 marks an entity left out of the current output; Kind 0
/// an entry that was never filled.
struct TEntJwwOrderItem {
  int32_t Kind = 0;
  int32_t Index = 0;
  friend bool operator==(const TEntJwwOrderItem&, const TEntJwwOrderItem&) = default;
};

/// A block definition, class "CDataList", with its own entities. The counts
/// are kept apart from the arrays: a count may be lowered below its array's
/// size, never the other way round.
struct TEntJwwBlockDef : TEntJwwBase {
  int32_t BlockNo = 0;
  int32_t Referenced = 0;
  uint32_t TimeStamp = 0;
  std::string Name;
  int32_t EntityCount = 0;
  std::vector<TEntJwwOrderItem> EntityOrder;
  int32_t LineCount = 0, ArcCount = 0, PointCount = 0, TextCount = 0;
  int32_t DimensionCount = 0, SolidCount = 0, BlockInsertCount = 0;
  std::vector<TEntJwwLine> Lines;
  std::vector<TEntJwwArc> Arcs;
  std::vector<TEntJwwPoint> Points;
  std::vector<TEntJwwText> Texts;
  std::vector<TEntJwwDimension> Dimensions;
  std::vector<TEntJwwSolid> Solids;
  std::vector<TEntJwwBlockInsert> BlockInserts;
  bool Used = false;        // reachable from a top-level insert
  int32_t NewBlockNo = -1;  // number in a written file; -1 when not used
  friend bool operator==(const TEntJwwBlockDef&, const TEntJwwBlockDef&) = default;
};

// ---------------------------------------------------------------------------
// The seven entity kinds of an owner of entities: the drawing (TJwwData) or a
// block definition, which hold the same arrays and counts under the same
// names.

/// Each kind's count field, by kind - 1.
template <class TOwner>
inline constexpr int32_t TOwner::*KindCountFields[7] = {
    &TOwner::LineCount,      &TOwner::ArcCount,   &TOwner::PointCount,      &TOwner::TextCount,
    &TOwner::DimensionCount, &TOwner::SolidCount, &TOwner::BlockInsertCount};

/// The count of kind Kind (1..7) of Owner; null for any other kind.
template <class TOwner>
int32_t* KindCount(TOwner& Owner, int32_t Kind) {
  if (Kind < kKindLine || Kind > kKindBlockInsert) return nullptr;
  return &(Owner.*KindCountFields<TOwner>[Kind - kKindLine]);
}

/// How many records of an array a count covers: the count held to 0 and to
/// the array's size, which a lowered count or a damaged file's can leave
/// apart; the first EntityCount order entries, the first LineCount lines.
inline size_t CountedLength(int32_t Count, size_t Size) {
  return Count <= 0 ? 0 : (static_cast<size_t>(Count) < Size ? static_cast<size_t>(Count) : Size);
}

/// The seven counts, by kind - 1.
using TKindCounts = std::array<int32_t, 7>;

template <class TOwner>
TKindCounts KindCounts(const TOwner& Owner) {
  TKindCounts c{};
  for (int32_t k = 0; k < 7; ++k) c[k] = Owner.*KindCountFields<TOwner>[k];
  return c;
}

/// The sum of the seven counts: the object count a writer writes.
inline int64_t KindCountSum(const TKindCounts& Counts) {
  int64_t sum = 0;
  for (const int32_t c : Counts) sum += c;
  return sum;
}

/// Calls Visit with Owner's record array of kind Kind (1..7); false, without
/// a call, for any other kind.
template <class TOwner, class TVisit>
bool VisitKindArray(TOwner& Owner, int32_t Kind, TVisit&& Visit) {
  switch (Kind) {
    case kKindLine: Visit(Owner.Lines); return true;
    case kKindArc: Visit(Owner.Arcs); return true;
    case kKindPoint: Visit(Owner.Points); return true;
    case kKindText: Visit(Owner.Texts); return true;
    case kKindDimension: Visit(Owner.Dimensions); return true;
    case kKindSolid: Visit(Owner.Solids); return true;
    case kKindBlockInsert: Visit(Owner.BlockInserts); return true;
    default: return false;
  }
}

/// Calls Visit with the record an order entry of Owner names, as its kind's
/// record type; false, without a call, when its kind is none of the seven or
/// its index lies outside its kind's array.
template <class TOwner, class TVisit>
bool VisitRecord(TOwner& Owner, const TEntJwwOrderItem& Item, TVisit&& Visit) {
  bool named = false;
  VisitKindArray(Owner, Item.Kind, [&](auto& Array) {
    if (Item.Index >= 0 && static_cast<size_t>(Item.Index) < Array.size()) {
      Visit(Array[static_cast<size_t>(Item.Index)]);
      named = true;
    }
  });
  return named;
}

/// The record an order entry of Owner names; null where VisitRecord finds
/// none.
template <class TOwner>
const void* RecordOf(const TOwner& Owner, const TEntJwwOrderItem& Item) {
  const void* record = nullptr;
  VisitRecord(Owner, Item, [&](const auto& Record) { record = &Record; });
  return record;
}

/// One node of the block-insert tree: one insert reached from the top level,
/// with the placement that maps its definition straight into drawing
/// coordinates: (x, y) lies at (M11 x + M12 y + OriginX, M21 x + M22 y + OriginY).
/// The base is the insert's own for a top-level node, else that of the
/// definition holding the insert.
struct TEntJwwBlockTree : TEntJwwBase {
  int32_t Depth = 0;     // 0 for a top-level insert
  int32_t Parent = -1;   // index of the node whose definition holds the insert
  int32_t BlockNo = 0;   // the insert's number
  int32_t DefIndex = -1; // first definition of that number; -1 when none
  /// That definition's name (empty when none). It views the definition's own
  /// Name, so it is valid while the drawing's definitions are.
  std::string_view Name;
  double OriginX = 0, OriginY = 0;
  double M11 = 1, M12 = 0, M21 = 0, M22 = 1;
  friend bool operator==(const TEntJwwBlockTree&, const TEntJwwBlockTree&) = default;
};

// ---------------------------------------------------------------------------
// Header tables and the header.

struct TEntJwwLayerGroup {
  int32_t State = 0;
  int32_t WriteLayer = 0;
  double Scale = 0;  // scale denominator: the group draws at 1 / Scale
  int32_t Protect = 0;
  std::string Name;
  friend bool operator==(const TEntJwwLayerGroup&, const TEntJwwLayerGroup&) = default;
};

struct TEntJwwLayer {
  int32_t State = 0;
  int32_t Protect = 0;
  std::string Name;
  friend bool operator==(const TEntJwwLayer&, const TEntJwwLayer&) = default;
};

/// Entry 0 is the background, entries 1..9 the pen colours 1..9.
struct TEntJwwPenSetting {
  int32_t ScreenColor = 0;  // RGB
  int32_t ScreenWidth = 0;
  int32_t PrinterColor = 0;  // RGB
  int32_t PrinterWidth = 0;
  double PointRadius = 0;
  friend bool operator==(const TEntJwwPenSetting&, const TEntJwwPenSetting&) = default;
};

/// Line types 2..9.
struct TEntJwwLineType {
  int32_t Pattern = 0;  // 32-bit dash pattern
  int32_t UnitDots = 0;
  int32_t Pitch = 0;
  int32_t PrinterPitch = 0;
  friend bool operator==(const TEntJwwLineType&, const TEntJwwLineType&) = default;
};

/// Random lines, line types 11..15.
struct TEntJwwRandomLine {
  int32_t Pattern = 0;
  int32_t Amplitude = 0;
  int32_t Pitch = 0;
  int32_t PrinterAmplitude = 0;
  int32_t PrinterPitch = 0;
  friend bool operator==(const TEntJwwRandomLine&, const TEntJwwRandomLine&) = default;
};

/// Double line types 16..19.
struct TEntJwwDoubleLineType {
  int32_t Pattern = 0;
  int32_t UnitDots = 0;
  int32_t Pitch = 0;
  int32_t PrinterPitch = 0;
  friend bool operator==(const TEntJwwDoubleLineType&, const TEntJwwDoubleLineType&) = default;
};

/// Extended (SXF) colours, 257 entries.
struct TEntJwwColorExNo {
  int32_t ScreenColor = 0;
  int32_t ScreenWidth = 0;
  std::string Name;
  int32_t PrinterColor = 0;
  int32_t PrinterWidth = 0;
  double PointRadius = 0;
  friend bool operator==(const TEntJwwColorExNo&, const TEntJwwColorExNo&) = default;
};

/// Extended (SXF) line types, 33 entries.
struct TEntJwwLineTypeExNo {
  int32_t Pattern = 0;
  int32_t UnitDots = 0;
  int32_t Pitch = 0;
  int32_t PrinterPitch = 0;
  std::string Name;
  int32_t PatternType = 0;
  std::array<double, 10> Params{};  // parameters 1..10 at index 0..9
  friend bool operator==(const TEntJwwLineTypeExNo&, const TEntJwwLineTypeExNo&) = default;
};

/// Text kinds 1..10.
struct TEntJwwTextSize {
  double SizeX = 0;
  double SizeY = 0;
  double Spacing = 0;
  int32_t Color = 0;
  friend bool operator==(const TEntJwwTextSize&, const TEntJwwTextSize&) = default;
};

/// Values the header carries through without giving them a meaning; named by
/// their place within their group, in file order.
struct TEntJwwZoomExtra {
  double Value1 = 0, Value2 = 0, Value3 = 0;
  int32_t Value4 = 0;
  friend bool operator==(const TEntJwwZoomExtra&, const TEntJwwZoomExtra&) = default;
};

struct TEntJwwExtra223 {
  std::array<int32_t, 4> Ints{};
  std::array<double, 5> Values{};
  friend bool operator==(const TEntJwwExtra223&, const TEntJwwExtra223&) = default;
};

struct TEntJwwTextSettings {
  double Value1 = 0, Value2 = 0, Value3 = 0;
  int32_t Value4 = 0, Value5 = 0;
  double Value6 = 0, Value7 = 0;
  int32_t Value8 = 0;
  double Value9 = 0, Value10 = 0, Value11 = 0, Value12 = 0, Value13 = 0, Value14 = 0;
  friend bool operator==(const TEntJwwTextSettings&, const TEntJwwTextSettings&) = default;
};

/// The drawing's header values. The nine header tables are arrays of
/// TJwwData beside it. Zoom slots 1..8 are index 0..7.
struct TEntJwwHeader {
  std::string Signature;  // "JwwData." in a JWW file
  int32_t Version = 0;
  std::string Memo;
  int32_t PaperSize = 0;
  int32_t WriteLayerGroup = 0;
  std::array<int32_t, 5> DimensionSettings{};
  int32_t MaxDrawWidthRaw = 0;
  bool MaxDrawWidthFlag = false;
  int32_t MaxDrawWidth = 0;
  double PrintOriginX = 0, PrintOriginY = 0;
  double PrintScale = 1;
  int32_t PrintSetting = 0;
  int32_t GridMode = 0;
  double GridMinDots = 1;
  double GridPitchX = 1, GridPitchY = 1;
  double GridOriginX = 0, GridOriginY = 0;
  double ShadowLevel = 0;
  double ShadowLatitude = 0;
  int32_t ShadowHours = 0;
  double WallShadowLevel = 0;
  double SkyMapLevel = 0;
  double SkyMapRadius = 0;
  int32_t Unit25D = 0;
  double ViewScale = 1;
  double ViewOriginX = 0, ViewOriginY = 0;
  double RangeScale = 1;
  double RangeOriginX = 0, RangeOriginY = 0;
  std::array<double, 8> ZoomScales{1, 1, 1, 1, 1, 1, 1, 1};
  std::array<double, 8> ZoomOriginsX{};
  std::array<double, 8> ZoomOriginsY{};
  std::array<int32_t, 8> ZoomGroups{-1, -1, -1, -1, -1, -1, -1, -1};
  TEntJwwZoomExtra ZoomExtra1, ZoomExtra2;
  std::array<double, 10> ParallelSpacings{};
  double ParallelEnd = 0;
  std::array<int32_t, 10> DrawPrintSwitches{};
  int32_t PackedSettingUnits = 0;
  int32_t PackedSettingTens = 0;
  int32_t DrawTime = 0;  // seconds
  TEntJwwExtra223 Extra223;
  std::array<double, 4> Extra225{};
  std::array<int32_t, 2> Extra230{};
  TEntJwwTextSettings TextSettings;
  int32_t EntityCount = 0;    // EntityOrder entries the writer walks
  int32_t BlockDefCount = 0;  // block definitions read
  friend bool operator==(const TEntJwwHeader&, const TEntJwwHeader&) = default;
};

// ---------------------------------------------------------------------------
// Embedded images.

/// A text of any length held in 10 bytes: up to 9 bytes inside, a longer one
/// in a heap block of its own. An image list may hold millions of entries,
/// most of them with short names or none.
class TImageName {
 public:
  TImageName() = default;
  TImageName(std::string_view S) { Assign(S); }  // NOLINT: a text converts freely
  TImageName(const TImageName& Other) { Assign(Other.View()); }
  TImageName(TImageName&& Other) noexcept { Take(Other); }
  TImageName& operator=(const TImageName& Other) {
    if (this != &Other) Assign(Other.View());
    return *this;
  }
  TImageName& operator=(TImageName&& Other) noexcept {
    if (this != &Other) {
      Free();
      Take(Other);
    }
    return *this;
  }
  TImageName& operator=(std::string_view S) {
    Assign(S);
    return *this;
  }
  ~TImageName() { Free(); }

  /// Stores S whole; S may lie in this name.
  void Assign(std::string_view S);
  std::string_view View() const;
  std::string Str() const { return std::string(View()); }
  operator std::string_view() const { return View(); }  // NOLINT: reads as the text it holds
  bool Empty() const { return Tag == 0; }

  friend bool operator==(const TImageName& A, const TImageName& B) { return A.View() == B.View(); }
  friend bool operator==(const TImageName& A, std::string_view B) { return A.View() == B; }

 private:
  // Tag: the length of a text held inside, or kOnHeap for a block that
  // begins with the text's length (a size_t), its address in Inline.
  static constexpr uint8_t kInline = 9;
  static constexpr uint8_t kOnHeap = 0xFF;
  static_assert(sizeof(char*) <= kInline);

  char* Block() const {
    char* p;
    std::memcpy(&p, Inline, sizeof p);
    return p;
  }
  void Free() {
    if (Tag == kOnHeap) delete[] Block();
    Tag = 0;
  }
  void Take(TImageName& Other) {
    std::memcpy(Inline, Other.Inline, sizeof Inline);
    Tag = Other.Tag;
    Other.Tag = 0;
  }

  char Inline[kInline] = {};
  uint8_t Tag = 0;
};
static_assert(sizeof(TImageName) == 10);

/// One image of the last image section read.
struct TBindImageType {
  TImageName Name;  // as stored, without control bytes
  bool Referenced : 1 = false;  // an image text of the drawing being written names it
  bool Extracted : 1 = false;   // its file was created in BindImageFolder by this list's read
  bool Lost : 1 = false;        // it was to be extracted, but its file could not be made
  int32_t Size = 0;             // byte count as stored
  friend bool operator==(const TBindImageType&, const TBindImageType&) = default;
};
// Millions of entries may be read: three flags share a byte.
static_assert(sizeof(TBindImageType) == 16);

/// A key text and the text that replaces it.
struct TRefStrList {
  std::string Key;
  std::string Value;
  friend bool operator==(const TRefStrList&, const TRefStrList&) = default;
};

/// What the writer puts in place of an invalid or unmappable line type or
/// colour; both 0 unless a program sets them, and none does.
struct TWriteFallbacks {
  uint8_t FallbackLineType = 0;
  uint16_t FallbackColor = 0;
};

}  // namespace jww
