// The display attribute table and the extents of the drawing being separated:
// the table is created when the window is first shown, refilled from every
// drawing read and freed at close. Nothing of the run or of its outputs
// depends on either.
#include "jww/AttributeTable.h"
#include "jww/ProcessValues.h"
#include "separator/SeparatorWindow.h"

namespace separator {

void TForm1::CreateAttributeTable() {
  jww::GraAttribute = std::make_unique<jww::TgraAttribute>();
  jww::GraAttribute->SetOptionA(0);
  jww::GraAttribute->SetBackgroundMode(1);
  jww::GraAttribute->SetDefaultColors();
  jww::GraAttribute->SetOptionB(1);
  jww::GraAttribute->SetOptionC(0);
}

void TForm1::FeedAttributeTable() {
  if (jww::GraAttribute) {
    jww::GraAttribute->SetDefaultColors();
    jww::GraAttribute->SetDefaultWidths();
    jww::GraAttribute->SetDefaultPointRadii();
    jww::GraAttribute->SetDefaultLinePatterns();
  }
  LoadPens(1);
  LoadLineTypes(1, 0.035);
  Drawing->ExportLayerTable();
  Drawing->ComputeExtents();
}

void TForm1::FreeAttributeTable() { jww::GraAttribute.reset(); }

void TForm1::LoadPens(int32_t Mode) { jww::LoadPens(*Drawing, Mode); }

void TForm1::LoadLineTypes(int32_t Mode, double DefaultDotSize) { jww::LoadLineTypes(*Drawing, Mode, DefaultDotSize); }

}  // namespace separator
