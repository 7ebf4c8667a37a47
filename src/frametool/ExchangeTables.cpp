/*
 * Resets and empties the tables that hold an exchange file's contents, appends each entity's kind
 * and table index to the order list, and copies the current group, layer, pen and flags into an
 * entity header.
 */
#include "frametool/ExchangeFile.h"
#include "frametool/ExchangeFileInternal.h"

namespace frametool {

void TJwcData::InitJwcData() { *this = TJwcData(); }

void TJwcData::FreeJwcData() {
  // The fixed tables hold no storage of their own beyond their texts.
  LayerGroupNames.fill(std::string());
  LayerNames.fill(std::string());
  JwcOrder.clear();
  JwcLines.clear();
  JwcCircles.clear();
  JwcArcs.clear();
  JwcTexts.clear();
  JwcPoints.clear();
  JwcPointsEx.clear();
  JwcDims.clear();
  JwcBlocks.clear();
  JwcSolids2.clear();
  JwcSolids3.clear();
  JwcSolids4.clear();
  JwcSolidsSc.clear();
  JwcSolidsSe.clear();
  JwcSolidsSo.clear();
  JwcSolidsSg.clear();
}

// Entries go into JwcOrder in call order, so that list keeps the sequence in which entities were
// added across the separate kind tables.
void TJwcData::AddEntityOrder(int32_t Kind, int32_t Index) {
  TJwwEntOrder& entry = GrowTable(JwcOrder, JwcOrderCount);
  entry.Kind = Kind;
  entry.Index = Index;
}

// Copies values, so a header stamped before the current attributes or flags change keeps the
// earlier ones.
void TJwcData::StampEntityHeader(TJwwEntHead& Head) const {
  Head.GroupNo = GroupNo;
  Head.LayerGroup = CurAttrs.LayerGroup;
  Head.Layer = CurAttrs.Layer;
  Head.PenColor = CurAttrs.PenColor;
  Head.PenStyle = CurAttrs.PenStyle;
  Head.PenWidth = CurAttrs.PenWidth;
  Head.Flags = EntFlags;
}

}  // namespace frametool
