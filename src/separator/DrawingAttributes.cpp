// The display attribute table and the extents of the drawing being separated:
// the table is created when the window is first shown, refilled from every
// drawing read and freed at close. Nothing of the run or of its outputs
// depends on either.
#include "jww/AttributeTable.h"
#include "separator/SeparatorWindow.h"

namespace separator {

void TForm1::CreateAttributeTable() {
  GraAttribute = std::make_unique<jww::TgraAttribute>();
  GraAttribute->SetOptionA(0);
  GraAttribute->SetBackgroundMode(1);
  GraAttribute->SetDefaultColors();
  GraAttribute->SetOptionB(1);
  GraAttribute->SetOptionC(0);
}

void TForm1::FeedAttributeTable() {
  if (GraAttribute) {
    GraAttribute->SetDefaultColors();
    GraAttribute->SetDefaultWidths();
    GraAttribute->SetDefaultPointRadii();
    GraAttribute->SetDefaultLinePatterns();
  }
  LoadPens(1);
  LoadLineTypes(1, 0.035);
  if (GraAttribute) Drawing->ExportLayerTable(*GraAttribute);
  Drawing->ComputeExtents();
}

void TForm1::FreeAttributeTable() { GraAttribute.reset(); }

void TForm1::LoadPens(int32_t Mode) {
  if (GraAttribute) jww::LoadPens(*Drawing, *GraAttribute, Mode);
}

void TForm1::LoadLineTypes(int32_t Mode, double DefaultDotSize) {
  if (GraAttribute) jww::LoadLineTypes(*Drawing, *GraAttribute, Mode, DefaultDotSize);
}

}  // namespace separator
