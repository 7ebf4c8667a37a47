#include "frametool/ExchangeFile.h"
#include "frametool/ExchangeFileInternal.h"

namespace frametool {

const std::string DefaultFontName = "<ＭＳ ゴシック>";

namespace {

TJwcAttrs DefaultFirstAttrs() { return TJwcAttrs{}; }

TJwcAttrs DefaultCurAttrs() {
  TJwcAttrs a;
  a.FontName = DefaultFontName;
  return a;
}

std::array<TJwwTextKind, 10> DefaultTextKinds() {
  std::array<TJwwTextKind, 10> kinds;
  kinds.fill(TJwwTextKind{3, 3, 0, 2});
  return kinds;
}

std::array<double, 16> DefaultHsValues() {
  std::array<double, 16> values;
  values.fill(1.0);
  return values;
}

std::array<bool, 10> DefaultFirstFlags() {
  std::array<bool, 10> flags{};
  for (int i = FirstLayerGroup; i <= FirstTextKind; ++i) flags[i] = true;
  return flags;
}

TJwwEntLine DefaultPendingDimLine() {
  TJwwEntLine line;
  line.PenColor = 1;
  line.PenStyle = 1;
  line.EndX = 1;
  return line;
}

template <class T>
void Release(std::vector<T>& Table) {
  std::vector<T>().swap(Table);
}

template <class T>
void Release(TJwcTable<T>& Table) {
  Table.clear();
}

}  // namespace

std::string JwcFileName;
double HkValue = 0;
std::array<double, 16> HsValues = DefaultHsValues();
TTileArea TileArea{1189, 841};
std::array<TJwwTextKind, 10> TextKinds = DefaultTextKinds();
bool BzFlag = false;
std::array<double, 4> HnValues{};
std::array<int32_t, 16> LayerGroupStates{};
std::array<std::string, 16> LayerGroupNames;
std::array<int32_t, 256> LayerStates{};
std::array<std::string, 256> LayerNames;
std::array<THpPoint, 100> HpPoints{};
TJwcAttrs FirstAttrs = DefaultFirstAttrs();
TJwcAttrs CurAttrs = DefaultCurAttrs();
std::array<bool, 10> FirstFlags = DefaultFirstFlags();
int32_t GroupNo = 0;
int32_t EntFlags = 0;
int32_t PolylineNo = 0;
bool InPolyline = false;
bool DimPending = false;
int32_t PointColor = 1;
int32_t SxfColor = 0;
TJwwEntLine PendingDimLine = DefaultPendingDimLine();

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

std::vector<TJwcOutLine> OutLines;
int32_t OutLineCount = 0;

void InitJwcData() {
  JwcFileName.clear();
  HkValue = 0;
  HsValues = DefaultHsValues();
  TileArea = TTileArea{1189, 841};
  TextKinds = DefaultTextKinds();
  BzFlag = false;
  HnValues.fill(0);
  LayerGroupStates.fill(0);
  LayerGroupNames.fill(std::string());
  LayerStates.fill(0);
  LayerNames.fill(std::string());
  HpPoints.fill(THpPoint{});
  FirstAttrs = DefaultFirstAttrs();
  CurAttrs = DefaultCurAttrs();
  FirstFlags = DefaultFirstFlags();
  GroupNo = 0;
  EntFlags = 0;
  PolylineNo = 0;
  InPolyline = false;
  DimPending = false;
  PointColor = 1;
  SxfColor = 0;
  PendingDimLine = DefaultPendingDimLine();

  FreeJwcData();
  JwcOrderCount = 0;
  JwcLineCount = 0;
  JwcCircleCount = 0;
  JwcArcCount = 0;
  JwcTextCount = 0;
  JwcPointCount = 0;
  JwcPointExCount = 0;
  JwcDimCount = 0;
  JwcBlockCount = 0;
  JwcSolid2Count = 0;
  JwcSolid3Count = 0;
  JwcSolid4Count = 0;
  JwcSolidScCount = 0;
  JwcSolidSeCount = 0;
  JwcSolidSoCount = 0;
  JwcSolidSgCount = 0;
  OutLineCount = 0;
}

void FreeJwcData() {
  // The fixed tables hold no storage of their own beyond their texts.
  LayerGroupNames.fill(std::string());
  LayerNames.fill(std::string());
  Release(JwcOrder);
  Release(JwcLines);
  Release(JwcCircles);
  Release(JwcArcs);
  Release(JwcTexts);
  Release(JwcPoints);
  Release(JwcPointsEx);
  Release(JwcDims);
  Release(JwcBlocks);
  Release(JwcSolids2);
  Release(JwcSolids3);
  Release(JwcSolids4);
  Release(JwcSolidsSc);
  Release(JwcSolidsSe);
  Release(JwcSolidsSo);
  Release(JwcSolidsSg);
  Release(OutLines);
}

void AddEntityOrder(int32_t Kind, int32_t Index) {
  TJwwEntOrder& entry = GrowTable(JwcOrder, JwcOrderCount);
  entry.Kind = Kind;
  entry.Index = Index;
}

void StampEntityHeader(TJwwEntHead& Head) {
  Head.GroupNo = GroupNo;
  Head.LayerGroup = CurAttrs.LayerGroup;
  Head.Layer = CurAttrs.Layer;
  Head.PenColor = CurAttrs.PenColor;
  Head.PenStyle = CurAttrs.PenStyle;
  Head.PenWidth = CurAttrs.PenWidth;
  Head.Flags = EntFlags;
}

}  // namespace frametool
