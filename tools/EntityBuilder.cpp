/*
 * Builds records field by field for the tests and tools. MakeBase fills the attributes every
 * record shares, and the line, text and insert makers assign it into their base part before
 * setting their own geometry. Frame sides take colour, line type and width from the frame
 * constants. AddBlockDef appends a definition and keeps both definition counts equal to the list's
 * size.
 */
#include "EntityBuilder.h"

#include "frames/SheetFrames.h"

namespace jwwbuild {

using namespace jww;

TEntJwwBase MakeBase(uint8_t PenStyle, uint16_t PenColor, uint16_t PenWidth, uint16_t Layer,
                     uint16_t LayerGroup) {
  TEntJwwBase b;
  b.PenStyle = PenStyle;
  b.PenColor = PenColor;
  b.PenWidth = PenWidth;
  b.Layer = Layer;
  b.LayerGroup = LayerGroup;
  return b;
}

TEntJwwLine MakeLine(double X1, double Y1, double X2, double Y2, uint16_t PenColor, uint8_t PenStyle,
                     uint16_t PenWidth) {
  TEntJwwLine l;
  // Assigning through a base reference replaces only the inherited attributes, so the line's own
  // fields are set afterwards.
  static_cast<TEntJwwBase&>(l) = MakeBase(PenStyle, PenColor, PenWidth);
  l.StartX = X1;
  l.StartY = Y1;
  l.EndX = X2;
  l.EndY = Y2;
  return l;
}

TEntJwwText MakeText(double X, double Y, std::string_view Text, uint16_t PenColor, int32_t TextKind) {
  TEntJwwText t;
  static_cast<TEntJwwBase&>(t) = MakeBase(1, PenColor);
  t.StartX = X;
  t.StartY = Y;
  t.EndX = X + 10;
  t.EndY = Y;
  t.TextKind = TextKind;
  t.SizeX = 2.5;
  t.SizeY = 2.5;
  t.FontName = "MS Gothic";
  t.Text = Text;
  return t;
}

TEntJwwBlockInsert MakeInsert(int32_t BlockNo, double X, double Y) {
  TEntJwwBlockInsert b;
  static_cast<TEntJwwBase&>(b) = MakeBase(1, 1);
  b.X = X;
  b.Y = Y;
  b.ScaleX = 1;
  b.ScaleY = 1;
  b.BlockNo = BlockNo;
  return b;
}

void SetFrameAttributes(TEntJwwBase& B) {
  B.PenColor = static_cast<uint16_t>(frames::FrameColor);
  B.PenStyle = static_cast<uint8_t>(frames::FrameLineType);
  B.PenWidth = static_cast<uint16_t>(frames::FrameLineWidth);
}

TEntJwwLine MakeFrameSide(double X1, double Y1, double X2, double Y2) {
  TEntJwwLine l = MakeLine(X1, Y1, X2, Y2);
  SetFrameAttributes(l);
  return l;
}

TEntJwwBlockDef& AddBlockDef(TJwwData& D, int32_t BlockNo, std::string_view Name) {
  // The returned reference points into BlockDefs, so fill the definition before the next
  // AddBlockDef, which may reallocate the vector.
  TEntJwwBlockDef& def = D.BlockDefs.emplace_back();
  static_cast<TEntJwwBase&>(def) = MakeBase(1, 1);
  def.BlockNo = BlockNo;
  def.Name = Name;
  D.BlockDefListCount = static_cast<int32_t>(D.BlockDefs.size());
  D.Header.BlockDefCount = D.BlockDefListCount;
  return def;
}

}  // namespace jwwbuild
